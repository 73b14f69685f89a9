#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class SceneLoadOperation;
class SliderControl;

// Shows the loading panel, loads a scene in the background and fills a progress bar until the
// loaded scene replaces this one.
class LoadingManager : public Component {
    BRIMFUL_COMPONENT(LoadingManager)
public:
    // The load's progress at which the scene is built and the bar shows full.
    static constexpr float kFullProgress = 0.9f;

    SliderControl* slider = nullptr;
    SceneNode* loadingPanel = nullptr;

    void Describe(FieldVisitor& v) override;
    void StartLoading(int indexSceneToLoad);
    SceneLoadOperation* Operation() const { return asyncOperation; }
    // The bar's value for a load's progress: full at 0.9, never outside 0 to 1.
    static float BarValue(float progress);

private:
    Wait AsynchronousLoad(int& step);

    SceneLoadOperation* asyncOperation = nullptr;
};

} // namespace brimful
