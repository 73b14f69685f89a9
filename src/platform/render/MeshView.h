#pragma once

#include <string>

#include "platform/render/RenderMaterial.h"
#include "platform/scene/Component.h"

namespace brimful {

// A drawn mesh with one shared material. The mesh is a look registered by name with the renderer
// (a plain box unless the game registers others), drawn at the node's transform; the component's
// enabled flag shows or hides it.
class MeshView : public Component {
    BRIMFUL_COMPONENT(MeshView)
public:
    std::string m_Mesh = "box";
    RenderMaterial* m_Material = nullptr;
    int m_SortOrder = 0;

    void Describe(FieldVisitor& v) override {
        v.Visit("m_Mesh", m_Mesh);
        v.Visit("m_Material", m_Material);
        v.Visit("m_SortOrder", m_SortOrder);
    }
    RenderMaterial* Material() const { return m_Material; }
    void SetMaterial(RenderMaterial* material) { m_Material = material; }
};

} // namespace brimful
