/*
 * Answers questions about the running game from two sources: the current scene, searched again on
 * each query, and a small memory of events the scene has sent. AfterFrame drives the memory: it
 * logs the first touch and, when the scene changes, finds the levels manager and subscribes to the
 * event bus, whose handlers then note outcomes and count level set-ups. Positions leave as page
 * pixels: a camera or canvas gives screen pixels, and the input object converts them.
 * CurrentLevel, BallsInCannons and SaveNoticeShown depend on pointers that only AfterFrame
 * refreshes.
 */
#include "app/web/BrowserProbe.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "app/common/GameRuntime.h"
#include "cannons/Ball.h"
#include "cannons/BallsManager.h"
#include "cannons/Cannon.h"
#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "platform/gl/FrameBuilder.h"
#include "platform/gl/GlyphAtlas.h"
#include "platform/input/TouchSource.h"
#include "platform/physics/Body2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/web/WebTouchInput.h"
#include "screens/SaveNoticeUI.h"

namespace brimful {

namespace {
constexpr const char* kCurrentLevelKey = "CurrentLevel";
// Where measuring balls appear: the playfield's upper part, under the top bar.
constexpr float kSpawnHalfWidth = 4.0f;
constexpr float kSpawnLow = 1.0f, kSpawnHigh = 5.5f;
constexpr float kSpawnSpeed = 3.0f;
} // namespace

void BrowserProbe::AfterFrame() {
    // Comes before the scene check, because the early return below would otherwise drop touches on
    // each frame whose scene is unchanged.
    RecordTouch();
    Scene* scene = m_Runtime.GetEngine().CurrentScene();
    if (scene == m_Scene) return;
    m_Scene = scene;
    m_Levels = scene != nullptr ? scene->FindComponent<LevelsManager>() : nullptr;
    if (scene != nullptr && EventsManager::Instance != nullptr) Attach();
}

void BrowserProbe::Attach() {
    // A level may have been set up while the scene started, before this could listen.
    m_PlayingLevel = StoredLevel();
    // Released when the probe attaches to a new scene or goes away; one whose bus went first is skipped.
    EventsManager& bus = *EventsManager::Instance;
    // Old bindings go before new ones are added, so one level change raises the counter by one.
    m_BusSubscriptions.Release();
    m_BusSubscriptions.Add(bus.LevelWon(), Delegate<void(int, int)>::Bind(this, &BrowserProbe::OnLevelWon));
    m_BusSubscriptions.Add(bus.LevelLost(), Delegate<void()>::Bind(this, &BrowserProbe::OnLevelLost));
    m_BusSubscriptions.Add(bus.LevelChange(),
                           Delegate<void(Level&)>::Bind(this, &BrowserProbe::OnLevelChange));
    m_BusSubscriptions.Add(bus.LevelRestart(), Delegate<void()>::Bind(this, &BrowserProbe::OnLevelRestart));
}

void BrowserProbe::OnLevelWon(int score, int stars) {
    m_Outcome = Outcome::Won;
    m_Score = score;
    m_Stars = stars;
    // Taken from the remembered number, not the store, which a win has already moved on: after
    // winning level 4 the store may say 5 while m_PlayingLevel is still 4.
    m_OutcomeLevel = m_PlayingLevel;
}

void BrowserProbe::OnLevelLost() {
    m_Outcome = Outcome::Lost;
    // Cleared so that a loss does not keep the score and stars of an earlier win.
    m_Score = 0;
    m_Stars = 0;
    m_OutcomeLevel = m_PlayingLevel;
}

void BrowserProbe::OnLevelChange(Level&) {
    // The stored number is read only here and in Attach; a restart just raises its own counter,
    // since the level stays the same.
    m_PlayingLevel = StoredLevel();
    ++m_LevelChanges;
}

bool BrowserProbe::SaveNoticeShown() const {
    const SaveNoticeUI* notice = m_Scene != nullptr ? m_Scene->FindComponent<SaveNoticeUI>() : nullptr;
    return notice != nullptr && notice->HasTold();
}

// The level number as the game reads it (a damaged one reads as 1).
int BrowserProbe::StoredLevel() const {
    // Before the progression object exists, the number comes straight from the store.
    if (PlayerProgression::Instance != nullptr) return PlayerProgression::Instance->GetCurrentLevel();
    return m_Runtime.GetEngine().Store().GetInt(kCurrentLevelKey);
}

int BrowserProbe::CurrentLevel() const {
    if (m_Levels == nullptr || m_Levels->CurrentLevel() == nullptr) return 0;
    return m_PlayingLevel;
}

Vec2 BrowserProbe::WorldToPage(Vec2 world) const {
    Scene* scene = m_Runtime.GetEngine().CurrentScene();
    if (scene == nullptr) return {};
    // The point is taken on the plane z = 0. The camera gives screen pixels, which the input then
    // turns into page pixels.
    const Vec3 screen = scene->Get<Camera>().WorldToScreen({world.x, world.y, 0});
    return m_Input->ToClient({screen.x, screen.y});
}

namespace {
std::string PathOf(const SceneNode& node) {
    std::string path = node.Name();
    // Builds the path from the leaf upwards: C inside B inside A gives "A/B/C", with no leading
    // slash, unlike the paths of InterfaceAt.
    for (const SceneNode* n = node.Parent(); n != nullptr; n = n->Parent()) path = n->Name() + "/" + path;
    return path;
}
// Shown: active, and under no opacity group faded out entirely.
bool Shown(const UiElement& element) {
    if (!element.IsActiveAndEnabled()) return false;
    // The walk starts at the element's own node. Disabled groups are ignored, and each alpha is
    // tested alone, so a group at 0.01 still counts as shown.
    for (const SceneNode* n = &element.Node(); n != nullptr; n = n->Parent()) {
        const auto* group = n->GetComponent<OpacityGroup>();
        if (group != nullptr && group->Enabled() && group->Alpha() <= 0) return false;
    }
    return true;
}
} // namespace

std::string BrowserProbe::InterfaceSizes(const GlyphAtlas& atlas) const {
    Scene* scene = m_Runtime.GetEngine().CurrentScene();
    if (scene == nullptr) return {};
    const UiCanvas& canvas = scene->Get<UiCanvas>();
    // Page corners of a rectangle of screen pixels, as a CSS size.
    const auto cssSize = [&](Vec2 min, Vec2 size) {
        const Vec2 a = m_Input->ToClient(min), b = m_Input->ToClient(min + size);
        return Vec2{std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    };
    std::string out;
    // Holds only the kind and the numbers; the path is appended to the string separately, so a
    // long one is not cut off.
    char line[64];
    std::vector<UiButton*> buttons;
    scene->FindComponents(buttons);
    for (const UiButton* button : buttons) {
        if (button->m_OnClick.Empty() || !button->m_RaycastTarget || !Shown(*button)) continue;
        Vec2 min, size;
        canvas.ScreenRect(*button, min, size);
        const Vec2 css = cssSize(min, size);
        std::snprintf(line, sizeof line, "button %.1f %.1f ", css.x, css.y);
        out += line + PathOf(button->Node()) + "\n";
    }
    std::vector<TextLabel*> labels;
    scene->FindComponents(labels);
    for (const TextLabel* label : labels) {
        const auto* element = label->Node().GetComponent<UiElement>();
        if (label->m_WorldSpace || label->Text().empty() || element == nullptr || !Shown(*element)) continue;
        Vec2 min, size;
        canvas.ScreenRect(*element, min, size);
        const Vec2 box = cssSize(min, size);
        // Page pixels per screen pixel, from the width alone: a box 200 wide that measures 100 on
        // the page gives 0.5. A box without width gives 0 instead of a division by zero.
        const float cssPerPixel = size.x > 0 ? box.x / size.x : 0;
        const float font =
            label->m_FontSize * canvas.ScaleFactor() * label->Node().WorldScale().x * cssPerPixel;
        std::snprintf(line, sizeof line, "text %.1f ",
                      FrameBuilder::FittedFontPixels(atlas, label->Text(), font, box));
        out += line + PathOf(label->Node()) + "\n";
    }
    return out;
}

bool BrowserProbe::ButtonPosition(std::string_view operation, Vec2& page) const {
    Scene* scene = m_Runtime.GetEngine().CurrentScene();
    if (scene == nullptr) return false;
    std::vector<UiButton*> buttons;
    scene->FindComponents(buttons);
    for (const UiButton* button : buttons) {
        if (!button->IsActiveAndEnabled()) continue;
        for (const auto& entry : button->m_OnClick.Entries()) {
            if (entry.operation != operation) continue;
            Vec2 min, size;
            scene->Get<UiCanvas>().ScreenRect(*button, min, size);
            // The first match wins, and page is written only here, so the caller's value stays
            // untouched when the answer is false.
            page = m_Input->ToClient({min.x + size.x * 0.5f, min.y + size.y * 0.5f});
            return true;
        }
    }
    return false;
}

void BrowserProbe::RecordTouch() {
    const TouchSource& touches = m_Runtime.GetEngine().Touches();
    Scene* scene = m_Runtime.GetEngine().CurrentScene();
    if (touches.TouchCount() == 0 || scene == nullptr) return;
    const Touch& touch = touches.GetTouch(0);
    // Other phases are skipped, so a long drag cannot push beginnings and ends out of the ring.
    if (touch.phase != TouchPhase::Began && touch.phase != TouchPhase::Ended &&
        touch.phase != TouchPhase::Cancelled)
        return;
    const Vec3 world = scene->Get<Camera>().ScreenToWorld({touch.position.x, touch.position.y, 0});
    // The count picks the slot: with 32 slots, the 33rd record finds a count of 32 and overwrites
    // slot 0, the oldest.
    m_Touches[static_cast<std::size_t>(m_TouchCount % kTouchRecords)] = {static_cast<int>(touch.phase),
                                                                         {world.x, world.y}};
    ++m_TouchCount;
}

const BrowserProbe::TouchRecord& BrowserProbe::GetTouchRecord(int index) const {
    // After 40 touches the oldest kept is number 8, so index 0 reads slot 8 and index 31 reads
    // slot 7. The index must lie between 0 and TouchRecordCount() - 1; it is not checked here.
    const int first = m_TouchCount - TouchRecordCount();
    return m_Touches[static_cast<std::size_t>((first + index) % kTouchRecords)];
}

std::string BrowserProbe::InterfaceAt(Vec2 page) const {
    Scene* scene = m_Runtime.GetEngine().CurrentScene();
    if (scene == nullptr) return {};
    std::vector<UiElement*> hits;
    scene->Get<UiCanvas>().Raycast(m_Input->ToPlayfield(page), hits);
    std::string paths;
    for (const UiElement* element : hits) {
        std::string path;
        for (const SceneNode* node = &element->Node(); node != nullptr; node = node->Parent())
            path.insert(0, "/" + node->Name());
        paths += path + "\n";
    }
    return paths;
}

int BrowserProbe::SpawnBalls(int count) {
    Scene* scene = m_Runtime.GetEngine().CurrentScene();
    Cannon* cannon = scene != nullptr ? scene->FindComponent<Cannon>() : nullptr;
    if (cannon == nullptr || cannon->m_BallTemplate == nullptr) return 0;
    const auto unit = [this] {
        // The unsigned state wraps around by design. Dropping its low 8 bits leaves 24, which a
        // float holds exactly, so the result is at least 0 and below 1. The seed carries over
        // between calls.
        m_Seed = m_Seed * 1664525u + 1013904223u;
        return static_cast<float>(m_Seed >> 8) / static_cast<float>(1u << 24);
    };
    ObjectPool& pool = scene->Get<ObjectPool>();
    int spawned = 0;
    for (; spawned < count; ++spawned) {
        Ball* ball = pool.Spawn<Ball>(*cannon->m_BallTemplate);
        // When the pool gives no ball the loop ends early, and the result counts those already
        // placed.
        if (ball == nullptr) break;
        // A draw of 0.75 gives x = 2, within -4 to 4.
        const float x = (unit() * 2.0f - 1.0f) * kSpawnHalfWidth;
        const float y = kSpawnLow + unit() * (kSpawnHigh - kSpawnLow);
        ball->Node().SetWorldPosition({x, y, 0});
        ball->ActivatePhysics();
        // Braced values are evaluated left to right, so the sideways draw always precedes the
        // vertical one and the sequence repeats from the same seed.
        ball->Rb2D().SetVelocity({(unit() * 2.0f - 1.0f) * kSpawnSpeed, unit() * kSpawnSpeed});
    }
    return spawned;
}

int BrowserProbe::BallCount() const {
    return BallsManager::Instance != nullptr ? static_cast<int>(BallsManager::Instance->BallsSpawned().size())
                                             : 0;
}

int BrowserProbe::BallsInCannons() const {
    // No level yet means 0, the same answer as empty cannons.
    const Level* level = m_Levels != nullptr ? m_Levels->CurrentLevel() : nullptr;
    if (level == nullptr) return 0;
    int balls = 0;
    for (const Cannon* cannon : level->Cannons()) balls += cannon->BallsRemaining();
    return balls;
}

} // namespace brimful
