#pragma once

#include "platform/scene/Component.h"

namespace brimful {

// The number a level's bests are saved under ("LevelBestStars<slot>"), kept when the level moves to
// another place in the campaign, so a save written before the move still finds them. A level
// without one saves under its own number; no two levels share a slot (checked when the scene loads).
class LevelSaveSlot : public Component {
    BRIMFUL_COMPONENT(LevelSaveSlot)
public:
    int m_Slot = 1;

    void Describe(FieldVisitor& v) override { v.Field("m_Slot", m_Slot).AtLeast(1); }
};

} // namespace brimful
