#include "engine/render/Renderer.h"

#include <algorithm>
#include <set>

#include "engine/Display.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

// ---- sorting layers --------------------------------------------------------------------------

namespace {
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{"Background", "Default", "Foreground", "Effects", "UI"};
    return names;
}
}  // namespace

void SortingLayers::Set(std::vector<std::string> backToFront) {
    if (std::find(backToFront.begin(), backToFront.end(), "Default") == backToFront.end())
        backToFront.insert(backToFront.begin(), "Default");
    LayerNames() = std::move(backToFront);
}

const std::vector<std::string>& SortingLayers::Names() {
    return LayerNames();
}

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
    v.viewSize = {float(viewWidth), float(viewHeight)};
    const float height = camera ? camera->visibleHeight() : 19.2f;
    v.center = camera ? camera->center() : Vec2{};
    v.pixelsPerUnit = height > 0 ? float(viewHeight) / height : 1;
    return v;
}

// ---- drawables -------------------------------------------------------------------------------

void Drawable::SetSortingLayer(std::string_view name) {
    _sortingLayerName = std::string(name);
    _sortingLayer = SortingLayers::Value(name);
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
    for (Drawable* d : _drawables)
        d->_renderer = nullptr;
}

void Renderer::Add(Drawable* d) {
    if (d->_renderer) return;
    d->_renderer = this;
    d->_sequence = ++_nextSequence;
    // Enabling order is the last key, so an appended drawable keeps the list sorted unless
    // its layer or order puts it earlier.
    if (!_drawables.empty()) {
        const Drawable* last = _drawables.back();
        if (d->_sortingLayer < last->_sortingLayer ||
            (d->_sortingLayer == last->_sortingLayer && d->_sortingOrder < last->_sortingOrder))
            _sorted = false;
    }
    _drawables.push_back(d);
}

void Renderer::Remove(Drawable* d) {
    auto it = std::find(_drawables.begin(), _drawables.end(), d);
    if (it != _drawables.end()) _drawables.erase(it);  // keeps the order
    d->_renderer = nullptr;
}

void Renderer::Render(RenderDevice& device) {
    if (!_sorted) {
        std::sort(_drawables.begin(), _drawables.end(), [](const Drawable* a, const Drawable* b) {
            if (a->_sortingLayer != b->_sortingLayer) return a->_sortingLayer < b->_sortingLayer;
            if (a->_sortingOrder != b->_sortingOrder) return a->_sortingOrder < b->_sortingOrder;
            return a->_sequence < b->_sequence;
        });
        _sorted = true;
    }
    DrawContext context{device,
                        RenderView::Of(Camera::Main(), device.viewWidth(), device.viewHeight())};
    // A drawable that disables another mid-draw must not shift the walk.
    for (std::size_t i = 0; i < _drawables.size(); ++i) {
        Drawable* d = _drawables[i];
        try {
            d->Draw(context);
        } catch (const std::exception& e) {
            Log::Error(std::string("Drawing ") + d->gameObject().name() + " failed: " + e.what());
        }
    }
}

}  // namespace Engine
