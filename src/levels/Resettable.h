#pragma once

#include "platform/scene/CallbackList.h"
#include "platform/scene/Component.h"

namespace brimful {

// One configured list of reset callbacks of a level's pieces.
class Resettable : public Component {
    BRIMFUL_COMPONENT(Resettable)
public:
    CallbackList OnReset;

    void Describe(FieldVisitor& v) override { v.Visit("OnReset", OnReset); }
};

} // namespace brimful
