/*
 * Loads a scene behind a progress bar. StartLoading shows the panel, starts the load and hands
 * over to a routine that polls the operation once a frame, moves the bar and permits activation at
 * full progress.
 */
#include "screens/LoadingManager.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/loading/SceneLoader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiImage.h"

namespace brimful {

void LoadingManager::Describe(FieldVisitor& v) {
    v.Ref("slider", slider);
    v.Visit("loadingPanel", loadingPanel);
}

float LoadingManager::BarValue(float progress) {
    // Progress is rescaled so that kFullProgress fills the bar: 0.45 / 0.9 gives 0.5, and a
    // progress of 1 is clamped to 1.
    return std::clamp(progress / kFullProgress, 0.0f, 1.0f);
}

void LoadingManager::StartLoading(int indexSceneToLoad) {
    loadingPanel->SetActive(true);
    // Must be set before the routine starts, since the routine reads it without a null check.
    asyncOperation = &GetEngine().Scenes().LoadSceneAsync(indexSceneToLoad);
    StartRoutine(RoutineRunner::Body::Bind(this, &LoadingManager::AsynchronousLoad));
}

Wait LoadingManager::AsynchronousLoad(int& step) {
    if (step++ == 0) return Wait::Frames(1);
    if (asyncOperation->IsDone()) return Wait::Done();
    slider->SetValue(BarValue(asyncOperation->Progress()));
    // The permission is only ever granted here, never withdrawn.
    if (asyncOperation->Progress() == kFullProgress) asyncOperation->SetAllowSceneActivation(true);
    return Wait::Frames(1);
}

} // namespace brimful
