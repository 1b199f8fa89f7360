#pragma once
// The narrow call every gameplay layer uses to ask for a one-shot sound. Requests are kept
// (so tests can read what was asked) and handed to the sink the app installs, which plays them.
#include <functional>
#include <string>
#include <vector>

namespace Vantor {

struct SoundRequest {
    std::string path;
    float volume = 0.f;
};

// Records the request, then passes it to the sink when one is set.
void RequestSound(const std::string& path, float volume);

// Where requests go; empty means they are only recorded.
void SetSoundRequestSink(std::function<void(const std::string&, float)> sink);

// The requests recorded since the last ClearSoundRequests, oldest first.
const std::vector<SoundRequest>& SoundRequests();
void ClearSoundRequests();

}  // namespace Vantor
