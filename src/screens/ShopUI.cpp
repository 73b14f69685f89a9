/*
 * Sells and applies ball and line styles, with the settings store as the only record of what is
 * owned and chosen. A press on an item comes in through OnItemPressed, which may buy, then stores
 * the choice, recolours the materials and redraws the items. A level change runs only the
 * recolouring step.
 */
#include "screens/ShopUI.h"

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "platform/Engine.h"
#include "platform/render/RenderMaterial.h"
#include "platform/scene/SceneNode.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/TextLabel.h"
#include "screens/ShopItem.h"

namespace brimful {

void ShopUI::Describe(FieldVisitor& v) {
    v.Visit("m_Panel", m_Panel);
    v.Refs("m_Items", m_Items);
    v.Ref("m_CoinsText", m_CoinsText);
    v.Visit("m_BallMaterial", m_BallMaterial);
    v.Visit("m_LineMaterial", m_LineMaterial);
    v.Operation("Open", Delegate<void()>::Bind(this, &ShopUI::Open));
    v.Operation("Close", Delegate<void()>::Bind(this, &ShopUI::Close));
}

// Subscribed after the colour changer (it sits earlier in the scene), so a chosen style wins.
void ShopUI::OnEnabled() {
    Listen(EventsManager::Instance->LevelChange(), &ShopUI::OnLevelChange);
}

void ShopUI::OnLevelChange(Level&) {
    ApplyChosenStyles();
}

void ShopUI::Open() {
    m_Panel->SetActive(true);
    Refresh();
}

void ShopUI::Close() {
    m_Panel->SetActive(false);
}

// The returned view points into m_KeyBuffer, so use it before the next OwnedKey call rewrites that
// buffer.
std::string_view ShopUI::OwnedKey(int styleId) {
    return m_KeyBuffer.Clear().Append(kOwnedPrefix).Append(styleId).View();
}

bool ShopUI::IsOwned(const ShopItem& item) const {
    if (item.m_Price <= 0 && item.m_StarsNeeded <= 0) return true; // the free styles
    // A local buffer is used because this method is const and cannot write to m_KeyBuffer.
    TextBuffer key;
    return GetEngine().Store().GetInt(key.Append(kOwnedPrefix).Append(item.m_StyleId).View()) != 0;
}

bool ShopUI::IsChosen(const ShopItem& item) const {
    const SettingsStore& store = GetEngine().Store();
    const std::string_view key = item.m_IsLineStyle ? kLineStyleKey : kBallStyleKey;
    // The key must exist, so a style with id 0 counts as chosen only if that id was really stored.
    // Balls and lines have separate keys, which allows one choice of each at the same time.
    return store.HasKey(key) && store.GetInt(key) == item.m_StyleId;
}

void ShopUI::OnItemPressed(ShopItem& item) {
    PlayerProgression& progression = *PlayerProgression::Instance;
    SettingsStore& store = GetEngine().Store();
    if (!IsOwned(item)) {
        // Too few stars or coins ends the press with nothing stored or redrawn. Exact amounts are
        // enough: 100 coins pass for a price of 100. Stars are only compared, not spent.
        if (progression.GetStars() < item.m_StarsNeeded || progression.GetCoins() < item.m_Price) return;
        SettingsStore::Group purchase(&store); // the coins and the style change hands together
        progression.SubCoins(item.m_Price);
        store.SetInt(OwnedKey(item.m_StyleId), 1);
        // Buying also puts the style in use, so no second press is needed.
        store.SetInt(item.m_IsLineStyle ? kLineStyleKey : kBallStyleKey, item.m_StyleId);
    } else {
        store.SetInt(item.m_IsLineStyle ? kLineStyleKey : kBallStyleKey, item.m_StyleId);
    }
    // These run after the purchase group's scope has closed and read the new choice back from the
    // store. The coins event then lets other coin displays update.
    ApplyChosenStyles();
    Refresh();
    EventsManager::Instance->OnCoinsChanged();
}

void ShopUI::Refresh() {
    const PlayerProgression& progression = *PlayerProgression::Instance;
    for (ShopItem* item : m_Items)
        item->Show(IsOwned(*item), IsChosen(*item), progression.GetStars() >= item->m_StarsNeeded);
    if (m_CoinsText) m_CoinsText->SetText(m_TextBuffer.Clear().Append(progression.GetCoins()).View());
}

// Only an owned style is worn: a chosen id that the save says was never bought is ignored.
void ShopUI::ApplyChosenStyles() {
    // If no owned item of a kind is chosen, that kind's material keeps the colour it already has.
    for (const ShopItem* item : m_Items) {
        if (!IsChosen(*item) || !IsOwned(*item)) continue;
        RenderMaterial* material = item->m_IsLineStyle ? m_LineMaterial : m_BallMaterial;
        if (material) material->SetColor("_BaseColor", item->m_Color);
    }
}

} // namespace brimful
