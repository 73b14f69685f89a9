/*
 * Draws one shop entry and passes its button press to the shop. The item decides nothing about
 * buying: ShopUI works out the owned, chosen and unlocked states and hands them to Show.
 */
#include "screens/ShopItem.h"

#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "screens/ShopUI.h"

namespace brimful {

void ShopItem::Describe(FieldVisitor& v) {
    v.Visit("m_StyleId", m_StyleId);
    v.Visit("m_IsLineStyle", m_IsLineStyle);
    v.Visit("m_Color", m_Color);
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

// The label takes the first case that fits: in use, owned, stars needed, then price. An unowned
// item with price 50 and 3 stars needed reads "3 STARS" while locked and "50" once unlocked.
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
    if (m_LockMark) m_LockMark->SetActive(!owned && !unlocked);
    if (m_ChosenMark) m_ChosenMark->SetActive(chosen);
}

} // namespace brimful
