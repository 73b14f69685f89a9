/*
 * Switches one level's objects and completion checker on and off, resets the objects, and
 * announces when all the level's cups are complete. EnableLevel and DisableLevel keep
 * m_IsSwitchedOn in step with those switches, and OnCupCompleted relies on it to ignore cup events
 * while the level is off.
 */
#include "levels/Level.h"

#include "cannons/Cannon.h"
#include "core/EventsManager.h"
#include "levels/LevelCompleteChecker.h"
#include "levels/Resettable.h"
#include "pieces/Cup.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

void Level::Describe(FieldVisitor& v) {
    v.Ref("m_LevelCompleteChecker", m_LevelCompleteChecker);
    v.Visit("m_LevelObjectsParent", m_LevelObjectsParent);
    v.Refs("m_Cannons", m_Cannons);
    v.Refs("m_Cups", m_Cups);
    v.Refs("m_Resettables", m_Resettables);
    v.Field("m_RecordScore", m_RecordScore).AtLeast(0);
    v.Operation("EnableLevel", Delegate<void()>::Bind(this, &Level::EnableLevel));
    v.Operation("DisableLevel", Delegate<void()>::Bind(this, &Level::DisableLevel));
    v.Operation("RestartLevel", Delegate<void()>::Bind(this, &Level::RestartLevel));
}

void Level::OnCreated() {
    // Every level starts hidden and inert until the levels manager switches one on.
    if (m_LevelObjectsParent) m_LevelObjectsParent->SetActive(false);
    if (m_LevelCompleteChecker) m_LevelCompleteChecker->SetEnabled(false);
}

void Level::OnEnabled() {
    Listen(EventsManager::Instance->CupCompleted(), &Level::OnCupCompleted);
}

void Level::EnableLevel() {
    m_IsSwitchedOn = true;
    if (m_LevelObjectsParent) m_LevelObjectsParent->SetActive(true);
    if (m_LevelCompleteChecker) m_LevelCompleteChecker->SetEnabled(true);
    // The reset comes after activation, so its handlers run with the level's objects already
    // switched on.
    ResetObjects();
}

void Level::DisableLevel() {
    m_IsSwitchedOn = false;
    if (m_LevelCompleteChecker) m_LevelCompleteChecker->SetEnabled(false);
    if (m_LevelObjectsParent) m_LevelObjectsParent->SetActive(false);
}

// Runs the resets alone; the level's on or off state is not touched here.
void Level::RestartLevel() {
    ResetObjects();
}

void Level::ResetObjects() {
    for (Resettable* r : m_Resettables)
        if (r) r->OnReset.Invoke();
}

void Level::OnCupCompleted() {
    // Every level hears every cup; a level won earlier still has its own cups complete.
    if (!m_IsSwitchedOn) return;
    // The event does not say which cup was filled, so all are asked again: with two cups, the
    // first completion stops at the second cup and the next one gets through. A cup must already
    // report itself complete when the event arrives, or the last one would end the loop here.
    for (const Cup* cup : m_Cups)
        if (!cup->IsCompleted()) return;
    EventsManager::Instance->OnAllCupsCompleted();
}

} // namespace brimful
