/*
 * Forwards a component's lifecycle changes, routines and delayed calls to the scene that owns its
 * node. The scene, engine and clock are all reached through m_Node, so the component must be
 * attached to a node before these calls are made. InvokeLater turns a name into a delegate by
 * running the component's own Describe with a visitor that keeps only the matching operation.
 */
#include "platform/scene/Component.h"

#include <cstdio>

#include "platform/Engine.h"
#include "platform/scene/Scene.h"

namespace brimful {

Scene& Component::GetScene() const {
    return m_Node->GetScene();
}
Engine& Component::GetEngine() const {
    return GetScene().GetEngine();
}
const GameTime& Component::Time() const {
    return GetEngine().Time();
}

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && !m_Destroyed && m_Node->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    // Setting the current value again returns here, so it never repeats an enabled or disabled
    // call.
    if (enabled == m_Enabled || m_Destroyed) return;
    m_Enabled = enabled;
    Scene& scene = GetScene();
    // Before the scene starts, or under an inactive parent, only the flag changes and no lifecycle
    // call runs here.
    if (!scene.IsStarted() || !m_Node->ActiveInHierarchy()) return;
    if (enabled) {
        scene.RunCreated(*this);
        // The created call may itself disable or destroy the component, so both flags are read
        // again.
        if (m_Enabled && !m_Destroyed) scene.RunEnabled(*this);
    } else {
        scene.RunDisabled(*this);
    }
}

void Component::Destroy() {
    if (m_Destroyed) return;
    GetScene().DestroyComponent(*this);
}

void Component::StartRoutine(RoutineRunner::Body body) {
    // Deactivation ends routines, so none starts on an inactive node; one whose first step
    // deactivated the node ends with the others.
    if (m_Destroyed || !m_Node->ActiveInHierarchy()) return;
    GetScene().Routines().Start(this, body, Time());
    if (m_Destroyed || !m_Node->ActiveInHierarchy()) GetScene().Routines().StopAll(this);
}

void Component::StopAllRoutines() {
    GetScene().Routines().StopRoutines(this);
}

namespace {
// A misspelt operation name in code: the error line names it, and a debug build stops there.
void ReportUnknownOperation(std::string_view type, std::string_view operation) {
    std::fprintf(stderr, "error: %.*s has no operation \"%.*s\"\n", static_cast<int>(type.size()),
                 type.data(), static_cast<int>(operation.size()), operation.data());
    BRIMFUL_EXPECT(false, "InvokeLater names an operation the component describes");
}

class OperationFinder : public FieldVisitor {
public:
    explicit OperationFinder(std::string_view name) : m_Name(name) {}
    bool VisitsFields() const override { return false; }
    void Operation(std::string_view name, Delegate<void()> call) override {
        // The first match wins; a later operation described under the same name is ignored.
        if (name == m_Name && !m_Found) m_Found = call;
    }
    Delegate<void()> Found() const { return m_Found; }

private:
    std::string_view m_Name;
    Delegate<void()> m_Found;
};
} // namespace

Delegate<void()> Component::FindOperation(std::string_view operation) {
    OperationFinder finder(operation);
    Describe(finder);
    return finder.Found();
}

void Component::InvokeLater(std::string_view operation, float gameSeconds) {
    if (m_Destroyed) return; // the call would outlive the component
    // The name is resolved now, not when the delay ends, so an unknown one is reported at the call
    // and schedules nothing.
    const Delegate<void()> call = FindOperation(operation);
    if (!call) {
        ReportUnknownOperation(TypeName(), operation);
        return;
    }
    GetScene().Routines().CallLater(this, call, gameSeconds, Time());
}

} // namespace brimful
