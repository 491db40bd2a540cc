#pragma once

#include <string>

#include "engine/anim/ColorTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class RectTransform;

// Where content sits in a rectangle: text alignment, layout child alignment.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// (0..1 from the left, 0..1 from the bottom).
Vec2 AnchorFraction(TextAnchor anchor);

// Something a UI renderer draws in its RectTransform's rectangle. What it shows is its colour
// times the tint its selectable gives it (pressed, disabled) times the alpha of the canvas
// groups above it; UISystem::CollectDrawItems hands that out ready for drawing.
class Graphic : public Component, public ColorTarget {
public:
    enum class Kind { Image, Text };
    virtual Kind kind() const = 0;

    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    // For fades (tweens drive this).
    float alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }

    // Whether the pointer hits it (a full-screen dim image catches taps meant for what is below).
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    // Set by the selectable that owns this look (colour tint) and by a toggle's checkmark
    // (alpha); multiplied into the colour when drawn.
    Color tint() const { return _tint; }
    void SetTint(Color c) { _tint = c; }

    RectTransform* rectTransform() const;

    Color AnimatedColor() const override { return _color; }
    void SetAnimatedColor(Color c) override { _color = c; }

private:
    Color _color;
    Color _tint;
    bool _raycastTarget = true;
};

// A sliced image's border widths, in the sprite's own units.
struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const SliceBorder&) const = default;
};

class Image : public Graphic {
public:
    // Simple stretches the whole sprite over the rectangle. Sliced keeps the sprite's border
    // (its corners and edges) at its own size in canvas units and stretches only the middle, so
    // one rounded panel serves every size.
    enum class Type { Simple, Sliced };

    Kind kind() const override { return Kind::Image; }
    // A resource path ("Sprites/UI/Rewards/coin"); empty draws a plain rectangle of the colour.
    const std::string& sprite() const { return _sprite; }
    void SetSprite(std::string path) { _sprite = std::move(path); }
    // Drawn instead of the sprite while set (a button's pressed look); not authored.
    const std::string& overrideSprite() const { return _overrideSprite; }
    void SetOverrideSprite(std::string path) { _overrideSprite = std::move(path); }
    const std::string& activeSprite() const {
        return _overrideSprite.empty() ? _sprite : _overrideSprite;
    }
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on) { _preserveAspect = on; }
    Type type() const { return _type; }
    void SetType(Type type) { _type = type; }
    // Sliced: the border widths in the sprite's own units (left, bottom, right, top), drawn at
    // one canvas unit per sprite unit. Shrunk in proportion where the rectangle is too small.
    SliceBorder border() const { return _border; }
    void SetBorder(SliceBorder border) { _border = border; }
    // A simple image is drawn turned by its object's rotation (its own and its parents', about
    // the centre of its rectangle); the rectangle itself, its children's places and what the
    // pointer hits are not turned, and sliced images and texts are drawn upright. An image that
    // looks the same turned by `symmetry` degrees (a wheel of twelve alike slots: 30) is drawn
    // at its rotation modulo that, which keeps the software renderer's turned copies few.
    float symmetry() const { return _symmetry; }
    void SetSymmetry(float degrees) { _symmetry = degrees; }
    // The angle it is drawn at when its object is turned by `rotation` degrees.
    float DrawnRotation(float rotation) const;

    const std::string& AnimatedSprite() const override { return _sprite; }
    void SetAnimatedSprite(const std::string& path) override { _sprite = path; }

private:
    std::string _sprite;
    std::string _overrideSprite;
    SliceBorder _border;
    float _symmetry = 0;
    Type _type = Type::Simple;
    bool _preserveAspect = false;
};

// A text run: data for the renderer, which lays it out in the rectangle. With richText, the
// renderer reads <color=#RRGGBB>...</color> markup; "\n" breaks lines either way.
class Text : public Graphic {
public:
    Kind kind() const override { return Kind::Text; }
    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // Canvas units; the pixel size is fontSize times the item's scale.
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    // Wraps at the rectangle's width; otherwise lines run past it.
    bool wrap() const { return _wrap; }
    void SetWrap(bool on) { _wrap = on; }
    bool richText() const { return _richText; }
    void SetRichText(bool on) { _richText = on; }
    // A font resource path; empty is the default font.
    const std::string& font() const { return _font; }
    void SetFont(std::string path) { _font = std::move(path); }

    const std::string& AnimatedSprite() const override;
    void SetAnimatedSprite(const std::string& /*path*/) override {}

private:
    std::string _text;
    std::string _font;
    float _fontSize = 36;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    bool _richText = false;
};

}  // namespace Engine
