#pragma once

#include <string>

#include "engine/anim/ColorTarget.h"
#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Text.h"

namespace Engine {

// Text in the world: laid out in a box of `boxSize` world units centred on the object (a zero
// width means one unwrapped line per paragraph, aligned about the centre), with the font size
// in world units; both follow the object's scale. Animation clips key its colour (it has no
// sprite to swap).
class TextRenderer : public Drawable, public ColorTarget {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float fontSize() const { return _fontSize; }
    void SetFontSize(float worldUnits) { _fontSize = worldUnits; }
    Color color() const { return _color; }
    void SetColor(Color color) { _color = color; }
    Vec2 boxSize() const { return _boxSize; }
    void SetBoxSize(Vec2 worldUnits) { _boxSize = worldUnits; }
    HAlign hAlign() const { return _hAlign; }
    VAlign vAlign() const { return _vAlign; }
    void SetAlignment(HAlign h, VAlign v) {
        _hAlign = h;
        _vAlign = v;
    }
    bool rich() const { return _rich; }
    void SetRich(bool rich) { _rich = rich; }
    const std::string& font() const { return _font; }
    void SetFont(std::string name) { _font = std::move(name); }

    Color AnimatedColor() const override { return _color; }
    void SetAnimatedColor(Color color) override { _color = color; }
    const std::string& AnimatedSprite() const override;
    void SetAnimatedSprite(const std::string& /*path*/) override {}

    void Draw(DrawContext& context) override;

private:
    std::string _text;
    float _fontSize = 0.5f;
    Color _color;
    Vec2 _boxSize{0, 0};
    HAlign _hAlign = HAlign::Center;
    VAlign _vAlign = VAlign::Middle;
    bool _rich = false;
    std::string _font;
};

}  // namespace Engine
