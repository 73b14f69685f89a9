#include "core/EventsManager.h"

#include "platform/Engine.h"
#include "platform/store/SettingsStore.h"

namespace brimful {

constinit SingleInstance<EventsManager> EventsManager::Instance;

void EventsManager::OnCreated() {
    Instance.Register(*this);
}

void EventsManager::OnLevelWon(int score, int stars) {
    // Every handler of the win writes inside the group and reads what the earlier ones wrote; the
    // group commits after the last, so a game killed meanwhile keeps the record from before the win.
    SettingsStore::Group win(&GetEngine().Store());
    m_LevelWon.Raise(score, stars);
}

EventsManager::~EventsManager() {
    Instance.Unregister(*this);
}

} // namespace brimful
