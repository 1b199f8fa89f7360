// The game's one random source: a seed repeats a run exactly, and particles and camera shake
// draw from the same sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "engine/graphics/ParticleEmitterSystem.h"
#include "tests/support/TestWorld.h"

namespace Vantor::Testing {
namespace {

std::vector<int> Draws(int count) {
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) draws.push_back(Random::Instance().Draw());
    return draws;
}

TEST(RandomSourceTest, ASeedRepeatsTheSequenceAndDrawsStayInRange) {
    Random::Instance().Seed(7);
    const std::vector<int> first = Draws(10000);
    Random::Instance().Seed(7);
    EXPECT_EQ(Draws(10000), first);
    Random::Instance().Seed(8);
    EXPECT_NE(Draws(10000), first);
    EXPECT_GE(*std::min_element(first.begin(), first.end()), 0);
    EXPECT_LE(*std::max_element(first.begin(), first.end()), Random::RANDOM_MAX);
    EXPECT_GT(*std::max_element(first.begin(), first.end()), Random::RANDOM_MAX - 100);
    EXPECT_EQ(Random::Instance().Uniform(0.f), 0.f);  // a zero range gives 0, not NaN
}

TEST(RandomSourceTest, ParticlesDrawFromTheSameSequence) {
    SetUpTestWorld();
    auto particles = World().GetSystem<ParticleEmitterSystem>();
    Random::Instance().Seed(3);
    const int fromParticles = particles->Draw();
    const int next = Random::Instance().Draw();
    Random::Instance().Seed(3);
    EXPECT_EQ(Draws(2), (std::vector<int>{fromParticles, next}));
    particles->Seed(3);
    EXPECT_EQ(Random::Instance().Draw(), fromParticles);
}

}  // namespace
}  // namespace Vantor::Testing
