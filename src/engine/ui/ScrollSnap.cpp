/*
 * Scrolls a strip of equally wide pages and brings it to rest on one of them. Page i is at rest
 * when the content's x is -i times the page width, and the other methods work from that rule.
 * Start lays out the strip and jumps to the first page; drag events then move the content while
 * _dragging holds Update back, and OnEndDrag chooses a page. SetPage only records the page and
 * notifies, leaving Update to slide the content there over the next frames.
 */
#include "engine/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* ScrollSnap::content() const {
    if (RectTransform* c = _content.Get()) return c;
    // The fallback takes the first direct child with a RectTransform, even an inactive one.
    for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
        if (auto* rt = gameObject().Child(i)->GetComponent<RectTransform>()) return rt;
    }
    return nullptr;
}

int ScrollSnap::PageCount() const {
    const RectTransform* c = content();
    if (!c) return 0;
    int n = 0;
    for (std::size_t i = 0; i < c->gameObject().childCount(); ++i) {
        GameObject* page = c->gameObject().Child(i);
        // Must accept the same children as Refresh, or page numbers would not match positions.
        if (page->activeSelf() && page->GetComponent<RectTransform>()) ++n;
    }
    return n;
}

float ScrollSnap::PageWidth() const {
    const auto* self = GetComponent<RectTransform>();
    return self ? self->rect().width : 0.0f;
}

float ScrollSnap::ContentX() const {
    const RectTransform* c = content();
    return c ? c->anchoredPosition().x : 0.0f;
}

void ScrollSnap::SetContentX(float x) {
    if (RectTransform* c = content()) c->SetAnchoredPosition({x, c->anchoredPosition().y});
}

void ScrollSnap::Refresh() {
    RectTransform* c = content();
    if (!c) return;
    const float w = PageWidth();
    int n = 0;
    for (std::size_t i = 0; i < c->gameObject().childCount(); ++i) {
        GameObject* page = c->gameObject().Child(i);
        auto* rt = page->GetComponent<RectTransform>();
        if (!page->activeSelf() || !rt) continue;
        rt->SetAnchors({0, 0}, {0, 1});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta({w, 0});
        // Centres of the pages: at a width of 400 they are 200, 600 and 1000.
        rt->SetAnchoredPosition({(static_cast<float>(n) + 0.5f) * w, 0});
        ++n;
    }
    c->SetAnchors({0, 0}, {0, 1});
    // With the pivot on the left edge, x = 0 shows page 0.
    c->SetPivot({0, 0.5f});
    c->SetSizeDelta({w * static_cast<float>(n), 0});
    c->SetAnchoredPosition({c->anchoredPosition().x, 0});
    // Adjusts the page without notifying; the content keeps its x and Update slides it to the new
    // place.
    if (n > 0) _currentPage = std::clamp(_currentPage, 0, n - 1);
}

void ScrollSnap::Start() {
    Refresh();
    const int n = PageCount();
    // Set directly and not through SetPage, so showing the first page does not fire onPageChanged.
    _currentPage = n > 0 ? std::clamp(_startingScreen, 0, n - 1) : 0;
    SetContentX(-static_cast<float>(_currentPage) * PageWidth());
}

void ScrollSnap::SetPage(int page) {
    const int n = PageCount();
    page = n > 0 ? std::clamp(page, 0, n - 1) : 0;
    if (page == _currentPage) return;
    // Stored before the event, so a listener that asks for CurrentPage gets the new page.
    _currentPage = page;
    _onPageChanged.Invoke(page);
}

void ScrollSnap::GoToScreen(int page) {
    SetPage(page);
}

bool ScrollSnap::IsSettled() const {
    return !_dragging &&
           std::abs(ContentX() + static_cast<float>(_currentPage) * PageWidth()) < 0.5f;
}

void ScrollSnap::Update() {
    if (_dragging) return;
    const float target = -static_cast<float>(_currentPage) * PageWidth();
    const float x = ContentX();
    if (x == target) return;
    const float dt = world().time().unscaledDeltaTime;
    // Covers a share of the remaining distance each frame: speed 12 at 1/60 s gives 0.2. The cap
    // at 1 keeps a long frame from overshooting.
    float next = _snapSpeed > 0 ? x + (target - x) * std::min(1.0f, _snapSpeed * dt) : target;
    // Shares of a distance shrink without reaching the target, so the last half unit is jumped;
    // IsSettled uses the same limit.
    if (std::abs(target - next) < 0.5f) next = target;
    SetContentX(next);
}

void ScrollSnap::OnBeginDrag(const PointerEventData&) {
    _dragging = true;
}

void ScrollSnap::OnDrag(const PointerEventData& e) {
    // The content sits in the view's units; the pointer moves in screen pixels.
    const auto* self = GetComponent<RectTransform>();
    // At scale 2 a pointer move of 30 pixels shifts the content by 15 units.
    const float scale = self ? self->Frame().scale.x : 1.0f;
    if (scale != 0) SetContentX(ContentX() + e.delta.x / scale);
}

void ScrollSnap::OnEndDrag(const PointerEventData&) {
    _dragging = false;
    const float w = PageWidth();
    const int n = PageCount();
    // Also keeps the division by w below valid and the clamp's upper bound from being negative.
    if (w <= 0 || n == 0) return;
    const float x = ContentX();
    const float moved = x + static_cast<float>(_currentPage) * w;  // > 0: dragged to the right
    int target = std::clamp(static_cast<int>(std::lround(-x / w)), 0, n - 1);
    // A swipe too short to reach the next page by rounding still turns it. On page 1 with width
    // 400 and x = -520, -x / w rounds to 1, but moved is -120, which passes a threshold of 100, so
    // the target is page 2.
    if (target == _currentPage && std::abs(moved) >= _swipeThreshold)
        target = std::clamp(_currentPage + (moved < 0 ? 1 : -1), 0, n - 1);
    SetPage(target);
}

}  // namespace Engine
