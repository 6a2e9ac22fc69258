// The hand-over is a locked list: events are rare, so a lock costs nothing worth avoiding.
#include "game/services/AdEventQueue.h"

#include <utility>

namespace bt::game {

void AdEventQueue::Push(AdEvent event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

std::vector<AdEvent> AdEventQueue::TakeAll() {
    std::lock_guard lock(mutex_);
    return std::exchange(events_, {});
}

size_t AdEventQueue::Size() const {
    std::lock_guard lock(mutex_);
    return events_.size();
}

}  // namespace bt::game
