#pragma once
// The one narrow way gameplay asks for a sound: a path and a volume. Every request is
// recorded (tests read them); the sink, when one is connected, plays it on a real device.
#include <functional>
#include <string>
#include <vector>

namespace Vantor {

struct SoundRequest {
    std::string path;
    float volume = 1.f;
};

class SoundRequests {
public:
    static SoundRequests& Instance();

    // Records the request, then hands it to the sink if one is connected.
    void Request(const std::string& path, float volume);
    const std::vector<SoundRequest>& Recorded() const { return recorded; }
    // The most recent request, or an empty one when none was made.
    SoundRequest Last() const { return recorded.empty() ? SoundRequest{} : recorded.back(); }
    void Clear() { recorded.clear(); }

    // The audio layer's player; until one is connected the requests are only recorded.
    std::function<void(const std::string&, float)> sink;

private:
    // The record keeps the latest requests only, in storage reserved once, so a long session
    // neither grows it without bound nor allocates for it while playing.
    static constexpr std::size_t MAX_RECORDED = 1024;
    SoundRequests() { recorded.reserve(MAX_RECORDED); }

    std::vector<SoundRequest> recorded;
};

// Asks for the sound at `path` at `volume` (0 to 1).
void RequestSound(const std::string& path, float volume);

}  // namespace Vantor
