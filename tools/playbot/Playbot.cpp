// The playthrough planner: plays the game in its own frame loop by following a route (a
// short list of steps such as "run to x", "jump", "teleport towards a point", "click a
// button"), pressing keys each frame from what it sees of the world, and writes the input
// script it played and the milestones it passed. The executable replays the script with
// --input and the same --frame-time and reaches the same states.
//
//   vantor_playbot ROUTE OUT_PREFIX [GAME OPTIONS...]
//
// writes OUT_PREFIX.input (the script) and OUT_PREFIX.milestones (one JSON object) when every
// step was done. Game options such as --level NAME try one stretch from a level's start;
// --frame-time 0.017, --frames and --skip-drawing are the planner's own. The route format is
// described in tests/data/playthrough/README.md.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "app/Application.h"
#include "app/FrameDriver.h"
#include "engine/core/AppState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/ViewArea.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"

namespace Vantor {
namespace {

// A step not done after this many frames (30 s of play) fails the plan; `timeout` changes it
// for one step.
constexpr std::int64_t DEFAULT_TIMEOUT = 1800;
constexpr float DEFAULT_TOLERANCE = 20.f;
// Below this horizontal speed the character counts as standing.
constexpr float STANDING_SPEED = 60.f;
// A jump that has not lifted the character this many frames after its press did not happen.
constexpr std::int64_t JUMP_CHECK_FRAMES = 4;
// The soul levels whose counts every milestone records.
constexpr std::int32_t SOUL_LEVELS[] = {15, 17, 18};
constexpr const char* FRAME_TIME = "0.017";
// A bound on a whole plan (about 55 minutes of play).
constexpr const char* MAX_FRAMES = "200000";

struct Step {
    std::string verb;
    std::vector<std::string> args;
    std::string where;  // "file:line", for messages
};

// Splits a route line into words; a word in double quotes may hold spaces.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            const std::size_t end = line.find('"', i + 1);
            word = line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? line.size() : end + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        words.push_back(word);
    }
    return words;
}

// Reads a route with its includes (paths relative to the including file).
bool ReadRoute(const std::filesystem::path& path, std::vector<Step>& steps, int depth = 0) {
    std::ifstream file(path);
    if (!file || depth > 8) {
        std::cerr << "Playbot: cannot read the route " << path << "\n";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        Step step{words[0], {words.begin() + 1, words.end()}, path.filename().string() + ":" + std::to_string(number)};
        if (step.verb == "include") {
            if (step.args.size() != 1 || !ReadRoute(path.parent_path() / step.args[0], steps, depth + 1)) {
                std::cerr << "Playbot: " << step.where << ": include needs one readable route\n";
                return false;
            }
            continue;
        }
        steps.push_back(std::move(step));
    }
    return true;
}

bool Number(const std::string& text, float& value) {
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return end && *end == '\0' && !text.empty() && std::isfinite(value);
}

Entity FindNamed(const std::string& name) {
    EcsWorld& world = World();
    for (Entity entity : world.GetActiveEntities())
        if (world.GetHierarchyInfo(entity).name == name) return entity;
    return NO_ENTITY;
}

class Planner : public FrameDriver {
public:
    Planner(std::vector<Step> steps, std::string outPrefix) : steps(std::move(steps)), outPrefix(std::move(outPrefix)) {}

    bool BeforeFrame(std::int64_t frame, ScriptedInput& input) override {
        now = frame;
        script = &input;
        // Several steps may finish in one frame; each gets at most one look per frame.
        for (int guard = 0; guard < 32 && next < steps.size() && !failed; ++guard) {
            const Step& step = steps[next];
            if (step.verb == "timeout") {
                // Sets the budget of the step after it.
                float frames = 0.f;
                if (step.args.size() != 1 || !Number(step.args[0], frames) || frames < 1.f) {
                    Bad(step, "timeout FRAMES");
                    break;
                }
                timeout = static_cast<std::int64_t>(frames);
                ++next;
                continue;
            }
            if (stepFrame < 0) stepFrame = frame, phase = 0;
            const Outcome outcome = Run(step);
            if (outcome == Outcome::Wait) {
                if (frame - stepFrame > timeout) Fail(step, "not done after " + std::to_string(timeout) + " frames");
                break;
            }
            if (outcome == Outcome::Failed) break;
            if (trace) TraceDone(step);
            ++next;
            stepFrame = -1;
            timeout = DEFAULT_TIMEOUT;
        }
        if (failed) return false;
        if (next < steps.size()) return true;
        finished = true;
        return false;
    }

    bool Write() const {
        std::ofstream input(outPrefix + ".input");
        input << "# Written by vantor_playbot from a route; replay with --frame-time " << FRAME_TIME << "\n";
        for (const std::string& line : lines) input << line << "\n";
        std::ofstream milestones(outPrefix + ".milestones");
        milestones << "{\n  \"frameTime\": \"" << FRAME_TIME << "\",\n  \"frames\": " << now << ",\n  \"milestones\": [";
        for (std::size_t i = 0; i < marks.size(); ++i) milestones << (i ? ",\n    " : "\n    ") << marks[i];
        milestones << "\n  ]\n}\n";
        return input.good() && milestones.good();
    }

    bool Finished() const { return finished && !failed; }

private:
    enum class Outcome { Done, Wait, Failed };

    // VANTOR_PLAYBOT_TRACE=1 prints each finished step with its frame and the character's place,
    // for finding where a route parts from the level after a change of either.
    void TraceDone(const Step& step) const {
        const Entity character = Character();
        const glm::vec2 at = character != NO_ENTITY && World().HasComponent<TransformComponent>(character)
                                 ? World().GetComponent<TransformComponent>(character).position
                                 : glm::vec2{0.f, 0.f};
        std::cerr << "Playbot: done " << step.where << " " << step.verb << " at frame " << now << ", character at "
                  << at.x << " " << at.y << "\n";
    }
    const bool trace = std::getenv("VANTOR_PLAYBOT_TRACE") != nullptr;

    // ---- input ------------------------------------------------------------------------

    void Line(const std::string& text) {
        const std::string line = std::to_string(now) + " " + text;
        if (auto bad = script->AppendLine(line)) {
            std::cerr << "Playbot: the line \"" << line << "\" is refused: " << *bad << "\n";
            failed = true;
            return;
        }
        lines.push_back(line);
    }
    void Down(const std::string& key) {
        if (held.insert(key).second) Line("down " + key);
    }
    void Up(const std::string& key) {
        if (held.erase(key)) Line("up " + key);
    }
    // Moves the pointer to the pixel over a world point, as the cursor system reads it back.
    void Aim(glm::vec2 point) {
        const glm::vec2 size = appState.windowSize;
        glm::mat4 view(1.f);
        if (auto graphics = World().GetSystem<GraphicsSystem>()) view = graphics->CameraView();
        const glm::vec4 clip = appState.projection * view * glm::vec4(point.x, point.y, 0.f, 1.f);
        const int x = static_cast<int>(std::lround((clip.x / clip.w + 1.f) * 0.5f * size.x));
        const int y = static_cast<int>(std::lround((1.f - clip.y / clip.w) * 0.5f * size.y));
        if (x == pointer.first && y == pointer.second) return;
        pointer = {x, y};
        Line("mouse " + std::to_string(x) + " " + std::to_string(y));
    }

    // ---- the world ----------------------------------------------------------------------

    static Entity Character() {
        const Entity character = ControlledCharacter::Instance().entity;
        return character != NO_ENTITY && World().HasComponent<TransformComponent>(character) ? character : NO_ENTITY;
    }
    static glm::vec2 Position() { return World().GetComponent<TransformComponent>(Character()).position; }
    static glm::vec2 Velocity() {
        const Entity character = Character();
        return World().HasComponent<RigidbodyComponent>(character) ? World().GetComponent<RigidbodyComponent>(character).velocity
                                                                   : glm::vec2{0.f, 0.f};
    }
    static bool Grounded() {
        const Entity character = Character();
        return World().HasComponent<PlayerControllerComponent>(character) &&
               World().GetComponent<PlayerControllerComponent>(character).isGrounded;
    }
    static bool Controllable() {
        const PlayerStatus& status = PlayerStatus::Instance();
        return Character() != NO_ENTITY && status.movementEnabled && status.freezeTimer <= 0.f &&
               !World().Systems().TransitionPending() && !World().Systems().Mode().Paused();
    }

    // ---- steps --------------------------------------------------------------------------

    Outcome Run(const Step& step) {
        const auto& a = step.args;
        const std::string& v = step.verb;
        if (v == "level") return a.size() == 1 ? WaitLevel(a[0]) : Bad(step, "level \"NAME\"");
        if (v == "ready") return Controllable() ? Outcome::Done : Outcome::Wait;
        if (v == "wait") return WaitFrames(step);
        if (v == "click") return a.size() == 1 ? Click(step) : Bad(step, "click NAME");
        if (v == "goto") return Goto(step);
        if (v == "run") return RunPast(step);
        if (v == "enter") return Enter(step);
        if (v == "jump") return JumpNow(step);
        if (v == "land") return Grounded() && Controllable() ? Outcome::Done : Outcome::Wait;
        if (v == "fall") return FallBelow(step);
        if (v == "peak") return Peak();
        if (v == "press") return a.size() == 1 ? Press(a[0]) : Bad(step, "press KEY");
        if (v == "hold") return HoldKey(step);
        if (v == "release") return a.size() == 1 ? (Up(a[0]), Outcome::Done) : Bad(step, "release KEY");
        if (v == "teleport") return TeleportTo(step);
        if (v == "world") return SwitchTo(step);
        if (v == "ride") return a.size() == 1 ? Ride(step) : Bad(step, "ride NAME");
        if (v == "await") return Await(step);
        if (v == "milestone") return a.size() == 1 ? Milestone(a[0]) : Bad(step, "milestone LABEL");
        if (v == "expect") return Expect(step);
        if (v == "trace") return Trace(step);
        if (v == "ending") return PlayerStatus::Instance().endingStarted ? Outcome::Done : Outcome::Wait;
        return Fail(step, "unknown step \"" + v + "\"");
    }

    Outcome Bad(const Step& step, const char* form) { return Fail(step, std::string("takes the form: ") + form); }

    Outcome Fail(const Step& step, const std::string& why) {
        std::cerr << "Playbot: " << step.where << ": " << step.verb << ": " << why << " (frame " << now << ", level \""
                  << SceneManager::Instance().currentLevel << "\"";
        if (Character() != NO_ENTITY)
            std::cerr << ", character at " << Position().x << " " << Position().y << (Grounded() ? ", grounded" : "");
        std::cerr << ")\n";
        failed = true;
        return Outcome::Failed;
    }

    bool Args(const Step& step, std::size_t least, std::size_t most, std::vector<float>& values) {
        if (step.args.size() < least || step.args.size() > most) return false;
        values.clear();
        for (const std::string& arg : step.args) {
            float value = 0.f;
            if (!Number(arg, value)) return false;
            values.push_back(value);
        }
        return true;
    }

    Outcome WaitLevel(const std::string& name) {
        if (SceneManager::Instance().currentLevel != name || World().Systems().TransitionPending()) return Outcome::Wait;
        return Outcome::Done;
    }

    Outcome WaitFrames(const Step& step) {
        std::vector<float> n;
        if (!Args(step, 1, 1, n)) return Bad(step, "wait FRAMES");
        timeout = std::max<std::int64_t>(timeout, static_cast<std::int64_t>(n[0]) + 1);
        return now - stepFrame >= static_cast<std::int64_t>(n[0]) ? Outcome::Done : Outcome::Wait;
    }

    // Points at the named entity, checks that the cursor landed on it, then clicks.
    Outcome Click(const Step& step) {
        const Entity target = FindNamed(step.args[0]);
        if (target == NO_ENTITY || !World().HasComponent<TransformComponent>(target)) return Outcome::Wait;
        const auto& transform = World().GetComponent<TransformComponent>(target);
        switch (phase) {
        case 0:
            Aim(transform.position);
            phase = 1;
            return Outcome::Wait;
        case 1: {
            const glm::vec2 cursor = ViewArea::Instance().cursorWorld;
            const glm::vec2 half = glm::abs(transform.scale) * 0.5f;
            if (std::fabs(cursor.x - transform.position.x) > half.x || std::fabs(cursor.y - transform.position.y) > half.y)
                return Fail(step, "the cursor does not land on \"" + step.args[0] + "\"");
            Down("LMB");
            phase = 2;
            return Outcome::Wait;
        }
        default: Up("LMB"); return Outcome::Done;
        }
    }

    // Runs to x and stops there: "goto X [TOLERANCE]".
    Outcome Goto(const Step& step) {
        std::vector<float> n;
        if (!Args(step, 1, 2, n)) return Bad(step, "goto X [TOLERANCE]");
        if (Character() == NO_ENTITY) return Outcome::Wait;
        const float tolerance = n.size() > 1 ? n[1] : DEFAULT_TOLERANCE;
        const float x = Position().x;
        if (x < n[0] - tolerance) {
            Up("A"), Down("D");
        } else if (x > n[0] + tolerance) {
            Up("D"), Down("A");
        } else {
            Up("A"), Up("D");
            if (std::fabs(Velocity().x) < STANDING_SPEED && Grounded()) return Outcome::Done;
        }
        return Outcome::Wait;
    }

    // Holds the direction towards x until the character passes it, without stopping:
    // "run X" (a jump step may start on the way).
    Outcome RunPast(const Step& step) {
        std::vector<float> n;
        if (!Args(step, 1, 1, n)) return Bad(step, "run X");
        if (Character() == NO_ENTITY) return Outcome::Wait;
        if (phase == 0) phase = Position().x < n[0] ? 1 : 2;
        const bool right = phase == 1;
        Up(right ? "A" : "D"), Down(right ? "D" : "A");
        const float x = Position().x;
        if (right ? x >= n[0] : x <= n[0]) return Outcome::Done;
        return Outcome::Wait;
    }

    // Runs towards x until the level changes (into a way to another level), then lets go:
    // "enter X".
    Outcome Enter(const Step& step) {
        std::vector<float> n;
        if (!Args(step, 1, 1, n)) return Bad(step, "enter X");
        const std::string& level = SceneManager::Instance().currentLevel;
        if (phase == 0) startLevel = level, phase = 1;
        if (level != startLevel || World().Systems().TransitionPending() || Character() == NO_ENTITY ||
            !PlayerStatus::Instance().movementEnabled) {
            Up("A"), Up("D");
            return level != startLevel ? Outcome::Done : Outcome::Wait;
        }
        const float x = Position().x;
        if (std::fabs(x - n[0]) < DEFAULT_TOLERANCE) {
            Up("A"), Up("D");
        } else {
            const bool right = x < n[0];
            Up(right ? "A" : "D"), Down(right ? "D" : "A");
        }
        return Outcome::Wait;
    }

    // Presses jump on the ground; the held direction keys stay as they are. The game's ground
    // flag may still be set after the character walked off an edge, and a press then does
    // nothing; so the step is done only once the character rises, and presses again if it
    // does not within JUMP_CHECK_FRAMES.
    Outcome JumpNow(const Step& step) {
        if (!step.args.empty()) return Bad(step, "jump");
        if (Character() == NO_ENTITY) return Outcome::Wait;
        const auto& controller = World().GetComponent<PlayerControllerComponent>(Character());
        switch (phase) {
        case 0:
            if (!Grounded() || !Controllable() || PlayerStatus::Instance().isJumping || controller.jumpTimer > 0.f)
                return Outcome::Wait;
            Down("Space");
            pressFrame = now;
            phase = 1;
            return Outcome::Wait;
        case 1:
            Up("Space");
            phase = 2;
            return Outcome::Wait;
        default:
            if (Velocity().y > STANDING_SPEED) return Outcome::Done;
            if (now - pressFrame >= JUMP_CHECK_FRAMES) phase = 0;
            return Outcome::Wait;
        }
    }

    // Waits for the top of a jump: first rising, then no longer. The ground flag cannot tell:
    // the game may set it again in a jump's first frame, while the body already rises.
    Outcome Peak() {
        if (Character() == NO_ENTITY) return Outcome::Wait;
        if (phase == 0) {
            if (Velocity().y > STANDING_SPEED) phase = 1;
            return Outcome::Wait;
        }
        return Velocity().y <= 0.f ? Outcome::Done : Outcome::Wait;
    }

    // Waits until the character is below y (falling through a bridge, down a shaft).
    Outcome FallBelow(const Step& step) {
        std::vector<float> n;
        if (!Args(step, 1, 1, n)) return Bad(step, "fall Y");
        return Character() != NO_ENTITY && Position().y < n[0] ? Outcome::Done : Outcome::Wait;
    }

    Outcome Press(const std::string& key) {
        if (phase == 0) {
            Down(key);
            phase = 1;
            return Outcome::Wait;
        }
        Up(key);
        return Outcome::Done;
    }

    Outcome HoldKey(const Step& step) {
        float frames = 0.f;
        if (step.args.size() != 2 || !Number(step.args[1], frames)) return Bad(step, "hold KEY FRAMES");
        Down(step.args[0]);
        timeout = std::max<std::int64_t>(timeout, static_cast<std::int64_t>(frames) + 1);
        if (now - stepFrame < static_cast<std::int64_t>(frames)) return Outcome::Wait;
        Up(step.args[0]);
        return Outcome::Done;
    }

    // Aims at a world point and teleports towards it: "teleport X Y". In the air the button
    // is held a frame first, as a player slowing time does.
    Outcome TeleportTo(const Step& step) {
        std::vector<float> n;
        if (!Args(step, 2, 2, n)) return Bad(step, "teleport X Y");
        if (Character() == NO_ENTITY) return Outcome::Wait;
        PlayerStatus& status = PlayerStatus::Instance();
        switch (phase) {
        case 0:
            if (!Controllable() || status.teleportDelay >= 0.f || status.teleportCharges < 1.f) return Outcome::Wait;
            Aim({n[0], n[1]});
            counterBefore = status.teleportCounter;
            phase = 1;
            return Outcome::Wait;
        case 1:
            Aim({n[0], n[1]});
            Down("LMB");
            phase = 2;
            return Outcome::Wait;
        case 2:
            Aim({n[0], n[1]});
            Up("LMB");
            phase = 3;
            return Outcome::Wait;
        default:
            if (status.teleportCounter == counterBefore) return Fail(step, "the teleport did not happen");
            return Outcome::Done;
        }
    }

    // The entity named `name` nearest to the character, or none.
    static Entity NearestNamed(const std::string& name, glm::vec2 from) {
        EcsWorld& world = World();
        Entity best = NO_ENTITY;
        float bestDistance = 0.f;
        for (Entity entity : world.GetActiveEntities()) {
            if (world.GetHierarchyInfo(entity).name != name || !world.HasComponent<TransformComponent>(entity)) continue;
            const float distance = glm::length(world.GetComponent<TransformComponent>(entity).position - from);
            if (best == NO_ENTITY || distance < bestDistance) best = entity, bestDistance = distance;
        }
        return best;
    }

    // Aims at the nearest creature named NAME and lets the button go once the aim marks it:
    // the character rides it. Waits while the creature is out of reach. "ride NAME".
    Outcome Ride(const Step& step) {
        if (Character() == NO_ENTITY) return Outcome::Wait;
        PlayerStatus& status = PlayerStatus::Instance();
        const Entity creature = NearestNamed(step.args[0], Position());
        if (creature == NO_ENTITY) return Outcome::Wait;
        if (status.HitchhikeTarget() == creature) return Outcome::Done;
        Aim(World().GetComponent<TransformComponent>(creature).position);
        if (phase == 0) {
            if (!Controllable()) return Outcome::Wait;
            phase = 1;
            return Outcome::Wait;
        }
        if (phase == 1 && status.HitchhikeCandidate() == creature) {
            Down("LMB");
            phase = 2;
        } else if (phase == 2) {
            Up("LMB");
            phase = 3;
        } else if (phase == 3) {
            return status.HitchhikeTarget() == creature ? Outcome::Done : Fail(step, "the ride did not start");
        }
        return Outcome::Wait;
    }

    // Waits until the entity named NAME nearest to (x, y) comes within DISTANCE of it (a
    // moving platform at its stop, a creature passing): "await NAME X Y DISTANCE".
    Outcome Await(const Step& step) {
        float x = 0.f, y = 0.f, distance = 0.f;
        if (step.args.size() != 4 || !Number(step.args[1], x) || !Number(step.args[2], y) || !Number(step.args[3], distance))
            return Bad(step, "await NAME X Y DISTANCE");
        const Entity entity = NearestNamed(step.args[0], {x, y});
        if (entity == NO_ENTITY) return Outcome::Wait;
        const glm::vec2 at = World().GetComponent<TransformComponent>(entity).position;
        return glm::length(at - glm::vec2{x, y}) <= distance ? Outcome::Done : Outcome::Wait;
    }

    // "world light" or "world dark": switches when the character is in the other one.
    Outcome SwitchTo(const Step& step) {
        if (step.args.size() != 1 || (step.args[0] != "light" && step.args[0] != "dark")) return Bad(step, "world light|dark");
        const bool wantLight = step.args[0] == "light";
        if (phase == 0) {
            if (PlayerStatus::Instance().isLight == wantLight) return Outcome::Done;
            Down("RMB");
            phase = 1;
            return Outcome::Wait;
        }
        Up("RMB");
        if (PlayerStatus::Instance().isLight != wantLight) return Fail(step, "the world did not change");
        return Outcome::Done;
    }

    // Prints the character's place each frame for a while, to help write a route: "trace FRAMES".
    Outcome Trace(const Step& step) {
        std::vector<float> n;
        if (!Args(step, 1, 1, n)) return Bad(step, "trace FRAMES");
        timeout = std::max<std::int64_t>(timeout, static_cast<std::int64_t>(n[0]) + 1);
        if (Character() != NO_ENTITY)
            std::cout << "Playbot: frame " << now << " at " << Position().x << " " << Position().y << " speed "
                      << Velocity().x << " " << Velocity().y << (Grounded() ? " grounded" : "") << "\n";
        return now - stepFrame >= static_cast<std::int64_t>(n[0]) ? Outcome::Done : Outcome::Wait;
    }

    // Records the state after the previous frame: the replay dumps that frame.
    Outcome Milestone(const std::string& label) {
        const PlayerStatus& status = PlayerStatus::Instance();
        std::ostringstream mark;
        mark << "{\"frame\": " << now - 1 << ", \"label\": \"" << label << "\", \"level\": \""
             << SceneManager::Instance().currentLevel << "\", \"souls\": {";
        for (std::size_t i = 0; i < std::size(SOUL_LEVELS); ++i)
            mark << (i ? ", " : "") << "\"" << SOUL_LEVELS[i] << "\": [" << status.CollectedSoulsInLevel(SOUL_LEVELS[i])
                 << ", " << status.SoulsInLevel(SOUL_LEVELS[i]) << "]";
        mark << "}, \"endingStarted\": " << (status.endingStarted ? "true" : "false");
        if (Character() != NO_ENTITY) {
            char position[96];
            std::snprintf(position, sizeof position, "[%.3f, %.3f]", Position().x, Position().y);
            mark << ", \"position\": " << position;
        }
        mark << "}";
        marks.push_back(mark.str());
        std::cout << "Playbot: milestone " << label << " at frame " << now - 1 << "\n";
        return Outcome::Done;
    }

    // "expect souls LEVEL AT_LEAST" or "expect above Y": a route's own check of what it
    // gathered or where it stands.
    Outcome Expect(const Step& step) {
        float level = 0.f, least = 0.f;
        if (step.args.size() == 2 && step.args[0] == "above" && Number(step.args[1], least)) {
            if (Character() == NO_ENTITY || Position().y < least) return Fail(step, "the character is not above " + step.args[1]);
            return Outcome::Done;
        }
        if (step.args.size() != 3 || step.args[0] != "souls" || !Number(step.args[1], level) || !Number(step.args[2], least))
            return Bad(step, "expect souls LEVEL AT_LEAST | expect above Y");
        const auto collected = PlayerStatus::Instance().CollectedSoulsInLevel(static_cast<std::int32_t>(level));
        if (static_cast<float>(collected) < least)
            return Fail(step, "only " + std::to_string(collected) + " souls gathered in level " + step.args[1]);
        return Outcome::Done;
    }

    std::vector<Step> steps;
    std::string outPrefix;
    std::size_t next = 0;
    std::int64_t stepFrame = -1;
    std::int64_t timeout = DEFAULT_TIMEOUT;
    int phase = 0;
    std::int64_t pressFrame = 0;
    std::uint64_t counterBefore = 0;
    std::string startLevel;
    std::int64_t now = 0;
    ScriptedInput* script = nullptr;
    std::set<std::string> held;
    std::pair<int, int> pointer{-1, -1};
    std::vector<std::string> lines;
    std::vector<std::string> marks;
    bool failed = false;
    bool finished = false;
};

}  // namespace
}  // namespace Vantor

int main(int argc, char** argv) {
    using namespace Vantor;
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " ROUTE OUT_PREFIX [GAME OPTIONS...]\n";
        return 2;
    }
    std::vector<Step> steps;
    if (!ReadRoute(argv[1], steps)) return 2;
    const std::string out = std::filesystem::absolute(argv[2]).string();
    Planner planner(std::move(steps), out);
    // The plan needs no pixels; the replay's dumps show that skipping them changes no play.
    std::vector<std::string> arguments = {argv[0], "--frame-time", FRAME_TIME, "--frames", MAX_FRAMES, "--skip-drawing"};
    for (int i = 3; i < argc; ++i) arguments.emplace_back(argv[i]);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    const int code = RunApplication(static_cast<int>(pointers.size()), pointers.data(), planner);
    if (code != 0) return code;
    // A failed plan leaves the files of the last good one as they were.
    if (!planner.Finished()) return 1;
    if (planner.Write()) return 0;
    std::cerr << "Playbot: could not write " << out << ".input / .milestones\n";
    return 3;
}
