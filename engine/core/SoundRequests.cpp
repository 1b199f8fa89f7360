#include "SoundRequests.h"

#include <utility>

namespace Vantor {

namespace {

// Only the most recent requests are kept: a long session asks for sounds without end.
constexpr std::size_t MAX_RECORDED_REQUESTS = 256;

std::vector<SoundRequest>& Recorded() {
    static std::vector<SoundRequest> requests;
    return requests;
}

std::function<void(const std::string&, float)>& Sink() {
    static std::function<void(const std::string&, float)> sink;
    return sink;
}

}  // namespace

void RequestSound(const std::string& path, float volume) {
    std::vector<SoundRequest>& requests = Recorded();
    if (requests.size() >= MAX_RECORDED_REQUESTS) requests.erase(requests.begin());
    requests.push_back({path, volume});
    if (Sink()) Sink()(path, volume);
}

void SetSoundRequestSink(std::function<void(const std::string&, float)> sink) { Sink() = std::move(sink); }

const std::vector<SoundRequest>& SoundRequests() { return Recorded(); }

void ClearSoundRequests() { Recorded().clear(); }

}  // namespace Vantor
