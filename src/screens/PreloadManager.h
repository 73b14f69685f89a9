#pragma once

#include "platform/scene/Component.h"
#include "screens/LoadingManager.h"

namespace brimful {

// The boot scene's start: services, first-run values, then the game scene's load.
class PreloadManager : public Component {
    BRIMFUL_COMPONENT(PreloadManager)
public:
    static constexpr int kGameSceneIndex = 1;

    LoadingManager* m_LoadingManager = nullptr;

    void Describe(FieldVisitor& v) override { v.Ref("m_LoadingManager", m_LoadingManager); }

protected:
    void OnFirstActivated() override;
};

} // namespace brimful
