#pragma once
// The game's ending, run by one trigger of the final level. Entered with enough souls (more
// than 80 % of each soul level's, or a forced ending) it freezes the controls, walks the
// character to the centre, opens the doors, shows both characters' titles and clones, and
// then plays a slide show: the true ending when every soul of the soul levels was collected,
// otherwise Kavi's or Somi's, chosen with A or D. A show ends by resetting the player and
// loading its next level. The scene's props are the level's own entities, found by name; a
// prop the level lacks is simply left out.
#include <string>
#include <vector>

#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class GamePlayEnding : public ScriptComponent {
public:
    // One slide: the texture shown from `from` to `to` seconds of the scene (both open).
    struct Slide {
        float from;
        float to;
        std::string texture;
    };
    // One of the three shows.
    struct SlideShow {
        std::string firstSlide;  // shown as soon as the slide entity is found
        std::vector<Slide> slides;
        float backgroundStart;  // the background fades in for a second, then out for one
        float end;              // seconds of the scene
        const char* music;      // started when the show starts; null: the intro's music plays on
        const char* nextLevel;
        bool alwaysHideTitles;  // otherwise only during the show's first second
    };

    static constexpr const char* ENDING_MUSIC = "Resources/Sounds/Sorvane_Ending.ogg";
    static constexpr const char* NORMAL_ENDING_MUSIC = "Resources/Sounds/Sorvane_Normal_Ending.ogg";
    static constexpr float MUSIC_VOLUME = 0.33f;
    static constexpr float MUSIC_CREATE_VOLUME = 1.f;
    // The share of a soul level's souls the gate asks for (strictly more).
    static constexpr double SOUL_SHARE = 0.8;
    static constexpr float CENTRE_X = 338.f;

    static const SlideShow& TrueShow();
    static const SlideShow& KaviShow();
    static const SlideShow& SomiShow();

    GamePlayEnding(Entity owner, const LogicComponent& logicComponent, const StatsComponent& statsComponent);

    void AISetActiveStates() override { SetGatedIdleActive(); }
    void AIIdleUpdate() override;
    void OnTriggerEnter(Entity other) override;

    bool triggered = false;
    bool walkLeft = false;
    bool walkRight = false;
    bool trueEnding = false;
    bool musicStarted = false;
    bool choiceMade = false;
    bool kaviChosen = false;
    bool somiChosen = false;
    bool slideFound = false;
    float sceneTimer = 0.f;
    Entity slideEntity = NO_ENTITY;
    Entity backgroundEntity = NO_ENTITY;

private:
    static bool GateOpen();
    static bool EverySoulCollected();
    void StartScene(Entity character);
    void ZoomAndWalk(float fd) const;
    void RunIntro(float fd);
    void Choose();
    void RunShow(const SlideShow& show, float fd);
    void FindSlide(const SlideShow& show);
    void FadeBackground(const SlideShow& show, float fd) const;
    void EndShow(const SlideShow& show);
};

}  // namespace Vantor
