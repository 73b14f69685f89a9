#pragma once

#include "platform/Vec.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

// How a node is drawn apart from where it is: the renderer moves it by an offset (world units),
// scales it about its own origin and fades it, together with its children. Physics and game logic
// see only the node's own transform, so an entrance animation never moves a body.
class DisplayPose : public Component {
    BRIMFUL_COMPONENT(DisplayPose)
public:
    Vec3 m_Offset;
    float m_Scale = 1;
    float m_Alpha = 1;

    void Describe(FieldVisitor& v) override {
        v.Visit("m_Offset", m_Offset);
        v.Visit("m_Scale", m_Scale);
        v.Visit("m_Alpha", m_Alpha);
    }

    void Set(Vec3 offset, float scale, float alpha) {
        m_Offset = offset;
        m_Scale = scale;
        m_Alpha = alpha;
    }
    // Drawn exactly where the node is.
    void Clear() { Set({}, 1, 1); }
    bool IsClear() const { return m_Offset == Vec3{} && m_Scale == 1 && m_Alpha == 1; }

    // The component on `node`, added the first time it is asked for.
    static DisplayPose& On(SceneNode& node) {
        if (DisplayPose* pose = node.GetComponent<DisplayPose>()) return *pose;
        return node.AddComponent<DisplayPose>();
    }
};

} // namespace brimful
