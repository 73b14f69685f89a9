/*
 * Holds one style on sale, checks its data as the fields are described, and draws its state. A
 * press is not judged here: it goes to the shop, which may buy or choose the style and then calls
 * Show with the flags it worked out.
 */
#include "screens/ShopItem.h"

#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "screens/ShopUI.h"

namespace brimful {

// Matching is exact, so "Ball" with a capital gives nullopt: Describe's requirement then fails,
// while Kind() falls back to Ball.
std::optional<ShopKind> ShopItem::KindNamed(std::string_view name) {
    if (name == "ball") return ShopKind::Ball;
    if (name == "line") return ShopKind::Line;
    if (name == "cannon") return ShopKind::Cannon;
    if (name == "cup") return ShopKind::Cup;
    return std::nullopt;
}

void ShopItem::Describe(FieldVisitor& v) {
    v.Visit("m_StyleId", m_StyleId);
    v.Visit("m_Kind", m_Kind);
    v.Require("m_Kind", KindNamed(m_Kind).has_value(), "one of \"ball\", \"line\", \"cannon\" or \"cup\"");
    v.Visit("m_Color", m_Color);
    v.Visit("m_Look", m_Look);
    // Worn by every ball as it is spawned: a name short enough to be copied in place.
    v.Require("m_Look", m_Look.size() <= 15, "a look name of at most 15 characters");
    v.Field("m_Price", m_Price).AtLeast(0);
    v.Field("m_StarsNeeded", m_StarsNeeded).AtLeast(0);
    v.Ref("m_Swatch", m_Swatch);
    v.Ref("m_PriceText", m_PriceText);
    v.Visit("m_LockMark", m_LockMark);
    v.Visit("m_ChosenMark", m_ChosenMark);
    v.Ref("m_Shop", m_Shop);
    v.Operation("Press", Delegate<void()>::Bind(this, &ShopItem::Press));
}

void ShopItem::Press() {
    if (m_Shop) m_Shop->OnItemPressed(*this);
}

// The first label that fits wins: chosen, owned, locked, then the price. With 5 stars needed and
// too few held, an unowned style reads "5 STARS" rather than its price.
void ShopItem::Show(bool owned, bool chosen, bool unlocked) {
    m_Swatch->m_Color = m_Color;
    if (chosen)
        m_PriceText->SetText("IN USE");
    else if (owned)
        m_PriceText->SetText("OWNED");
    else if (!unlocked)
        m_PriceText->SetText(m_TextBuffer.Clear().Append(m_StarsNeeded).Append(" STARS").View());
    else
        m_PriceText->SetText(m_TextBuffer.Clear().Append(m_Price).View());
    // An owned style shows no lock, even when its star mark is above the stars held.
    if (m_LockMark) m_LockMark->SetActive(!owned && !unlocked);
    if (m_ChosenMark) m_ChosenMark->SetActive(chosen);
}

} // namespace brimful
