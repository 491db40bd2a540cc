/*
 * Decides what is drawn in which order, world first and UI on top. Enabled drawables register in
 * one list whose slots stay fixed until a compaction or a sort, so removal can blank an entry by
 * index. Render squeezes out the blanks, sorts if an addition or a key change has upset the order,
 * walks the list, then hands over to the UI pass. That pass fills _uiItems, and the focus frame
 * reads the same items afterwards, so it must come last.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// ---- sorting layers --------------------------------------------------------------------------

namespace {
// A function-local static is built on first use, so layers can be looked up during static
// initialisation too.
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{"Background", "Default", "Foreground", "Effects", "UI"};
    return names;
}
}  // namespace

// Values are counted from "Default", so the list must contain it; when absent it goes in at the
// very back. Drawables store the number they were given, so change the layers before they look
// theirs up.
void SortingLayers::Set(std::vector<std::string> backToFront) {
    if (std::find(backToFront.begin(), backToFront.end(), "Default") == backToFront.end())
        backToFront.insert(backToFront.begin(), "Default");
    LayerNames() = std::move(backToFront);
}

const std::vector<std::string>& SortingLayers::Names() {
    return LayerNames();
}

// The signed distance from "Default": with the built-in names, Background is -1, Default 0 and UI
// 3. An unknown name gives 0, the same as Default, and is warned about once per name, not on each
// lookup.
int SortingLayers::Value(std::string_view name) {
    const auto& names = LayerNames();
    const auto def = std::find(names.begin(), names.end(), "Default") - names.begin();
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) {
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(std::string(name)).second)
            Log::Warning("Unknown sorting layer \"" + std::string(name) + "\": using Default");
        return 0;
    }
    return int((it - names.begin()) - def);
}

// ---- view ------------------------------------------------------------------------------------

RenderView RenderView::Of(const Camera* camera, int viewWidth, int viewHeight) {
    RenderView v;
    const Rect part = camera ? camera->rect : Rect{0, 0, 1, 1};
    v.origin = {part.x * float(viewWidth), part.y * float(viewHeight)};
    v.viewSize = {part.width * float(viewWidth), part.height * float(viewHeight)};
    // Without a camera the view is 19.2 units high and centred on the world origin; a view 1080
    // pixels high then gets 1080 / 19.2 = 56.25 pixels per unit. Scale comes from height alone, so
    // a wider view shows more world at the same scale.
    const float height = camera ? camera->visibleHeight() : 19.2f;
    v.center = camera ? camera->center() : Vec2{};
    v.pixelsPerUnit = height > 0 ? v.viewSize.y / height : 1;
    return v;
}

// ---- drawables -------------------------------------------------------------------------------

void Drawable::SetSortingLayer(std::string_view name) {
    _sortingLayerName = std::string(name);
    _sortingLayer = SortingLayers::Value(name);
    // _renderer is set only while registered; before that, Add compares the new keys itself.
    if (_renderer) _renderer->MarkUnsorted();
}

void Drawable::SetSortingOrder(int order) {
    if (order == _sortingOrder) return;
    _sortingOrder = order;
    if (_renderer) _renderer->MarkUnsorted();
}

void Drawable::OnEnable() {
    world().System<Renderer>().Add(this);
}

void Drawable::OnDisable() {
    if (_renderer) _renderer->Remove(this);
}

// ---- renderer --------------------------------------------------------------------------------

Renderer::~Renderer() {
    // Drawables may outlive the renderer; with the pointer cleared, a later OnDisable does nothing
    // instead of calling into a destroyed object.
    for (Drawable* d : _drawables) {
        if (d) d->_renderer = nullptr;
    }
}

void Renderer::Add(Drawable* d) {
    if (d->_renderer) return;
    d->_renderer = this;
    // A fresh number on every Add puts a re-enabled drawable in front of others with the same
    // layer and order.
    d->_sequence = ++_nextSequence;
    // Enabling order is the last key, so an appended drawable keeps the list sorted unless
    // its layer or order puts it earlier.
    if (!_drawing && _blanks > 64 && _blanks * 2 > _drawables.size()) Compact();
    // Blanks do not count: the last drawable still decides whether the list stays sorted.
    if (_sorted) {
        // In a sorted list the last live entry has the greatest keys, so one comparison is enough.
        // Equal keys keep the list sorted, since the new sequence number is higher.
        for (auto it = _drawables.rbegin(); it != _drawables.rend(); ++it) {
            const Drawable* last = *it;
            if (!last) continue;
            if (d->_sortingLayer < last->_sortingLayer ||
                (d->_sortingLayer == last->_sortingLayer && d->_sortingOrder < last->_sortingOrder))
                _sorted = false;
            break;
        }
    }
    d->_slot = _drawables.size();
    _drawables.push_back(d);
}

void Renderer::Remove(Drawable* d) {
    // The slot is trusted only if it still holds this drawable. Blanking leaves the order of the
    // others alone, so _sorted needs no change.
    if (d->_slot < _drawables.size() && _drawables[d->_slot] == d) {
        _drawables[d->_slot] = nullptr;
        ++_blanks;
    }
    d->_renderer = nullptr;
}

// Squeezes in place: kept never passes the entry being read, so nothing unread is overwritten.
// Relative order survives, so a sorted list stays sorted, but slots change, which is why Add
// avoids this during a draw.
void Renderer::Compact() {
    std::size_t kept = 0;
    for (Drawable* d : _drawables) {
        if (!d) continue;
        d->_slot = kept;
        _drawables[kept++] = d;
    }
    _drawables.resize(kept);
    _blanks = 0;
}

void Renderer::Render(RenderDevice& device) {
    // Must precede the sort, whose comparison dereferences every entry.
    if (_blanks > 0) Compact();
    if (!_sorted) {
        std::sort(_drawables.begin(), _drawables.end(), [](const Drawable* a, const Drawable* b) {
            if (a->_sortingLayer != b->_sortingLayer) return a->_sortingLayer < b->_sortingLayer;
            if (a->_sortingOrder != b->_sortingOrder) return a->_sortingOrder < b->_sortingOrder;
            return a->_sequence < b->_sequence;
        });
        // Sorting moved the entries, and Remove finds them by slot.
        for (std::size_t i = 0; i < _drawables.size(); ++i)
            _drawables[i]->_slot = i;
        _sorted = true;
    }
    DrawContext context{device,
                        RenderView::Of(Camera::Main(), device.viewWidth(), device.viewHeight())};
    // A drawable that disables another mid-draw must not shift the walk.
    _drawing = true;
    // Indexed, with the size read again each time, because a Draw may enable a drawable and the
    // append can reallocate the vector. The newcomer is drawn at the end of this pass and sorted
    // into place on the next.
    for (std::size_t i = 0; i < _drawables.size(); ++i) {
        Drawable* d = _drawables[i];
        if (!d) continue;
        // One failing drawable is logged and the rest are still drawn.
        try {
            d->Draw(context);
        } catch (const std::exception& e) {
            Log::Error(std::string("Drawing ") + d->gameObject().name() + " failed: " + e.what());
        }
    }
    _drawing = false;
    RenderUI(device);
}

namespace {
// The default takes the centre column, as the one in VerticalOf takes the middle row.
HAlign HorizontalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return HAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return HAlign::Right;
        default:
            return HAlign::Center;
    }
}

VAlign VerticalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return VAlign::Top;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return VAlign::Bottom;
        default:
            return VAlign::Middle;
    }
}

constexpr Color kFocusLine{0.55f, 0.96f, 1.0f, 1.0f};
constexpr Color kFocusGlow{0.55f, 0.96f, 1.0f, 0.3f};

// Touching edges count as covered. A clip 100 wide from x 0 does not cover an item 20 wide at x
// 90, which reaches 110.
bool Covers(const Rect& clip, const Rect& rect) {
    return clip.x <= rect.x && clip.y <= rect.y && clip.x + clip.width >= rect.x + rect.width &&
           clip.y + clip.height >= rect.y + rect.height;
}
}  // namespace

void Renderer::RenderUI(RenderDevice& device) {
    UISystem* ui = _world->FindSystem<UISystem>();
    if (!ui) return;
    ui->CollectDrawItems(_uiItems);
    // These two mirror the device's clip, so neighbouring items under the same mask share one
    // SetClip.
    bool clipped = false;
    Rect clip;
    for (const UIDrawItem& item : _uiItems) {
        if (item.color.a <= 0 || item.rect.width <= 0 || item.rect.height <= 0) continue;
        // Only a mask that cuts into the item costs a clip change.
        const bool wantClip = !Covers(item.clip, item.rect);
        if (wantClip && (!clipped || !(clip == item.clip))) {
            device.SetClip(item.clip);
            clip = item.clip;
            clipped = true;
        } else if (!wantClip && clipped) {
            device.ClearClip();
            clipped = false;
        }
        if (item.graphic->kind() == Graphic::Kind::Image) {
            const auto& image = static_cast<const Image&>(*item.graphic);
            if (image.activeSprite().empty()) {
                device.FillRect(item.rect, item.color);
                continue;
            }
            SpriteAsset& asset = *device.sprites().Asset(image.activeSprite());
            if (image.type() == Image::Type::Sliced) {
                const SliceBorder b = image.border();
                device.DrawSliced(asset, item.rect, {b.left, b.bottom}, {b.right, b.top},
                                  item.scale.y, item.color);
                continue;
            }
            SpriteDraw d;
            d.size = {item.rect.width, item.rect.height};
            // Fits the whole sprite inside the rectangle: 50x50 in 200x100 gives min(4, 2) = 2, so
            // 100x100, centred below. The size checks keep the division from hitting zero.
            if (image.preserveAspect() && asset.naturalSize.x > 0 && asset.naturalSize.y > 0) {
                const float fit = std::min(item.rect.width / asset.naturalSize.x,
                                           item.rect.height / asset.naturalSize.y);
                d.size = {asset.naturalSize.x * fit, asset.naturalSize.y * fit};
            }
            d.center = {item.rect.x + item.rect.width * 0.5f,
                        item.rect.y + item.rect.height * 0.5f};
            d.color = item.color;
            d.rotation = image.DrawnRotation(item.rotation);
            device.DrawSprite(asset, d);
        } else {
            // Whatever is not an Image is cast to Text, so a further graphic kind needs its own
            // branch.
            const auto& text = static_cast<const Text&>(*item.graphic);
            TextRun run;
            run.text = text.text();
            run.fontSize = text.fontSize() * item.scale.y;
            if (run.fontSize < 1) continue;
            run.color = item.color;
            run.box = item.rect;
            run.hAlign = HorizontalOf(text.alignment());
            run.vAlign = VerticalOf(text.alignment());
            run.wrap = text.wrap();
            run.rich = text.richText();
            // UI fonts are resource paths; the text cache looks names up under Fonts/.
            std::string_view font = text.font();
            if (font.rfind("Fonts/", 0) == 0) font.remove_prefix(6);
            run.font = font;
            device.DrawText(run);
        }
    }
    // The focus frame lies outside its button and would be cut by a leftover clip.
    if (clipped) device.ClearClip();
    DrawFocusFrame(device, *ui);
}

void Renderer::DrawFocusFrame(RenderDevice& device, UISystem& ui) {
    EventSystem* events = ui.currentEventSystem();
    Selectable* focused = events ? events->focusFrameTarget() : nullptr;
    if (!focused) return;
    const Graphic* target = focused->targetGraphic();
    const UIDrawItem* drawn = nullptr;
    // No break: the last match wins, the one drawn topmost.
    for (const UIDrawItem& item : _uiItems) {
        if (item.graphic == target) drawn = &item;
    }
    // With no item for the target graphic, the first item on the same object stands in; if that
    // fails too, no frame is drawn.
    if (!drawn) {
        for (const UIDrawItem& item : _uiItems) {
            if (!drawn && &item.graphic->gameObject() == &focused->gameObject()) drawn = &item;
        }
    }
    if (!drawn) return;
    // One look on every screen, in canvas units: a bright rounded line just outside the
    // button, with a faint wider glow around it.
    const float unit = drawn->scale.y > 0 ? drawn->scale.y : 1.0f;
    const float gap = 10 * unit, line = 9 * unit, glow = 10 * unit, radius = 34 * unit;
    const Rect r = drawn->rect;
    // Outlines grow inwards, so the rectangle is widened by gap and line together. At unit 1, a
    // button 100 wide at x 200 gets an outline 138 wide at x 181 and a halo 158 wide at x 171.
    const Rect outline{r.x - gap - line, r.y - gap - line, r.width + 2 * (gap + line),
                       r.height + 2 * (gap + line)};
    const Rect halo{outline.x - glow, outline.y - glow, outline.width + 2 * glow,
                    outline.height + 2 * glow};
    // The glow goes first so the line covers it; its extra half line, 14.5 in all at unit 1, runs
    // under the line and leaves no seam.
    device.DrawRoundedOutline(halo, radius + glow, glow + line * 0.5f, kFocusGlow);
    device.DrawRoundedOutline(outline, radius, line, kFocusLine);
}

}  // namespace Engine
