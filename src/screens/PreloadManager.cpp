#include "screens/PreloadManager.h"

#include "core/PlayerProgression.h"
#include "platform/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/AnalyticsService.h"
#include "platform/tween/TweenRunner.h"
#include "screens/LoadingManager.h"

namespace brimful {

void PreloadManager::OnFirstActivated() {
    if (AnalyticsService* analytics = GetEngine().Analytics()) analytics->Initialize();
    // The tweening library starts with its defaults when first asked for.
    GetScene().Get<TweenRunner>();
    PlayerProgression& progression = *PlayerProgression::Instance;
    if (progression.IsThisFirstPlay()) progression.CreateInitialValues();
    m_LoadingManager->StartLoading(kGameSceneIndex);
}

} // namespace brimful
