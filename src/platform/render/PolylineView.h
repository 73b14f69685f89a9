/*
 * Holds the points, widths and material of a line. The points are not described as fields, so code
 * supplies them: SetPositionCount sizes the list first, then SetPosition fills it.
 */
#pragma once

#include <vector>

#include "platform/Vec.h"
#include "platform/render/RenderMaterial.h"
#include "platform/scene/Component.h"

namespace brimful {

// A line through a list of world points, drawn with a shared (textured) material.
class PolylineView : public Component {
    BRIMFUL_COMPONENT(PolylineView)
public:
    float m_StartWidth = 0.1f;
    float m_EndWidth = 0.1f;
    RenderMaterial* m_Material = nullptr;

    PolylineView() { m_Points.reserve(32); }
    void Describe(FieldVisitor& v) override {
        v.Visit("m_StartWidth", m_StartWidth);
        v.Visit("m_EndWidth", m_EndWidth);
        v.Visit("m_Material", m_Material);
    }
    float StartWidth() const { return m_StartWidth; }
    RenderMaterial* Material() const { return m_Material; }
    int PositionCount() const { return static_cast<int>(m_Points.size()); }
    // A negative count becomes 0. Growing from 2 to 4 keeps points 0 and 1 and appends two default
    // points; shrinking drops the tail.
    void SetPositionCount(int count) { m_Points.resize(count < 0 ? 0 : static_cast<std::size_t>(count)); }
    void SetPosition(int index, Vec3 p) {
        if (index >= 0 && index < PositionCount()) m_Points[static_cast<std::size_t>(index)] = p;
    }
    // Does no range check, unlike SetPosition: index must lie in 0 to PositionCount() - 1.
    Vec3 GetPosition(int index) const { return m_Points[static_cast<std::size_t>(index)]; }
    const std::vector<Vec3>& Points() const { return m_Points; }

private:
    std::vector<Vec3> m_Points;
};

} // namespace brimful
