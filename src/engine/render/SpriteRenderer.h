#pragma once

#include <string>

#include "engine/anim/ColorTarget.h"
#include "engine/core/Math.h"
#include "engine/render/Drawable.h"

namespace Engine {

struct SpriteAsset;

// A sprite (resource path) drawn centred on the object, `size` world units across before the
// object's scale; a negative scale flips like flipX/flipY. Animation clips key its colour and
// swap its sprite.
class SpriteRenderer : public Drawable, public ColorTarget {
public:
    const std::string& sprite() const { return _sprite; }
    void SetSprite(std::string path);
    Vec2 size() const { return _size; }
    void SetSize(Vec2 worldUnits) { _size = worldUnits; }
    Color color() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool flipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool flipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    Color AnimatedColor() const override { return _color; }
    void SetAnimatedColor(Color color) override { _color = color; }
    const std::string& AnimatedSprite() const override { return _sprite; }
    void SetAnimatedSprite(const std::string& path) override { SetSprite(path); }

    void Draw(DrawContext& context) override;

private:
    std::string _sprite;
    Vec2 _size{1, 1};
    Color _color;
    bool _flipX = false, _flipY = false;
    // The asset looked up on the device that drew last; saves a lookup per frame.
    SpriteAsset* _asset = nullptr;
    uint32_t _assetDevice = 0;
};

// What a mesh renderer draws with: a repeating texture, its tiling and the scrolling offset.
struct Material {
    std::string mainTexture;  // sprite resource path
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset;
    Color color;
};

// A quad `size` world units large, axis-aligned, filled with its material's texture repeated
// mainTextureScale times and shifted by mainTextureOffset (texture coordinates: offset +
// position * scale, v up, so a growing y offset scrolls the picture down). The backdrop.
class MeshRenderer : public Drawable {
public:
    Material& material() { return _material; }
    const Material& material() const { return _material; }
    Vec2 size() const { return _size; }
    void SetSize(Vec2 worldUnits) { _size = worldUnits; }

    void Draw(DrawContext& context) override;

private:
    Material _material;
    Vec2 _size{1, 1};
};

}  // namespace Engine
