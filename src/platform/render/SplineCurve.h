#pragma once

#include <array>

#include "platform/Vec.h"
#include "platform/render/RenderMaterial.h"
#include "platform/scene/Component.h"

namespace brimful {

// A curve through control points in world coordinates. A drawn line uses exactly two.
class SplineCurve : public Component {
    BRIMFUL_COMPONENT(SplineCurve)
public:
    struct ControlPoint {
        Vec3 position;
        Vec3 tangentIn; // defaults of a point made from a position alone: no tangents
        Vec3 tangentOut;
        ControlPoint() = default;
        explicit ControlPoint(Vec3 p) : position(p) {}
    };
    static constexpr int kPointCount = 2;

    int ControlPointCount() const { return kPointCount; }
    const ControlPoint& GetControlPoint(int index) const { return m_Points[static_cast<std::size_t>(index)]; }
    Vec3 GetControlPointWorld(int index) const { return GetControlPoint(index).position; }
    void SetControlPointWorld(int index, Vec3 position) {
        m_Points[static_cast<std::size_t>(index)].position = position;
        ++m_Version;
    }
    void SetControlPointsWorld(const std::array<ControlPoint, kPointCount>& points) {
        m_Points = points;
        ++m_Version;
    }
    // Rebuilds the curve and every output built from it now.
    void Rebuild(bool forceUpdateAll) {
        ++m_Version;
        if (forceUpdateAll) ++m_ForcedRebuilds;
    }
    // Point at t in [0, 1] along the curve (straight between the two points).
    Vec3 Evaluate(float t) const {
        const Vec3 a = m_Points[0].position, b = m_Points[1].position;
        return a + (b - a) * t;
    }
    unsigned Version() const { return m_Version; }
    int ForcedRebuilds() const { return m_ForcedRebuilds; }

private:
    std::array<ControlPoint, kPointCount> m_Points{};
    unsigned m_Version = 0;
    int m_ForcedRebuilds = 0;
};

// The mesh output of a curve: a band of the configured width along it, with rounded ends.
class SplineMesh : public Component {
    BRIMFUL_COMPONENT(SplineMesh)
public:
    SplineCurve* m_Curve = nullptr;
    float m_Width = 0.15f;
    RenderMaterial* m_Material = nullptr;

    void Describe(FieldVisitor& v) override {
        v.Ref("m_Curve", m_Curve);
        v.Visit("m_Width", m_Width);
        v.Visit("m_Material", m_Material);
    }
};

} // namespace brimful
