#pragma once
// Whether the game runs: stopped (the level is a document being edited), running, or paused
// while running; and the physics steps the editor's Step button asks for while paused. The
// frame loop (SystemManager::Update) reads it to choose which systems update.
#include <cstdint>

namespace Vantor {

class RunMode {
public:
    bool Running() const { return running; }
    bool Paused() const { return paused; }
    // Running and not paused: the gameplay systems update.
    bool Playing() const { return running && !paused; }

    // Play. A pause asked for before stays.
    void Run() { running = true; }
    // Back to editing: neither running nor paused.
    void Stop() {
        running = false;
        paused = false;
    }
    void Pause() { paused = true; }
    void Resume() { paused = false; }
    void TogglePause() { paused = !paused; }

    // How many physics steps one press of Step runs; 0 runs none.
    std::int32_t StepCount() const { return stepCount; }
    void SetStepCount(std::int32_t count) { stepCount = count; }
    // The Step button: on the next frame the frame loop runs StepCount() physics steps and
    // nothing else. Only while running and paused; a request made otherwise would wait and
    // fire at the next pause, so it is dropped.
    void RequestSteps() {
        if (!running || !paused) return;
        stepRequested = true;
        if (stepCount != 0) stepsRemaining = stepCount;
    }
    bool StepRequested() const { return stepRequested; }
    std::int32_t StepsRemaining() const { return stepsRemaining; }
    // The frame loop takes a waiting request while paused, and runs one physics step per
    // count down of the steps asked for.
    bool TakeStep() {
        if (stepsRemaining <= 0) return false;
        --stepsRemaining;
        return true;
    }
    void EndSteps() { stepRequested = false; }

private:
    bool running = false;
    bool paused = false;
    bool stepRequested = false;
    std::int32_t stepCount = 1;
    std::int32_t stepsRemaining = 0;
};

}  // namespace Vantor
