#include "screens/PreloadManager.h"

#include "core/PlayerProgression.h"
#include "platform/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/AnalyticsService.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenRunner.h"
#include "screens/LoadingManager.h"

namespace brimful {

void PreloadManager::OnFirstActivated() {
    GetEngine().Analytics().Initialize();
    // The tweening library starts with its defaults when first asked for.
    GetScene().Get<TweenRunner>();
    PlayerProgression& progression = *PlayerProgression::Instance;
    {
        // The marker and the first-run values land together: a first run cut short leaves neither.
        SettingsStore::Group firstRun(&GetEngine().Store());
        if (progression.IsThisFirstPlay())
            progression.CreateInitialValues();
        else
            progression.RestoreMissingValues();
        progression.GetLeaderboardSeed(); // drawn on the first run (or the first since it was added)
    }
    m_LoadingManager->StartLoading(kGameSceneIndex);
}

} // namespace brimful
