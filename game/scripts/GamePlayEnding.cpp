/*
 * Plays the final scene against one clock, sceneTimer, counted in seconds. OnTriggerEnter tests
 * the gate and StartScene fixes the walking direction and the kind of ending, then raises
 * endingStarted in the shared PlayerStatus. AIIdleUpdate does nothing until that flag is up; from
 * then on each call advances the clock, zooms and walks, and applies the intro steps whose time
 * window is open. After 16 s it runs a slide show, directly for the true ending and after Choose
 * has picked one otherwise. EndShow lowers the flag again and leaves the level.
 */
#include "GamePlayEnding.h"

#include <array>

#include "game/LevelFlow.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/InputManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextureManager.h"
#include "engine/graphics/UIComponent.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "game/LevelRoles.h"
#include "game/CameraComponent.h"
#include "game/CameraSystem.h"
#include "game/PlayerStatus.h"

namespace Vantor {

namespace {

constexpr const char* ASSETS = "Resources/Assets/";
// The levels whose souls decide the ending.
constexpr std::array<std::int32_t, 3> SOUL_LEVELS = {17, 18, 15};
constexpr float START_WALK_LEFT_X = 330.f;
constexpr float WALK_SPEED = 130.f;
constexpr float TARGET_ZOOM = 1.3f;
constexpr float ZOOM_SPEED = 0.4f;
constexpr float DOOR_SPEED = 50.f;
constexpr float TITLE_FADE_SPEED = 10.f;
constexpr float TITLE_SPEED = 50.f;
constexpr float CLONE_SPEED = 100.f;
constexpr float BACKGROUND_FADE_SPEED = 0.6f;
constexpr int CLONE_FRAMES = 4;
constexpr int OBJECTIVE_Z = 0;
constexpr int SLOTS_Z = 100;
constexpr int HIDDEN_PLAYER_Z = -100;
constexpr int SCENE_Z = 102;
constexpr int SLIDE_Z = 103;
constexpr int BACKGROUND_Z = 1001;
// The intro's timeline, seconds of the scene.
constexpr float MUSIC_FROM = 2.5f, MUSIC_TO = 3.f;
constexpr float DOORS_FROM = 3.f, DOORS_TO = 6.f;
constexpr float TITLES_FROM = 6.f, TITLES_TO = 9.f;
constexpr float SACRIFICE_FROM = 9.f, SACRIFICE_TO = 12.f;
constexpr float CLONES_FROM = 12.f, CLONES_TO = 15.f;
constexpr float RESIST_FROM = 15.f, RESIST_TO = 16.f;
constexpr float INTRO_END = 16.f;
// A choice starts its show here.
constexpr float CHOSEN_SHOW_START = 17.f;

// Both ends are open, so windows that touch never overlap. A clock reading of exactly 18 belongs
// neither to 17..18 nor to 18..19, and whatever was set before simply stays for that frame.
bool Within(float t, float from, float to) { return t > from && t < to; }

std::string Asset(const std::string& name) { return ASSETS + name; }

// Calls `action` with every living entity named exactly `name`.
template <typename Action>
void ForEachNamed(const char* name, Action&& action) {
    EcsWorld& world = World();
    for (Entity entity : world.GetActiveEntities())
        if (world.GetHierarchyInfo(entity).name == name) action(entity);
}

void Move(const char* name, glm::vec2 by) {
    ForEachNamed(name, [by](Entity entity) {
        if (World().HasComponent<TransformComponent>(entity)) World().GetComponent<TransformComponent>(entity).position += by;
    });
}

void SetDepth(const char* name, int z) {
    ForEachNamed(name, [z](Entity entity) {
        if (World().HasComponent<TransformComponent>(entity)) World().GetComponent<TransformComponent>(entity).z = z;
    });
}

void AddAlpha(Entity entity, float by) {
    if (World().HasComponent<SpriteComponent>(entity)) World().GetComponent<SpriteComponent>(entity).colour.a += by;
}

void AddAlpha(const char* name, float by) {
    ForEachNamed(name, [by](Entity entity) { AddAlpha(entity, by); });
}

void SetTexture(Entity entity, const std::string& path) {
    if (!World().HasComponent<SpriteComponent>(entity)) return;
    SpriteComponent& sprite = World().GetComponent<SpriteComponent>(entity);
    // Callers repeat the same path on every frame of a window; this return keeps the texture
    // manager from being asked again until the path really changes.
    if (sprite.texturePath == path) return;
    sprite.texturePath = path;
    sprite.texture = TextureManager::Instance().GetTexture(path);
}

void SetTexture(const char* name, const std::string& path) {
    ForEachNamed(name, [&path](Entity entity) { SetTexture(entity, path); });
}

// Shows the entity on the interface layer, giving it a UI element when it has none.
void ShowAsInterface(Entity entity) {
    // An element that is already there is left untouched, even an inactive one, so this cannot
    // bring back a title that HideTitles switched off.
    if (World().HasComponent<UIComponent>(entity)) return;
    UIComponent element;
    element.uiActive = true;
    World().AddComponent(entity, element);
}

void SetCameraActive(const char* name, bool active) {
    ForEachNamed(name, [active](Entity entity) {
        if (World().HasComponent<CameraComponent>(entity)) World().GetComponent<CameraComponent>(entity).cameraActive = active;
    });
}

void SetFollow(bool follow) {
    if (auto camera = World().GetSystem<CameraSystem>()) camera->followEnabled = follow;
}

// Works only on entities that have a UI element. RunIntro gives SomiTitle and KaviTitle theirs
// during the 12 to 15 s window, before a show can call this.
void HideTitles() {
    for (const char* name : {"KaviTitle", "SomiTitle", "SomiA", "KaviA"})
        ForEachNamed(name, [](Entity entity) {
            if (World().HasComponent<UIComponent>(entity)) World().GetComponent<UIComponent>(entity).uiActive = false;
        });
}

// A show of numbered slides ("<prefix><n>.png"): the first when found, then each number over
// the window the table of the ending gives it.
GamePlayEnding::SlideShow MakeShow(const std::string& prefix, std::vector<GamePlayEnding::Slide> slides,
                                   float backgroundStart, float end, const char* music, const char* nextLevel,
                                   bool alwaysHideTitles) {
    // The values are matched to the fields of SlideShow by position, so this order must follow the
    // declaration order of the struct.
    return {Asset(prefix + "1.png"), std::move(slides), backgroundStart, end, music, nextLevel, alwaysHideTitles};
}

// Appends slides first..last back to back, each lasting `length` seconds. With 2, 5, 18 and 1,
// slide 2 covers 18..19 and slide 5 covers 21..22; a first number above the last adds nothing.
void AddSlides(std::vector<GamePlayEnding::Slide>& slides, const std::string& prefix, int first, int last, float from,
               float length) {
    for (int n = first; n <= last; ++n, from += length)
        slides.push_back({from, from + length, Asset(prefix + std::to_string(n) + ".png")});
}

// Kavi's and Somi's shows share their timing.
GamePlayEnding::SlideShow ChosenShow(const std::string& prefix, const char* nextLevel) {
    // Slide 1 has no entry because FindSlide sets it, so it fills 17..18. Slide 5 ends at 22, the
    // background fades in until 23, and slide 6 begins as it fades out. Slides 14 to 16 last half
    // a second each, up to 32.5; the last one then stays until the end at 35, since nothing
    // replaces its texture.
    std::vector<GamePlayEnding::Slide> slides;
    AddSlides(slides, prefix, 2, 5, 18.f, 1.f);
    AddSlides(slides, prefix, 6, 13, 23.f, 1.f);
    AddSlides(slides, prefix, 14, 16, 31.f, 0.5f);
    return MakeShow(prefix, std::move(slides), 22.f, 35.f, GamePlayEnding::NORMAL_ENDING_MUSIC, nextLevel, false);
}

}  // namespace

const GamePlayEnding::SlideShow& GamePlayEnding::TrueShow() {
    // Built once, on the first call. nextLevel only borrows the characters of the LevelRoles
    // string, so that string must outlive the show and stay unchanged from then on. The same holds
    // for the other two shows.
    static const SlideShow show = [] {
        std::vector<Slide> slides;
        AddSlides(slides, "True", 2, 5, 17.f, 1.f);
        // Slides 6 to 21 cover 22..38 and the last stays up until 41. The second between 21 and
        // 22, which no slide claims, is the background's fade-in.
        AddSlides(slides, "True", 6, 21, 22.f, 1.f);
        return MakeShow("True", std::move(slides), 21.f, 41.f, nullptr, LevelRoles::Game().trueEndingScreen.c_str(), true);
    }();
    return show;
}

const GamePlayEnding::SlideShow& GamePlayEnding::KaviShow() {
    static const SlideShow show = ChosenShow("KaviS", LevelRoles::Game().kaviEndingScreen.c_str());
    return show;
}

const GamePlayEnding::SlideShow& GamePlayEnding::SomiShow() {
    static const SlideShow show = ChosenShow("SomiS", LevelRoles::Game().somiEndingScreen.c_str());
    return show;
}

GamePlayEnding::GamePlayEnding(Entity owner, const LogicComponent& logicComponent, const StatsComponent& statsComponent)
    : ScriptComponent(owner, logicComponent, statsComponent) {
    AIInit();
}

// The comparison is strict: of 10 souls, 8 are not enough and 9 are. A level that counts no souls
// gives 0 > 0 and keeps the gate shut, unless one of the force flags skips the count altogether.
bool GamePlayEnding::GateOpen() {
    const PlayerStatus& status = PlayerStatus::Instance();
    if (status.forceEnding || status.forceTrueEnding) return true;
    for (std::int32_t level : SOUL_LEVELS)
        if (!(static_cast<double>(status.CollectedSoulsInLevel(level)) >
              SOUL_SHARE * static_cast<double>(status.SoulsInLevel(level))))
            return false;
    return true;
}

bool GamePlayEnding::EverySoulCollected() {
    const PlayerStatus& status = PlayerStatus::Instance();
    for (std::int32_t level : SOUL_LEVELS) {
        const std::uint64_t collected = status.CollectedSoulsInLevel(level);
        // The test for zero matters when a level counts no souls: 0 would equal 0 and pass as
        // complete. It also keeps a forced ending with nothing collected from turning into the
        // true one.
        if (collected == 0 || collected != status.SoulsInLevel(level)) return false;
    }
    return true;
}

// A refused entry changes nothing but the timer: a later entry tries the gate again.
void GamePlayEnding::OnTriggerEnter(Entity other) {
    // `triggered` is set once the scene starts and is not cleared here, so walking through the
    // trigger again cannot restart the clock in the middle of the scene.
    if (!GameIsPlaying() || triggered || !World().HasComponent<PlayerControllerComponent>(other)) return;
    sceneTimer = 0.f;
    if (!GateOpen()) return;
    // The scene moves the controlled character, which need not be the entity that touched the
    // trigger.
    StartScene(ControlledCharacter::Instance().entity);
}

void GamePlayEnding::StartScene(Entity character) {
    PlayerStatus& status = PlayerStatus::Instance();
    status.FreezeControls();
    EcsWorld& world = World();
    // Exactly one walking flag is set, from the starting side of x = 330, while the walk stops at
    // 338. A start at 300 walks right to 338, a start at 400 walks left to it, and one at 334 gets
    // walkLeft but already lies below 338 and stands still. A character without a transform counts
    // as coming from the left.
    const bool fromRight = world.HasComponent<TransformComponent>(character) &&
                           world.GetComponent<TransformComponent>(character).position.x > START_WALK_LEFT_X;
    walkLeft = fromRight;
    walkRight = !fromRight;
    SetFollow(false);
    SetDepth("ObjectiveTxt", OBJECTIVE_Z);
    for (const char* slots : {"slots1", "slots2", "slots3"}) SetDepth(slots, SLOTS_Z);
    SetCameraActive("Player", false);
    SetCameraActive("Camera", true);
    ForEachNamed("indicator", [](Entity entity) {
        if (World().HasComponent<SpriteComponent>(entity)) World().GetComponent<SpriteComponent>(entity).colour.a = 0.f;
    });
    // This flag is what lets AIIdleUpdate run the scene from now on.
    status.endingStarted = true;
    // forceEnding alone opens the gate but does not decide the ending; only forceTrueEnding or a
    // full collection does. The result is stored because the intro already differs between the
    // two.
    trueEnding = EverySoulCollected() || status.forceTrueEnding;
    triggered = true;
}

void GamePlayEnding::AIIdleUpdate() {
    if (!PlayerStatus::Instance().endingStarted) return;
    const float fd = frameDelta;
    SetFollow(true);
    // Only the clock follows the time scale. The helpers get the raw frame time, so their speeds
    // are per unscaled second.
    sceneTimer += frameDelta * appState.timeScale;
    ZoomAndWalk(fd);
    RunIntro(fd);
    if (sceneTimer <= INTRO_END) return;
    if (trueEnding) {
        RunShow(TrueShow(), fd);
        return;
    }
    // While no key is held the clock runs on past the show's times. That does no harm, because
    // Choose sets it back when a key is finally pressed.
    if (!choiceMade) Choose();
    // With neither key the scene waits.
    if (kaviChosen) RunShow(KaviShow(), fd);
    else if (somiChosen) RunShow(SomiShow(), fd);
}

// Runs through the whole scene, including the shows, and stops by itself at the limits. Zooming
// from 1.0 to 1.3 at 0.4 per second takes 0.75 s. The last step may pass a limit by less than one
// step, and with a single walking flag set the character does not swing back.
void GamePlayEnding::ZoomAndWalk(float fd) const {
    CameraState& camera = CameraState::Instance();
    if (camera.zoom < TARGET_ZOOM) camera.zoom += ZOOM_SPEED * fd;
    const Entity character = ControlledCharacter::Instance().entity;
    if (!World().HasComponent<TransformComponent>(character)) return;
    float& x = World().GetComponent<TransformComponent>(character).position.x;
    if (walkRight && x < CENTRE_X) x += WALK_SPEED * fd;
    if (walkLeft && x > CENTRE_X) x -= WALK_SPEED * fd;
}

// Steps in an open window repeat every frame, so movements add up while depths and textures are
// merely set to the same value again. At normal time scale each door travels about 50 * 3 = 150
// units and each clone about 100 * 3 = 300. Changing a window's length therefore changes the
// distance too.
void GamePlayEnding::RunIntro(float fd) {
    const float t = sceneTimer;
    // The window spans many frames, so musicStarted makes this happen once. The chosen endings
    // skip it and leave the flag down for RunShow, which starts their own music.
    if (trueEnding && !musicStarted && Within(t, MUSIC_FROM, MUSIC_TO)) {
        musicStarted = true;
        SoundManager::Instance().PlayEntry(ENDING_MUSIC, MUSIC_CREATE_VOLUME, MUSIC_VOLUME);
    }
    if (Within(t, DOORS_FROM, DOORS_TO)) {
        Move("DoorUp", {0.f, DOOR_SPEED * fd});
        Move("DoorDown", {0.f, -DOOR_SPEED * fd});
        Move("DoorLeft", {-DOOR_SPEED * fd, 0.f});
        Move("DoorRight", {DOOR_SPEED * fd, 0.f});
    }
    if (Within(t, TITLES_FROM, TITLES_TO))
        for (const char* name : {"SomiTitle", "SomiA", "KaviTitle"}) AddAlpha(name, TITLE_FADE_SPEED * fd);
    if (!trueEnding && Within(t, SACRIFICE_FROM, SACRIFICE_TO)) AddAlpha("Sacrifice", TITLE_FADE_SPEED * fd);
    if (Within(t, CLONES_FROM, CLONES_TO)) {
        // The player drops to depth -100 as the clones are raised to 102.
        SetDepth("Player", HIDDEN_PLAYER_Z);
        Move("SomiTitle", {TITLE_SPEED * fd, 0.f});
        Move("KaviTitle", {-TITLE_SPEED * fd, 0.f});
        ForEachNamed("SomiTitle", ShowAsInterface);
        ForEachNamed("KaviTitle", ShowAsInterface);
        SetDepth("KaviClone", SCENE_Z);
        SetDepth("SomiClone", SCENE_Z);
        Move("KaviClone", {-CLONE_SPEED * fd, 0.f});
        Move("SomiClone", {CLONE_SPEED * fd, 0.f});
    }
    if (Within(t, RESIST_FROM, RESIST_TO)) {
        SetTexture("SomiTitle", Asset("EndingEventSomi.png"));
        SetTexture("KaviTitle", Asset("EndingEventKavi.png"));
        SetTexture("KaviClone", Asset("KaviResist.png"));
        SetTexture("SomiClone", Asset("SomiResist.png"));
        for (const char* clone : {"KaviClone", "SomiClone"})
            ForEachNamed(clone, [](Entity entity) {
                if (World().HasComponent<AnimationComponent>(entity))
                    World().GetComponent<AnimationComponent>(entity).frames = CLONE_FRAMES;
            });
        // The key prompts are raised only when a choice follows; the true ending goes straight to
        // its show.
        if (!trueEnding) {
            SetDepth("AKey", SCENE_Z);
            SetDepth("DKey", SCENE_Z);
        }
    }
}

// A held A chooses Kavi; otherwise a held D chooses Somi.
void GamePlayEnding::Choose() {
    const auto input = World().GetSystem<InputManager>();
    if (!input) return;
    if (input->GameHolds(LetterKey('A')))
        kaviChosen = true;
    else if (input->GameHolds(LetterKey('D')))
        somiChosen = true;
    if (!kaviChosen && !somiChosen) return;
    choiceMade = true;
    // The show's table is written for a clock that starts at 17, so the time spent waiting is
    // dropped: a choice made at 40 s still gives the first slide its full second.
    sceneTimer = CHOSEN_SHOW_START;
}

// Called every frame until the show ends; musicStarted and slideFound keep the one-time steps from
// repeating. FindSlide has to come before the slides and the fade, which use the entities it
// stores.
void GamePlayEnding::RunShow(const SlideShow& show, float fd) {
    const float t = sceneTimer;
    // On the frame of the choice the clock is exactly 17, outside the open window, so the titles
    // of a chosen show vanish one frame later.
    if (show.alwaysHideTitles || Within(t, CHOSEN_SHOW_START, CHOSEN_SHOW_START + 1.f)) HideTitles();
    if (show.music && !musicStarted) {
        musicStarted = true;
        SoundManager::Instance().PlayEntry(show.music, MUSIC_CREATE_VOLUME, MUSIC_VOLUME);
    }
    if (!slideFound) FindSlide(show);
    if (slideFound)
        for (const Slide& slide : show.slides)
            if (Within(t, slide.from, slide.to)) SetTexture(slideEntity, slide.texture);
    FadeBackground(show, fd);
    if (t > show.end) EndShow(show);
}

// Takes the first EndingSprite but the last EndingBackground. When the level has no EndingSprite,
// slideFound stays down and the search repeats each frame; the background is still found and fades
// as usual.
void GamePlayEnding::FindSlide(const SlideShow& show) {
    ForEachNamed("EndingSprite", [this, &show](Entity entity) {
        if (slideFound) return;
        ShowAsInterface(entity);
        SetTexture(entity, show.firstSlide);
        if (World().HasComponent<TransformComponent>(entity)) World().GetComponent<TransformComponent>(entity).z = SLIDE_Z;
        slideEntity = entity;
        slideFound = true;
    });
    ForEachNamed("EndingBackground", [this](Entity entity) { backgroundEntity = entity; });
}

void GamePlayEnding::FadeBackground(const SlideShow& show, float fd) const {
    const float t = sceneTimer;
    // At 0.6 per second the alpha rises by about 0.6 in the first second and falls by as much in
    // the next, ending near where it began. Depth and interface element go to every entity of that
    // name, the alpha only to the one FindSlide stored.
    if (Within(t, show.backgroundStart, show.backgroundStart + 1.f)) {
        ForEachNamed("EndingBackground", [](Entity entity) {
            if (World().HasComponent<TransformComponent>(entity))
                World().GetComponent<TransformComponent>(entity).z = BACKGROUND_Z;
            ShowAsInterface(entity);
        });
        AddAlpha(backgroundEntity, BACKGROUND_FADE_SPEED * fd);
    }
    if (Within(t, show.backgroundStart + 1.f, show.backgroundStart + 2.f)) AddAlpha(backgroundEntity, -BACKGROUND_FADE_SPEED * fd);
}

void GamePlayEnding::EndShow(const SlideShow& show) {
    // A show without music of its own plays over the track RunIntro started, so that is the one to
    // pause.
    SoundManager::Instance().PauseEntry(show.music ? show.music : ENDING_MUSIC);
    PlayerStatus& status = PlayerStatus::Instance();
    status.ResetStatus();
    // With the flag down AIIdleUpdate returns at once. Otherwise the clock, still past the end,
    // would bring every further frame back here.
    status.endingStarted = false;
    LevelFlow::GoTo(show.nextLevel);
}

}  // namespace Vantor
