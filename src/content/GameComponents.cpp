/*
 * Builds the one registry of component types that the game's content can be made from. The first
 * call to GameComponents registers each type by its class, and later calls return the same object.
 * A NodeBuilder or JsonPrefab given this registry keeps a reference to it, not a copy, so it has
 * to outlive them. Adding a component type means including the header that declares it and adding
 * a Register line in the group for its source folder.
 */
#include "content/GameComponents.h"

#include "cannons/AudioPlayer.h"
#include "cannons/Ball.h"
#include "cannons/BallsManager.h"
#include "cannons/BallsTriggerDespawner.h"
#include "cannons/Cannon.h"
#include "cannons/CannonTrajectory.h"
#include "cannons/CannonsShooter.h"
#include "cannons/ChargeRing.h"
#include "cannons/PressToShoot.h"
#include "core/CatchScorer.h"
#include "core/EventsManager.h"
#include "core/GameManager.h"
#include "core/PlayerProgression.h"
#include "core/ScoreManager.h"
#include "input/InputDetector.h"
#include "input/SplineLine.h"
#include "input/SplinesDrawer.h"
#include "levels/Chapters.h"
#include "levels/Level.h"
#include "levels/LevelCompleteChecker.h"
#include "levels/LevelSaveSlot.h"
#include "levels/LevelTransition.h"
#include "levels/LevelsManager.h"
#include "levels/PerformanceComparer.h"
#include "levels/PieceSettleIn.h"
#include "levels/Resettable.h"
#include "pieces/BallDestroyer.h"
#include "pieces/BouncePad.h"
#include "pieces/BreakableWall.h"
#include "pieces/Cup.h"
#include "pieces/Fan.h"
#include "pieces/HitFeedback.h"
#include "pieces/MovingMultiplier.h"
#include "pieces/MovingSaw.h"
#include "pieces/Multiplier.h"
#include "pieces/OneWayGate.h"
#include "pieces/PieceRail.h"
#include "pieces/Portal.h"
#include "pieces/RagdollController.h"
#include "pieces/RandomColorChanger.h"
#include "pieces/Saw.h"
#include "platform/anim/StateAnimator.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/Body3D.h"
#include "platform/physics/Shape2D.h"
#include "platform/physics/TriggerRelay.h"
#include "platform/render/MeshView.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/PolylineView.h"
#include "platform/render/SplineCurve.h"
#include "platform/render/SpriteView.h"
#include "platform/ui/ListLayout.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UprightNotice.h"
#include "screens/AudioManager.h"
#include "screens/AudioUIManager.h"
#include "screens/BannerPop.h"
#include "screens/ConfettiRain.h"
#include "screens/DrawLineTutorial.h"
#include "screens/EndingUI.h"
#include "screens/GameStateChangerUI.h"
#include "screens/HapticsManager.h"
#include "screens/HintUI.h"
#include "screens/Leaderboard.h"
#include "screens/LeaderboardPanelUI.h"
#include "screens/LeaderboardRank.h"
#include "screens/LevelMapUI.h"
#include "screens/LevelNumberUI.h"
#include "screens/LevelTile.h"
#include "screens/LoadingManager.h"
#include "screens/LostUIPanel.h"
#include "screens/MusicManager.h"
#include "screens/ParUI.h"
#include "screens/PauseUIPanel.h"
#include "screens/PieceIntroUI.h"
#include "screens/PreloadManager.h"
#include "screens/ReducedMotionManager.h"
#include "screens/SaveNoticeUI.h"
#include "screens/ScoreUIPanel.h"
#include "screens/SettingsUIPanel.h"
#include "screens/ShareCodeUI.h"
#include "screens/ShareRecorder.h"
#include "screens/ShootingTutorial.h"
#include "screens/ShopItem.h"
#include "screens/ShopTab.h"
#include "screens/ShopUI.h"
#include "screens/SkipOfferUI.h"
#include "screens/StartGameUIPanel.h"
#include "screens/TitleUI.h"
#include "screens/TutorialCanvasUI.h"
#include "screens/WalletUIPanel.h"
#include "screens/WinUIPanel.h"

namespace brimful {

const ComponentRegistry& GameComponents() {
    // The lambda is called on the spot to fill the registry before it becomes const. As a
    // function-local static it is initialized once, on first use, even if several threads arrive
    // together, and its address stays the same until the program ends.
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        r.Register<AudioPlayer>();
        r.Register<Ball>();
        r.Register<BallsManager>();
        r.Register<BallsTriggerDespawner>();
        r.Register<Cannon>();
        r.Register<CannonTrajectory>();
        // CannonsShooter and PressToShoot never call each other: one describes ShootCannons as an
        // operation, the other describes m_OnPress as a configured callback list. ChargeRing does
        // hold a configured pointer to a PressToShoot.
        r.Register<CannonsShooter>();
        r.Register<PressToShoot>();
        r.Register<ChargeRing>();
        // CannonsShooter and PressToShoot dereference EventsManager::Instance as they are enabled,
        // so a scene using either needs an EventsManager in place by then.
        r.Register<EventsManager>();
        r.Register<GameManager>();
        r.Register<PlayerProgression>();
        r.Register<ScoreManager>();
        r.Register<CatchScorer>();
        r.Register<InputDetector>();
        r.Register<SplineLine>();
        r.Register<SplinesDrawer>();
        // GameContentRules checks several of the types in this group against each other: a Level
        // needs cups and cannons, and Chapters has to end at the last level of the LevelsManager.
        // Content that adds a level therefore usually has to extend the chapters too.
        r.Register<Level>();
        r.Register<LevelCompleteChecker>();
        r.Register<LevelsManager>();
        r.Register<Chapters>();
        r.Register<LevelSaveSlot>();
        r.Register<PerformanceComparer>();
        r.Register<Resettable>();
        r.Register<LevelTransition>();
        r.Register<PieceSettleIn>();
        // Registering a piece does not bring it under the HUD band check. PieceExtents::Of names
        // the types it measures one by one, such as Multiplier, Fan and Portal, so a new kind of
        // piece that must stay clear of the bands has to be added there as well.
        r.Register<BallDestroyer>();
        r.Register<BreakableWall>();
        r.Register<Cup>();
        r.Register<MovingMultiplier>();
        r.Register<MovingSaw>();
        r.Register<PieceRail>();
        r.Register<Multiplier>();
        r.Register<RagdollController>();
        r.Register<RandomColorChanger>();
        r.Register<Saw>();
        r.Register<HitFeedback>();
        r.Register<BouncePad>();
        r.Register<OneWayGate>();
        r.Register<Portal>();
        r.Register<Fan>();
        r.Register<StateAnimator>();
        r.Register<SoundSource>();
        r.Register<Body2D>();
        r.Register<Body3D>();
        r.Register<Shape2D>();
        r.Register<TriggerRelay>();
        r.Register<MeshView>();
        r.Register<ParticleEffect>();
        // HighlightFx, SplineMesh, SliderControl and OpacityGroup have no header of their own name
        // in the include list; they arrive through the other headers. Check for this before
        // removing an include that looks unneeded.
        r.Register<HighlightFx>();
        r.Register<PolylineView>();
        r.Register<SplineCurve>();
        r.Register<SplineMesh>();
        r.Register<SpriteView>();
        r.Register<ListLayout>();
        r.Register<TextLabel>();
        r.Register<UiButton>();
        r.Register<UiElement>();
        r.Register<UprightNotice>();
        r.Register<UiImage>();
        r.Register<SliderControl>();
        r.Register<OpacityGroup>();
        r.Register<AudioManager>();
        r.Register<MusicManager>();
        r.Register<ReducedMotionManager>();
        r.Register<AudioUIManager>();
        // The hint texts under DrawLineTutorial, ShootingTutorial and TutorialCanvasUI are
        // compared with GameContentRules::kInstructionWordings, so a new phrase has to be added
        // there before content uses it.
        r.Register<DrawLineTutorial>();
        r.Register<GameStateChangerUI>();
        r.Register<HapticsManager>();
        r.Register<Leaderboard>();
        r.Register<LeaderboardPanelUI>();
        r.Register<LeaderboardRank>();
        r.Register<LoadingManager>();
        r.Register<LostUIPanel>();
        r.Register<PreloadManager>();
        r.Register<SaveNoticeUI>();
        r.Register<PauseUIPanel>();
        r.Register<LevelMapUI>();
        r.Register<LevelTile>();
        r.Register<LevelNumberUI>();
        r.Register<EndingUI>();
        r.Register<ConfettiRain>();
        r.Register<BannerPop>();
        r.Register<TitleUI>();
        // Each ShopItem carries a style id that must be unique among the items of its ShopUI.
        r.Register<ShopItem>();
        r.Register<ShopTab>();
        r.Register<ShopUI>();
        r.Register<ScoreUIPanel>();
        r.Register<SettingsUIPanel>();
        r.Register<ShootingTutorial>();
        r.Register<StartGameUIPanel>();
        r.Register<TutorialCanvasUI>();
        r.Register<PieceIntroUI>();
        r.Register<WalletUIPanel>();
        r.Register<WinUIPanel>();
        r.Register<HintUI>();
        r.Register<ParUI>();
        r.Register<SkipOfferUI>();
        r.Register<ShareRecorder>();
        r.Register<ShareCodeUI>();
        return r;
    }();
    return registry;
}

} // namespace brimful
