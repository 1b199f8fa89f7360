// The progress bar grows from its left edge with the level's collected souls; progress
// markers fade in once their share is reached.
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "game/scripts/ProgressBar.h"
#include "game/scripts/ProgressCheckpoint.h"
#include "tests/support/ScenarioHarness.h"

namespace Vantor::Testing {
namespace {

// `collected` of `total` souls in the current level.
void Souls(int collected, int total) {
    // Replaces the level's records, with ids counting up from 100 and the collected ones first.
    // Souls(2, 4) gives 100 and 101 collected, 102 and 103 not.
    PlayerStatus& status = PlayerStatus::Instance();
    auto& records = status.soulsByLevel[status.currentLevelIndex];
    records.clear();
    for (int soul = 0; soul < total; ++soul)
        records.push_back({static_cast<Entity>(100 + soul), soul < collected});
}

// The share a marker waits for is passed in percent through `speed`, so 50 means half of the
// level's souls. With `fades` false the marker gets no FadeComponent at all.
Entity Marker(Scenario& s, float percent, bool fades) {
    StatsComponent stats;
    stats.speed = percent;
    const Entity marker = s.Scripted(AIType::ProgressCheckpoint, "Marker", {0.f, 0.f}, {AIState::Idle}, stats);
    World().AddComponent(marker, SpriteComponent{});
    if (fades) {
        FadeComponent fade;
        // The fade starts at rest, so a running fade later on must have been started by the
        // script.
        fade.isFading = false;
        fade.fadeVelocity = 0.f;
        World().AddComponent(marker, fade);
    }
    return marker;
}

const ScenarioCase PROGRESS_CASES[] = {
    {"NoSoulsKeepTheBarAtWidthZero",
     [](Scenario& s) {
         // No soul records exist in this case. A share of 0 out of 0 must give width 0 and leave
         // the bar where it was, not turn either into NaN.
         const Entity bar = s.Scripted(AIType::UIProgressBar, "Bar", {10.f, 0.f});
         s.Seconds(2.f);
         EXPECT_EQ(Scenario::Get<TransformComponent>(bar).scale.x, 0.f);
         EXPECT_EQ(s.Position(bar).x, 10.f);
     }},
    {"TheBarGrowsFromItsLeftEdge",
     [](Scenario& s) {
         Souls(2, 4);
         const Entity bar = s.Scripted(AIType::UIProgressBar, "Bar", {10.f, 0.f});
         s.Frames(1);
         // Two of four souls is a share of 0.5. The centre moves left by the uncovered half of
         // HALF_WIDTH, which keeps the left edge in place; this happens in one frame, while the
         // width takes time to grow.
         EXPECT_FLOAT_EQ(s.Position(bar).x, 10.f - 0.5f * ProgressBar::HALF_WIDTH);
         s.Seconds(5.f);
         const float width = Scenario::Get<TransformComponent>(bar).scale.x;
         // The width creeps up on its target, so it is checked to within one unit below it and
         // must not pass it.
         EXPECT_GT(width, 0.5f * ProgressBar::FULL_WIDTH - 1.f);
         EXPECT_LE(width, 0.5f * ProgressBar::FULL_WIDTH);
         EXPECT_EQ(Scenario::Get<TransformComponent>(bar).scale.y, 50.f);

         Souls(3, 4);
         s.Frames(1);
         // At a share of 0.75 the offset is a quarter of HALF_WIDTH, measured from the bar's first
         // position, 10, and not from where the previous share had moved it.
         EXPECT_FLOAT_EQ(s.Position(bar).x, 10.f - 0.25f * ProgressBar::HALF_WIDTH);
         s.Seconds(5.f);
         EXPECT_GT(Scenario::Get<TransformComponent>(bar).scale.x, 0.75f * ProgressBar::FULL_WIDTH - 1.f);
     }},
    {"AMarkerFadesInAtExactlyItsShare",
     [](Scenario& s) {
         Souls(0, 2);
         const Entity marker = Marker(s, 50.f, true);
         s.Frames(3);
         EXPECT_FALSE(Scenario::Get<FadeComponent>(marker).isFading);
         EXPECT_FALSE(s.Script<ProgressCheckpoint>(marker)->done);
         // One of two souls is exactly 50 percent: reaching the share is enough, it need not be
         // exceeded.
         Souls(1, 2);
         s.Frames(1);
         EXPECT_TRUE(Scenario::Get<FadeComponent>(marker).isFading);
         EXPECT_TRUE(Scenario::Get<FadeComponent>(marker).fadingIn);
         EXPECT_EQ(Scenario::Get<SpriteComponent>(marker).colour, glm::vec4(1.f, 1.f, 1.f, 0.f));
         EXPECT_TRUE(s.Script<ProgressCheckpoint>(marker)->done);
         // A script that still ran would set the alpha back to 0 in the next frame; that the 1
         // stays proves that the marker is finished.
         Scenario::Get<SpriteComponent>(marker).colour.a = 1.f;
         s.Frames(1);
         EXPECT_EQ(Scenario::Get<SpriteComponent>(marker).colour.a, 1.f);  // done: left alone
     }},
    {"AMarkerWithoutAFadeStaysTransparentAndKeepsTrying",
     [](Scenario& s) {
         Souls(2, 2);
         const Entity marker = Marker(s, 50.f, false);
         s.Frames(1);
         EXPECT_EQ(Scenario::Get<SpriteComponent>(marker).colour.a, 0.f);
         // The same probe as in the case above with the opposite result: without a fade the marker
         // is never done, so the script clears the alpha again.
         Scenario::Get<SpriteComponent>(marker).colour.a = 1.f;
         s.Frames(1);
         EXPECT_EQ(Scenario::Get<SpriteComponent>(marker).colour.a, 0.f);
         EXPECT_FALSE(s.Script<ProgressCheckpoint>(marker)->done);
     }},
};
VANTOR_SCENARIOS(ProgressScenario, PROGRESS_CASES);

}  // namespace
}  // namespace Vantor::Testing
