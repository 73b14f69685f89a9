#pragma once

#include "platform/scene/Component.h"

namespace brimful {

// Hands the trigger contacts of the shapes on its node to the components of another node, so a
// piece can keep its trigger area among parts it switches off while the piece itself stays active.
class TriggerRelay : public Component {
    BRIMFUL_COMPONENT(TriggerRelay)
public:
    SceneNode* m_Target = nullptr;

    void Describe(FieldVisitor& v) override;

protected:
    void OnTriggerBegan(Shape2D& other) override;
};

} // namespace brimful
