/*
 * Turns the object's transform and text settings into one screen-space TextRun per draw and hands
 * it to the render device.
 */
#include "engine/render/TextRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

const std::string& TextRenderer::AnimatedSprite() const {
    // Static, because the returned reference must outlive the call.
    static const std::string kNone;
    return kNone;
}

void TextRenderer::Draw(DrawContext& ctx) {
    if (_text.empty() || _color.a <= 0) return;
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    const float ppu = ctx.view.pixelsPerUnit;
    const Vec2 c = ctx.view.ToScreen(t.position().xy());
    const Vec2 box{std::fabs(_boxSize.x * scale.x) * ppu, std::fabs(_boxSize.y * scale.y) * ppu};
    TextRun run;
    run.text = _text;
    // Only the vertical scale counts, and a negative one still gives a positive size: 0.5 units at
    // scale -2 and 100 pixels per unit make 100 pixels.
    run.fontSize = _fontSize * std::fabs(scale.y) * ppu;
    if (run.fontSize < 1) return;
    run.color = _color;
    run.box = {c.x - box.x * 0.5f, c.y - box.y * 0.5f, box.x, box.y};
    run.hAlign = _hAlign;
    run.vAlign = _vAlign;
    run.wrap = box.x > 0;
    run.rich = _rich;
    run.font = _font;
    ctx.device.DrawText(run);
}

}  // namespace Engine
