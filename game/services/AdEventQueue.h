// Ad events on their way from the ad client's thread to the main thread. The client's handler
// pushes; the ad manager takes them all at one fixed point of the frame, in arrival order.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/AdClient.h"

namespace bt::game {

struct AdEvent {
    AdFormat format = AdFormat::Banner;
    std::string name;  // "onAdLoaded", ...
    std::string message;
};

class AdEventQueue {
public:
    void Push(AdEvent event);        // any thread
    std::vector<AdEvent> TakeAll();  // oldest first
    size_t Size() const;

private:
    mutable std::mutex mutex_;
    std::vector<AdEvent> events_;
};

}  // namespace bt::game
