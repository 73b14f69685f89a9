/*
 * Sells styles and puts the chosen ones on the game. What is owned and chosen is read from the
 * settings store at each query, so the store alone decides it. A press writes the store, then the
 * worn styles are applied and the items redrawn. A level change applies them again, while a
 * spawned ball takes its mesh from the look cached at the last application.
 */
#include "screens/ShopUI.h"

#include "cannons/Ball.h"
#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "platform/Engine.h"
#include "platform/render/MeshView.h"
#include "platform/render/RenderMaterial.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/TextLabel.h"
#include "screens/ShopTab.h"

namespace brimful {

std::string_view ShopUI::StyleKey(ShopKind kind) {
    switch (kind) {
    case ShopKind::Line:
        return kLineStyleKey;
    case ShopKind::Cannon:
        return kCannonStyleKey;
    case ShopKind::Cup:
        return kCupStyleKey;
    // Ball shares the return below the switch, so a value outside the enum would also get the
    // ball's key.
    case ShopKind::Ball:
        break;
    }
    return kBallStyleKey;
}

std::string_view ShopUI::PlainLook(ShopKind kind) {
    switch (kind) {
    case ShopKind::Line:
        return "";
    case ShopKind::Cannon:
        return "cannon";
    case ShopKind::Cup:
        return "box";
    case ShopKind::Ball:
        break;
    }
    return "circle";
}

void ShopUI::Describe(FieldVisitor& v) {
    v.Visit("m_Panel", m_Panel);
    v.Refs("m_Items", m_Items);
    v.Ref("m_CoinsText", m_CoinsText);
    v.Visit("m_BallMaterial", m_BallMaterial);
    v.Visit("m_LineMaterial", m_LineMaterial);
    v.Visit("m_CannonMaterial", m_CannonMaterial);
    v.Visit("m_CupMaterial", m_CupMaterial);
    v.Visit("m_Pages", m_Pages);
    v.Refs("m_Tabs", m_Tabs);
    v.Operation("Open", Delegate<void()>::Bind(this, &ShopUI::Open));
    v.Operation("Close", Delegate<void()>::Bind(this, &ShopUI::Close));
}

// Subscribed after the colour changer (it sits earlier in the scene), so a chosen style wins.
void ShopUI::OnEnabled() {
    Listen(EventsManager::Instance->LevelChange(), &ShopUI::OnLevelChange);
    Listen(EventsManager::Instance->BallSpawned(), &ShopUI::OnBallSpawned);
}

void ShopUI::OnLevelChange(Level&) {
    ApplyChosenStyles();
}

void ShopUI::OnBallSpawned(Ball& ball) {
    // Both short names: copied in place, so a spawn allocates nothing.
    if (!m_BallLook.empty() && ball.m_MeshView != nullptr) ball.m_MeshView->m_Mesh = m_BallLook;
}

// Items are redrawn on opening, since coins and stars may have changed while the panel was closed.
// The page last open comes back, as Close leaves m_OpenPage alone.
void ShopUI::Open() {
    m_Panel->SetActive(true);
    Refresh();
    ShowPage(m_OpenPage);
}

void ShopUI::Close() {
    m_Panel->SetActive(false);
}

// A page out of range becomes 0: with 4 pages, both -1 and 4 open the first. The corrected number
// is the one stored and compared with the tabs, so page and mark agree.
void ShopUI::ShowPage(int page) {
    if (page < 0 || page >= static_cast<int>(m_Pages.size())) page = 0;
    m_OpenPage = page;
    for (std::size_t i = 0; i < m_Pages.size(); ++i) m_Pages[i]->SetActive(static_cast<int>(i) == page);
    for (ShopTab* tab : m_Tabs) tab->Show(tab->m_Page == page);
}

// The key is built in a member buffer that each call clears, so use the view before the next call.
// Id 3 gives "ShopOwned3".
std::string_view ShopUI::OwnedKey(int styleId) {
    return m_KeyBuffer.Clear().Append(kOwnedPrefix).Append(styleId).View();
}

bool ShopUI::IsOwned(const ShopItem& item) const {
    // Both must be zero: a style priced 0 that needs 10 stars still has to be pressed once, with
    // the stars in hand, to be owned.
    if (item.m_Price <= 0 && item.m_StarsNeeded <= 0) return true; // the free styles
    // OwnedKey writes a member buffer, which a const method cannot do, so the same key is built
    // locally. The two must be changed together.
    TextBuffer key;
    return GetEngine().Store().GetInt(key.Append(kOwnedPrefix).Append(item.m_StyleId).View()) != 0;
}

bool ShopUI::IsChosen(const ShopItem& item) const {
    const SettingsStore& store = GetEngine().Store();
    const std::string_view key = StyleKey(item.Kind());
    // IsOwned counts on a missing key reading as 0, so without HasKey a style with id 0 would look
    // chosen before any choice was made.
    return store.HasKey(key) && store.GetInt(key) == item.m_StyleId;
}

const ShopItem* ShopUI::Worn(ShopKind kind) const {
    for (const ShopItem* item : m_Items)
        if (item->Kind() == kind && IsChosen(*item) && IsOwned(*item)) return item;
    return nullptr;
}

// Owned styles count too, so the sum does not fall as styles are bought.
int ShopUI::TotalPrice() const {
    int total = 0;
    for (const ShopItem* item : m_Items) total += item->m_Price;
    return total;
}

// Pressing an unowned style buys and wears it at once; pressing an owned one only changes the
// choice. Exactly enough is enough: 200 coins buy a style priced 200. With too few stars or coins
// nothing is written, redrawn or announced.
void ShopUI::OnItemPressed(ShopItem& item) {
    PlayerProgression& progression = *PlayerProgression::Instance;
    SettingsStore& store = GetEngine().Store();
    if (!IsOwned(item)) {
        if (progression.GetStars() < item.m_StarsNeeded || progression.GetCoins() < item.m_Price) return;
        // The group lives only in this branch, so it has ended before the styles are applied and
        // the items redrawn from the store.
        SettingsStore::Group purchase(&store); // the coins and the style change hands together
        progression.SubCoins(item.m_Price);
        store.SetInt(OwnedKey(item.m_StyleId), 1);
        store.SetInt(StyleKey(item.Kind()), item.m_StyleId);
    } else {
        store.SetInt(StyleKey(item.Kind()), item.m_StyleId);
    }
    ApplyChosenStyles();
    Refresh();
    // Also sent when an owned style was merely chosen, so a listener cannot take it as proof that
    // coins were spent.
    EventsManager::Instance->OnCoinsChanged();
}

// Unlocked is about stars alone: a style too dear for the wallet still shows its price, and
// pressing it does nothing.
void ShopUI::Refresh() {
    const PlayerProgression& progression = *PlayerProgression::Instance;
    for (ShopItem* item : m_Items)
        item->Show(IsOwned(*item), IsChosen(*item), progression.GetStars() >= item->m_StarsNeeded);
    if (m_CoinsText) m_CoinsText->SetText(m_TextBuffer.Clear().Append(progression.GetCoins()).View());
}

// Only an owned style is worn: a chosen id that the save says was never bought is ignored.
void ShopUI::ApplyChosenStyles() {
    // A kind with no worn style is skipped, not reset, so its material and meshes stay as they
    // are.
    if (const ShopItem* ball = Worn(ShopKind::Ball)) {
        Dress(m_BallMaterial, *ball); // the balls waiting in the cannons' barrels
        m_BallLook = ball->m_Look.empty() ? PlainLook(ShopKind::Ball) : ball->m_Look;
    }
    if (const ShopItem* line = Worn(ShopKind::Line); line && m_LineMaterial) {
        m_LineMaterial->SetColor("_BaseColor", line->m_Color);
        // The look is used as it is, empty included, so a plain line style also removes the
        // pattern of the style worn before it.
        if (m_LineMaterial->Texture() != line->m_Look) m_LineMaterial->SetTexture(line->m_Look);
    }
    if (const ShopItem* cannon = Worn(ShopKind::Cannon)) Dress(m_CannonMaterial, *cannon);
    if (const ShopItem* cup = Worn(ShopKind::Cup)) Dress(m_CupMaterial, *cup);
}

// Every piece drawn in the material wears the style's look.
void ShopUI::Dress(RenderMaterial* material, const ShopItem& item) {
    if (material == nullptr) return;
    material->SetColor("_BaseColor", item.m_Color);
    const std::string_view look = item.m_Look.empty() ? PlainLook(item.Kind()) : item.m_Look;
    // The list is a member reused between calls; clearing it keeps mesh pointers from an earlier
    // search out of this one.
    m_Meshes.clear();
    GetScene().FindComponents(m_Meshes);
    for (MeshView* mesh : m_Meshes)
        if (mesh->m_Material == material && mesh->m_Mesh != look) mesh->m_Mesh = look;
}

} // namespace brimful
