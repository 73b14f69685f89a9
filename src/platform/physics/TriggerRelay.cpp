/*
 * Passes trigger contacts on to an active target node, refusing its own node, where dispatching
 * would call the relay again without end.
 */
#include "platform/physics/TriggerRelay.h"

#include "platform/scene/Scene.h"

namespace brimful {

void TriggerRelay::Describe(FieldVisitor& v) {
    v.Visit("m_Target", m_Target);
}

void TriggerRelay::OnTriggerBegan(Shape2D& other) {
    if (m_Target && m_Target != &Node() && m_Target->ActiveInHierarchy())
        GetScene().DispatchTriggerBegan(*m_Target, other);
}

} // namespace brimful
