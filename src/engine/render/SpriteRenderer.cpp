/*
 * Turns an object's transform into screen-space draw calls for single sprites and tiled quads.
 * World sizes are multiplied by the object's scale and the view's pixels per unit, then passed to
 * the render device, which does the drawing.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

void SpriteRenderer::SetSprite(std::string path) {
    if (path == _sprite) return;
    _sprite = std::move(path);
    // The pointer belongs to the old path; null makes the next Draw look the new one up.
    _asset = nullptr;
}

void SpriteRenderer::Draw(DrawContext& ctx) {
    if (_sprite.empty() || _color.a <= 0) return;
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    SpriteDraw d;
    d.center = ctx.view.ToScreen(t.position().xy());
    d.size = {std::fabs(_size.x * scale.x) * ctx.view.pixelsPerUnit,
              std::fabs(_size.y * scale.y) * ctx.view.pixelsPerUnit};
    d.rotation = t.rotation();
    d.color = _color;
    // Flag and negative scale cancel out: flipX with scale.x -1 draws unflipped.
    d.flipX = _flipX != (scale.x < 0);
    d.flipY = _flipY != (scale.y < 0);
    // An asset pointer is valid only for the device whose cache gave it.
    if (!_asset || _assetDevice != ctx.device.serial()) {
        _asset = ctx.device.sprites().Asset(_sprite);
        _assetDevice = ctx.device.serial();
    }
    ctx.device.DrawSprite(*_asset, d);
}

void MeshRenderer::Draw(DrawContext& ctx) {
    if (_material.mainTexture.empty()) return;
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    const Vec2 size{std::fabs(_size.x * scale.x) * ctx.view.pixelsPerUnit,
                    std::fabs(_size.y * scale.y) * ctx.view.pixelsPerUnit};
    const Vec2 c = ctx.view.ToScreen(t.position().xy());
    ctx.device.DrawTiled(_material.mainTexture,
                         {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y},
                         _material.mainTextureScale, _material.mainTextureOffset, _material.color);
}

}  // namespace Engine
