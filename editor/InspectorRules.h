#pragma once
// The editor's rules that need no drawing: the value ranges of inspector fields, which
// files a drop may bring where, which re-parenting drops are allowed, and typed names and
// numbers.
#include <cstdint>
#include <string>

#include "engine/core/Types.h"

namespace Vantor {

class AudioEmitterComponent;
class RigidbodyComponent;

// A drag field's limits and drag speed. Dear ImGui reads min == max as "no limits".
struct FieldRange {
    float min = 0.f;
    float max = 0.f;
    float speed = 1.f;

    bool Bounded() const { return min < max; }
    float Clamp(float value) const;
};

// The inspector fields' ranges and drag speeds. A field over 0..1 drags in hundredths, so
// it can be set by hand at all.
namespace Ranges {
inline constexpr FieldRange UNBOUNDED{0.f, 0.f, 1.f};
inline constexpr FieldRange DEPTH{-100000.f, 100000.f, 1.f};
inline constexpr FieldRange SCALE{0.f, 100000.f, 1.f};
inline constexpr FieldRange ROTATION{0.f, 6.28f, 0.1f};
inline constexpr FieldRange VELOCITY{-2000.f, 2000.f, 1.f};
inline constexpr FieldRange ACCELERATION{-10000.f, 10000.f, 1.f};
inline constexpr FieldRange UNIT{0.f, 1.f, 0.01f};
inline constexpr FieldRange GRAVITY_SCALE{0.f, 100.f, 1.f};
inline constexpr FieldRange MASS{0.01f, 10000.f, 0.05f};
inline constexpr FieldRange BOX_OFFSET{-10000.f, 10000.f, 1.f};
inline constexpr FieldRange CIRCLE_OFFSET{-100000.f, 100000.f, 1.f};
inline constexpr FieldRange SLOW_MO{0.f, 1.f, 0.01f};
inline constexpr FieldRange MOVEMENT{1.f, 1000000.f, 1.f};
inline constexpr FieldRange ANIMATION_FRAMES{0.f, 60.f, 1.f};
inline constexpr FieldRange SECONDS_PER_FRAME{0.f, 1.f, 0.1f};
inline constexpr FieldRange FADE_VELOCITY{0.f, 20.f, 0.1f};
inline constexpr FieldRange MASK_SIZE{0.f, 3000.f, 1.f};
inline constexpr FieldRange MASK_VELOCITY{0.f, 20.f, 0.1f};
inline constexpr FieldRange LIGHT_FACTOR{0.f, 100.f, 0.1f};
inline constexpr FieldRange LIGHT_RADIUS{0.f, 10000.f, 10.f};
inline constexpr FieldRange PARALLAX{0.f, 10.f, 0.01f};
inline constexpr FieldRange EMITTER_MAGNITUDE{0.f, 10.f, 0.01f};
inline constexpr FieldRange EMITTER_DEGREES{0.f, 360.f, 1.f};
inline constexpr FieldRange EMITTER_LIFETIME{0.f, 10.f, 0.1f};
inline constexpr FieldRange PARTICLE_SCALE{0.f, 100000.f, 1.f};
inline constexpr FieldRange VOLUME{0.f, 10.f, 0.02f};
inline constexpr FieldRange SOUND_DISTANCE{0.f, 10000.f, 10.f};
inline constexpr FieldRange HEALTH{0.f, 10.f, 1.f};
inline constexpr FieldRange AI_SPEED{0.f, 200.f, 1.f};
inline constexpr FieldRange AI_RANGE{0.f, 1000.f, 1.f};
inline constexpr FieldRange WAYPOINT{-10000.f, 10000.f, 1.f};
inline constexpr FieldRange ZOOM_VALUE{0.f, 1000.f, 1.f};
inline constexpr FieldRange ZOOM_DURATION{0.f, 10.f, 1.f};
inline constexpr FieldRange ZOOM_DELAY{0.f, 1000.f, 1.f};
inline constexpr FieldRange ZOOM_COUNT{0.f, 20.f, 1.f};
inline constexpr FieldRange EMOJI_DELAY{0.f, 100.f, 1.f};
inline constexpr FieldRange CAMERA_PLACE{-10000.f, 10000.f, 1.f};
inline constexpr FieldRange CAMERA_ZOOM{0.f, 10.f, 0.01f};
inline constexpr FieldRange GRAVITY{-10000.f, 10000.f, 1.f};
}  // namespace Ranges

// The "Data" drag-and-drop payload: one file of the project browser. `path` is the folder's
// path and the name joined with "/" (the separator the game's own paths use here).
struct FileRecord {
    std::string name;
    std::string path;
    std::string extension;  // the text after the last ".", empty without one
};
FileRecord MakeFileRecord(const std::string& folderPath, const std::string& name);

// Sprites and particle textures take png and bmp files, sound emitters ogg and wav files,
// each extension exactly in lower case.
bool IsTextureFile(const FileRecord& file);
bool IsSoundFile(const FileRecord& file);
// A dropped file for a sound emitter: a sound file becomes its path (true); anything else
// is refused and the emitter is left as it was (false: the "Sound Error" popup).
bool DropSoundFile(AudioEmitterComponent& emitter, const FileRecord& file);

// Why a typed name cannot become a level or prefab file name ("" when it can): nothing
// typed, a "/" or "\", "..", or a ";" (it separates names in the list files).
std::string FileNameProblem(const std::string& name);

// The integer a typed text stands for: its leading number, 0 when it has none or the
// number does not fit.
std::int32_t ParseTypedInt(const std::string& text);

// The console's search keeps lines that begin with the search text; the hierarchy's filter
// keeps entities whose name or tag begins with it. An empty text keeps everything.
bool BeginsWith(const std::string& text, const std::string& prefix);

// The share of a frame one system's update took, in percent; while the frame time is not
// known yet (0), the time itself in seconds.
float ShareOfFrame(double microseconds, float frameSeconds);

// Whether dropping `dragged` on `target`'s hierarchy entry may make `target` its parent:
// not itself, not a descendant of its own (a cycle), and both alive.
enum class ReparentVerdict { Accepted, SameEntity, WouldCycle, NotAlive };
ReparentVerdict CheckReparent(Entity target, Entity dragged);

// After the "Mass" or "Static?" field: mass kept at or above its minimum, and the inverse
// mass 0 for a static body, 1 / mass otherwise.
void SettleMass(RigidbodyComponent& body);

}  // namespace Vantor
