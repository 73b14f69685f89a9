#include "core/EventsManager.h"

#include "platform/Engine.h"
#include "platform/store/SettingsStore.h"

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

void EventsManager::OnLevelWon(int score, int stars) {
    // Every handler of the win writes inside the group and reads what the earlier ones wrote; the
    // group commits after the last, so a game killed meanwhile keeps the record from before the win.
    SettingsStore::Group win(GetEngine().Store());
    m_LevelWon.Raise(score, stars);
}

EventsManager::~EventsManager() {
    // A destroyed bus counts as absent; never leave a dangling registration.
    if (Instance == this) Instance = nullptr;
}

} // namespace brimful
