#pragma once

#include <vector>

#include "platform/Vec.h"
#include "platform/scene/SceneSystem.h"

namespace brimful {

class Scene;
class UiElement;

// Screen pixels along each edge that the device keeps for itself (a notch, rounded corners, a home bar).
struct SafeInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr bool operator==(const SafeInsets&) const = default;
};

// The user-interface canvas: scales a portrait reference resolution to the screen and answers
// which elements lie under a screen point. Elements without an ancestor element sit inside the
// screen's safe edges; an element that fills the screen covers all of it, safe edges included, and
// keeps its own children inside them.
class UiCanvas : public SceneSystem {
public:
    explicit UiCanvas(Scene&) { m_Elements.reserve(256); }

    void SetScreenSize(Vec2Int pixels) { m_Screen = pixels; }
    Vec2Int ScreenSize() const { return m_Screen; }
    void SetReferenceResolution(Vec2 reference) { m_Reference = reference; }
    Vec2 ReferenceResolution() const { return m_Reference; }
    // Pixels per canvas unit: the reference fits the screen whole.
    float ScaleFactor() const;
    void SetSafeInsets(SafeInsets insets) { m_Safe = insets; }
    SafeInsets GetSafeInsets() const { return m_Safe; }
    // Screen pixels per CSS pixel on the web (the device pixel ratio); 1 where there is no page.
    void SetPixelsPerCssPixel(float ratio) { m_PixelsPerCssPixel = ratio > 0 ? ratio : 1.0f; }
    float PixelsPerCssPixel() const { return m_PixelsPerCssPixel; }
    // CSS pixels per canvas unit: how large the interface is to the eye.
    float CssPixelsPerUnit() const { return ScaleFactor() / m_PixelsPerCssPixel; }
    // The element's rectangle in screen pixels: min corner and size.
    void ScreenRect(const UiElement& element, Vec2& min, Vec2& size) const;

    // Fills results (emptied first, never shrunk) with the raycast targets under the point,
    // topmost first. Only what is drawn there takes a touch: an element outside the rectangle of an
    // ancestor that clips its children, or under a fully transparent opacity group, is passed over.
    void Raycast(Vec2 screenPoint, std::vector<UiElement*>& results) const;

    void Register(UiElement& element);
    void Unregister(UiElement& element);
    const std::vector<UiElement*>& Elements() const { return m_Elements; }

private:
    // The rectangle in which the element's children are placed (null: the screen's safe rectangle).
    void ContentRect(const UiElement* element, Vec2& min, Vec2& size) const;
    bool Covers(const UiElement& element, Vec2 screenPoint) const;
    bool ShowsAt(const UiElement& element, Vec2 screenPoint) const;

    Vec2Int m_Screen{1080, 1920};
    Vec2 m_Reference{1080, 1920};
    SafeInsets m_Safe;
    float m_PixelsPerCssPixel = 1.0f;
    std::vector<UiElement*> m_Elements;
};

} // namespace brimful
