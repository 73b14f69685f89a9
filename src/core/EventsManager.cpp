#include "core/EventsManager.h"

namespace brimful {

EventsManager* EventsManager::Instance = nullptr;

void EventsManager::OnCreated() {
    // A removed bus that the end of the frame has not released yet counts as absent.
    if (Instance != nullptr && Instance != this && !Instance->IsDestroyed()) {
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
