#pragma once

#include "platform/Vec.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

namespace brimful {

// A screen image (or a world image, for gauges that sit on pieces) with a sprite and a fill amount.
class UiImage : public Component {
    BRIMFUL_COMPONENT(UiImage)
public:
    Sprite* m_Sprite = nullptr;
    ColorRgba m_Color{1, 1, 1, 1};
    float m_FillAmount = 1.0f; // 0..1, filled from the left
    bool m_WorldSpace = false;
    Vec2 m_WorldSize{1, 0.2f};

    void Describe(FieldVisitor& v) override {
        v.Visit("m_Sprite", m_Sprite);
        v.Visit("m_Color", m_Color);
        v.Visit("m_FillAmount", m_FillAmount);
        v.Visit("m_WorldSpace", m_WorldSpace);
        v.Visit("m_WorldSize", m_WorldSize);
    }
    Sprite* GetSprite() const { return m_Sprite; }
    void SetSprite(Sprite* sprite) { m_Sprite = sprite; }
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float fill) { m_FillAmount = fill < 0 ? 0 : (fill > 1 ? 1 : fill); }
};

// A slider showing a value from 0 to 1.
class SliderControl : public Component {
    BRIMFUL_COMPONENT(SliderControl)
public:
    ColorRgba m_FillColor{0.3f, 0.9f, 0.4f, 1};

    void Describe(FieldVisitor& v) override {
        v.Visit("m_Value", m_Value);
        v.Visit("m_FillColor", m_FillColor);
    }
    float Value() const { return m_Value; }
    void SetValue(float value) { m_Value = value < 0 ? 0 : (value > 1 ? 1 : value); }

private:
    float m_Value = 0;
};

// The opacity of a panel and everything under it, from 0 to 1.
class OpacityGroup : public Component {
    BRIMFUL_COMPONENT(OpacityGroup)
public:
    void Describe(FieldVisitor& v) override { v.Visit("m_Alpha", m_Alpha); }
    float Alpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = alpha; }

private:
    float m_Alpha = 1;
};

} // namespace brimful
