#include "SoundRequests.h"

namespace Vantor {

SoundRequests& SoundRequests::Instance() {
    static SoundRequests requests;
    return requests;
}

void SoundRequests::Request(const std::string& path, float volume) {
    if (recorded.size() >= MAX_RECORDED) recorded.erase(recorded.begin(), recorded.begin() + MAX_RECORDED / 2);
    recorded.push_back({path, volume});
    if (sink) sink(path, volume);
}

void RequestSound(const std::string& path, float volume) { SoundRequests::Instance().Request(path, volume); }

}  // namespace Vantor
