/*
 * Checks how a measured frame time turns into whole fixed steps, with the remainder kept in
 * AppState, and how the zoom sets the projection.
 */
#include <gtest/gtest.h>

#include "engine/core/AppState.h"

using namespace Vantor;

TEST(FrameTiming, LongFrameIsClampedToTwelveSteps) {
    AppState state;
    EXPECT_EQ(AccumulateSteps(state, 1.0f), 12);
    // The one-second frame counts as 0.2 s, which is 12 steps of 1/60 s, so next to nothing is
    // left over.
    EXPECT_NEAR(state.accumulator, 0.2f - 12 * FIXED_DT, 1e-5f);
    EXPECT_GE(state.accumulator, 0.0f);
}

TEST(FrameTiming, HalfStepFramesAlternateBetweenZeroAndOneStep) {
    AppState state;
    EXPECT_EQ(AccumulateSteps(state, 1.0f / 120.0f), 0);
    EXPECT_EQ(AccumulateSteps(state, 1.0f / 120.0f), 1);
}

TEST(FrameTiming, FrameDeltaIsTruncatedToWholeMicroseconds) {
    EXPECT_FLOAT_EQ(MeasureFrameDelta(0, 0), 0.0f);
    // 17,666,999 ns have passed, which is 17,666 whole microseconds; the last 999 ns are dropped.
    EXPECT_FLOAT_EQ(MeasureFrameDelta(1000, 17'667'999), 0.017666f);
    EXPECT_FLOAT_EQ(MeasureFrameDelta(0, 999), 0.0f);
}

TEST(FrameTiming, ProjectionFollowsZoomAndAspectRatio) {
    AppState state;
    // The ratio is height over width, 0.5625, so a half width of 2000 gives a half height of 1125.
    state.aspectRatio = 1080.0f / 1920.0f;
    UpdateProjection(state, 2.0f);
    EXPECT_FLOAT_EQ(state.viewHalfWidth, 2000.0f);
    EXPECT_FLOAT_EQ(state.viewHalfHeight, 1125.0f);
    // The corner of the view maps to the corner of clip space; z is scaled by -1/24.
    const glm::vec4 corner = state.projection * glm::vec4(2000.0f, 1125.0f, 12.0f, 1.0f);
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.y, 1.0f);
    EXPECT_FLOAT_EQ(corner.z, -0.5f);
}
