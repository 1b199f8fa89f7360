/*
 * Checks the semicolon-separated text that components write with Serialize and read with
 * Deserialize. Tables pair a component factory with a body and the text expected back; a loop
 * makes a fresh component for the row, reads the body, looks for a read error and compares what is
 * written again. A failed read shows up in TextForm::TakeError, which the tests call after
 * Deserialize. The format is positional: a piece belongs to a field by its place alone, so
 * changing the field order changes the format.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioEmitterComponent.h"
#include "engine/core/TextForm.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/ParticleComponent.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "engine/graphics/TileMapComponent.h"
#include "engine/graphics/UIComponent.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/serialization/SaveComponent.h"
#include "game/CameraComponent.h"
#include "game/CursorComponent.h"
#include "game/LogicComponent.h"
#include "game/SoulComponent.h"
#include "game/StatsComponent.h"

using namespace Vantor;

namespace {

// Instances of this template share one signature whatever T is, so components of different types
// fit in one table column. The tables hold the function and not a component, because a braced
// vector copies its rows and a unique_ptr cannot be copied.
template <typename T>
std::unique_ptr<BaseComponent> Make() {
    return std::make_unique<T>();
}

struct TextCase {
    const char* name;
    std::function<std::unique_ptr<BaseComponent>()> make;
    std::string body;
    std::string written;  // the text written back after reading `body`
    // Optional look at the fields themselves. If reading and writing swapped the same two fields,
    // the text would still come back right; only comparing the members shows it.
    std::function<void(BaseComponent&)> check = nullptr;
};

}  // namespace

TEST(ComponentText, DefaultsWriteTheirDocumentedText) {
    // Trailing separators are part of the expected text: the transform and the cursor end without
    // one, the player controller ends with one. Counts are written even when zero, as in the logic
    // component's third piece, and an unset level name leaves an empty sixth piece in the stats.
    const std::vector<std::pair<std::function<std::unique_ptr<BaseComponent>()>, std::string>> cases = {
        {Make<TransformComponent>, "0;0;1;1;0;0"},
        {Make<PlayerControllerComponent>, "1;0.1;5000;10;15000;"},
        {Make<CameraComponent>, "0;0;0;0;1;"},
        {Make<LogicComponent>, "0;0;0;"},
        {Make<StatsComponent>, "0;0;0;0;0;;0;0;0;0;0;0;0;"},
        {Make<UIComponent>, "0;"},
        {Make<CursorComponent>, "0;0"},
        {Make<AudioEmitterComponent>, ";1;0;0;0;"},
        {Make<ParticleEmitterComponent>, "0;0;0;0;0;0;0;0;0;0;0;0;0;1;0;;0;0;"},
        {Make<SoulComponent>, ""},
        {Make<TileMapComponent>, ""},
        {Make<SaveComponent>, ""},
    };
    for (const auto& [make, expected] : cases) {
        auto component = make();
        EXPECT_TRUE(component->active);
        EXPECT_EQ(component->Serialize(), expected);
    }
}

TEST(ComponentText, ReadsAndWritesBackTheExamples) {
    // Absent pieces keep the defaults: the transform body 5;6 sets the position and comes back as
    // 5;6;1;1;0;0. A count is only an upper limit: 4;0;2147483647;1 has one state after the count,
    // so one is read and the count written back is 1. Floats are written with six significant
    // digits, which turns 1234567 into 1.23457e+06 although the field still holds 1234567.
    const std::vector<TextCase> cases = {
        {"transform", Make<TransformComponent>, "100;-50;64;32;0;3", "100;-50;64;32;0;3",
         [](BaseComponent& c) {
             auto& t = static_cast<TransformComponent&>(c);
             EXPECT_EQ(t.position, glm::vec2(100.f, -50.f));
             EXPECT_EQ(t.scale, glm::vec2(64.f, 32.f));
             // The z is the last of six pieces; the fifth, 0 here, is the rotation, which the next
             // row sets to 0.25.
             EXPECT_EQ(t.z, 3);
         }},
        {"transform, extra piece ignored", Make<TransformComponent>, "1.5;2;3;4;0.25;7;99", "1.5;2;3;4;0.25;7",
         [](BaseComponent& c) { EXPECT_FLOAT_EQ(static_cast<TransformComponent&>(c).rotation, 0.25f); }},
        {"transform, partial body", Make<TransformComponent>, "5;6", "5;6;1;1;0;0"},
        {"transform, seven digits", Make<TransformComponent>, "1234567;0.1;1;1;0;0", "1.23457e+06;0.1;1;1;0;0",
         [](BaseComponent& c) { EXPECT_EQ(static_cast<TransformComponent&>(c).position.x, 1234567.f); }},
        {"player controller", Make<PlayerControllerComponent>, "0;0.25;800;20;9000;", "0;0.25;800;20;9000;",
         [](BaseComponent& c) {
             auto& p = static_cast<PlayerControllerComponent&>(c);
             // The body differs from the defaults 1;0.1;5000;10;15000, so a read that did nothing
             // would fail here.
             EXPECT_FALSE(p.reservedFlag);
             EXPECT_FLOAT_EQ(p.slowMoTime, 0.25f);
             EXPECT_FLOAT_EQ(p.jumpSpeed, 9000.f);
         }},
        {"camera", Make<CameraComponent>, "1;2;10;-20;0;", "1;2;10;-20;0;",
         [](BaseComponent& c) {
             auto& cam = static_cast<CameraComponent&>(c);
             EXPECT_EQ(cam.offset, glm::vec2(10.f, -20.f));
             EXPECT_FALSE(cam.cameraActive);
         }},
        {"logic, three states", Make<LogicComponent>, "1;0;3;2;1;0", "1;0;3;2;1;0",
         [](BaseComponent& c) {
             auto& logic = static_cast<LogicComponent&>(c);
             EXPECT_EQ(logic.aiType, AIType::Patrol);
             EXPECT_EQ(logic.states, (std::vector<AIState>{AIState::Idle, AIState::Chase, AIState::Patrol}));
         }},
        {"logic, no states", Make<LogicComponent>, "1;2;0;", "1;2;0;",
         [](BaseComponent& c) { EXPECT_EQ(static_cast<LogicComponent&>(c).currentState, AIState::Patrol); }},
        {"logic, count beyond the text", Make<LogicComponent>, "4;0;2147483647;1", "4;0;1;1"},
        {"stats, full", Make<StatsComponent>,
         "3;1.5;200;50;1;Level 2.json;2;10;20;-30;40.5;2;1;0.5;3;0.25;2;a.png;b.png;",
         "3;1.5;200;50;1;Level 2.json;2;10;20;-30;40.5;2;1;0.5;3;0.25;2;a.png;b.png;",
         [](BaseComponent& c) {
             auto& s = static_cast<StatsComponent&>(c);
             EXPECT_EQ(s.sightRange, 200);  // sight comes before attack
             EXPECT_EQ(s.attackRange, 50);
             // The seventh piece counts the waypoints, and a waypoint takes two pieces: the count
             // 2 covers 10;20 and -30;40.5. Five more numbers follow before the count of emoji
             // textures.
             EXPECT_EQ(s.waypoints.back(), glm::vec2(-30.f, 40.5f));
             EXPECT_EQ(s.emojiTextures, (std::vector<std::string>{"a.png", "b.png"}));
         }},
        {"stats, ends after the waypoints", Make<StatsComponent>, "1;2;3;4;0;;1;5;6;", "1;2;3;4;0;;1;5;6;0;0;0;0;0;0;",
         [](BaseComponent& c) { EXPECT_TRUE(static_cast<StatsComponent&>(c).emojiTextures.empty()); }},
        {"stats, fewer emoji textures than counted", Make<StatsComponent>, "0;0;0;0;0;;0;0;0;0;0;0;3;x.png;",
         "0;0;0;0;0;;0;0;0;0;0;0;1;x.png;"},
        {"ui", Make<UIComponent>, "1;", "1;"},
        {"ui, last piece wins", Make<UIComponent>, "1;0", "0;"},
        {"cursor keeps its values", Make<CursorComponent>, "5;6", "0;0"},
        {"audio emitter", Make<AudioEmitterComponent>, "Resources/Sounds/a.ogg;500;0.5;1;1;",
         "Resources/Sounds/a.ogg;500;0.5;1;1;",
         [](BaseComponent& c) {
             auto& a = static_cast<AudioEmitterComponent&>(c);
             EXPECT_EQ(a.soundPath, "Resources/Sounds/a.ogg");
             EXPECT_FLOAT_EQ(a.maxDistance, 500.f);
             EXPECT_FLOAT_EQ(a.sound.volume, 0.5f);
             EXPECT_TRUE(a.sound.looping);
             EXPECT_TRUE(a.spatial);
         }},
        {"particle emitter, eighteen values", Make<ParticleEmitterComponent>,
         "1;2;3;4;5;6;7;8;2.5;30;90;1.5;1;0;1;Resources/Assets/p.png;7;1;",
         "1;2;3;4;5;6;7;8;2.5;30;90;1.5;1;0;1;Resources/Assets/p.png;7;1;",
         [](BaseComponent& c) {
             auto& e = static_cast<ParticleEmitterComponent&>(c);
             EXPECT_EQ(e.positionOffset, glm::vec2(1.f, 2.f));
             EXPECT_EQ(e.velocityFactor, glm::vec2(7.f, 8.f));
             // This is the fourteenth piece, whose default is 1, so the 0 in the body proves that
             // it was read.
             EXPECT_FALSE(e.emitterActive);
             EXPECT_TRUE(e.continuous);
             EXPECT_EQ(e.particleZ, 7);
             EXPECT_TRUE(e.reversed);
         }},
        {"particle emitter, partial", Make<ParticleEmitterComponent>, "1;2", "1;2;0;0;0;0;0;0;0;0;0;0;0;1;0;;0;0;"},
        {"particle reads nothing", Make<ParticleComponent>, "9;1;", "0;0;"},
        {"soul reads nothing", Make<SoulComponent>, "||||", ""},
    };
    for (const TextCase& test : cases) {
        SCOPED_TRACE(test.name);
        auto component = test.make();
        component->Deserialize(test.body);
        EXPECT_EQ(TextForm::TakeError(), "");
        EXPECT_EQ(component->Serialize(), test.written);
        if (test.check) test.check(*component);
    }
}

TEST(ComponentText, PieceThatIsNoNumberKeepsTheFieldAndIsReported) {
    // A piece that does not convert costs only its own field: in 1;x;3 the y stays 0 and the 3
    // still lands in the x scale. An unreadable count means an empty list, so 1;0;many;2 loses its
    // 2. Values too large for the type fail as well, 99999999999 for the integer z and 1e60 for
    // the float x.
    const std::vector<std::tuple<std::function<std::unique_ptr<BaseComponent>()>, std::string, std::string, std::string>>
        cases = {
            {Make<TransformComponent>, "1;x;3", "1;0;3;1;0;0", "invalid stof argument"},
            {Make<TransformComponent>, "0;0;1;1;0;99999999999", "0;0;1;1;0;0", "stoi argument out of range"},
            {Make<TransformComponent>, "1e60", "0;0;1;1;0;0", "stof argument out of range"},
            {Make<LogicComponent>, "1;0;many;2", "1;0;0;", "invalid stoi argument"},
            {Make<StatsComponent>, "abc", "0;0;0;0;0;;0;0;0;0;0;0;0;", "invalid stoi argument"},
            {Make<ParticleEmitterComponent>, "0;0;0;0;0;0;0;0;0;0;0;0;0;1;0;p;z;0;",
             "0;0;0;0;0;0;0;0;0;0;0;0;0;1;0;p;0;0;", "invalid stoi argument"},
        };
    for (const auto& [make, body, written, error] : cases) {
        SCOPED_TRACE(body);
        auto component = make();
        component->Deserialize(body);
        EXPECT_NE(TextForm::TakeError().find(error), std::string::npos);
        EXPECT_EQ(component->Serialize(), written);
    }
}

TEST(ComponentText, SplitKeepsEmptyPiecesButNoTrailingOne) {
    // Dropping the final empty piece makes texts with and without a closing separator read alike.
    // An empty piece in the middle has to stay, or the fields after it would shift by one place.
    EXPECT_EQ(TextForm::Split("a;b;"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(TextForm::Split("a;;b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(TextForm::Split("").empty());
}
