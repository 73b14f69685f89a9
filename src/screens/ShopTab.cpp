/*
 * Passes a tab's press to the shop as a page number. The tab does not mark itself: ShowPage calls
 * Show on the shop's tabs in return.
 */
#include "screens/ShopTab.h"

#include "platform/scene/SceneNode.h"
#include "screens/ShopUI.h"

namespace brimful {

void ShopTab::Describe(FieldVisitor& v) {
    v.Field("m_Page", m_Page).AtLeast(0);
    v.Visit("m_OpenMark", m_OpenMark);
    v.Ref("m_Shop", m_Shop);
    v.Operation("Press", Delegate<void()>::Bind(this, &ShopTab::Press));
}

void ShopTab::Press() {
    if (m_Shop) m_Shop->ShowPage(m_Page);
}

void ShopTab::Show(bool open) {
    if (m_OpenMark) m_OpenMark->SetActive(open);
}

} // namespace brimful
