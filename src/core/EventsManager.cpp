#include "core/EventsManager.h"

namespace brimful {

EventsManager* EventsManager::Instance = nullptr;

void EventsManager::OnCreated() {
    if (Instance != nullptr && Instance != this) {
        // A bus is already registered: the newcomer removes itself and the first keeps everything.
        Destroy();
        return;
    }
    Instance = this;
}

EventsManager::~EventsManager() {
    // A destroyed bus counts as absent; never leave a dangling registration.
    if (Instance == this) Instance = nullptr;
}

} // namespace brimful
