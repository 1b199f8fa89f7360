#pragma once
// The one pseudo-random source of the game: particles, camera shake and scripts all draw from
// it, so seeding it once makes a run (or a test) repeat exactly. Draws are whole numbers from
// 0 to RANDOM_MAX; it starts at DEFAULT_SEED, so every run repeats the previous one.
#include <cstdint>
#include <random>

namespace Vantor {

class Random {
public:
    static constexpr std::uint32_t DEFAULT_SEED = 1;
    static constexpr int RANDOM_MAX = 32767;

    static Random& Instance();

    void Seed(std::uint32_t seed) { engine.seed(seed); }
    // The next draw, 0 to RANDOM_MAX.
    int Draw() { return static_cast<int>(engine() >> DROPPED_BITS); }
    // A draw scaled to 0..range (range itself included).
    float Uniform(float range) { return static_cast<float>(Draw()) / (static_cast<float>(RANDOM_MAX) / range); }

private:
    static constexpr int DROPPED_BITS = 17;  // 32-bit engine output down to 15 bits
    Random() = default;

    std::mt19937 engine{DEFAULT_SEED};
};

}  // namespace Vantor
