#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class RectTransform;
template <class T>
class FieldTable;

// A horizontal paging scroll view. The active children of its content are the pages, each laid
// out as large as the view. A drag moves the content with the pointer; on release it settles on
// a page: the nearest one, or the next one in the drag's direction when the drag went at least
// the swipe threshold but not half a page. Settling runs in unscaled time, so it works while
// the game is paused.
class ScrollSnap : public Component, public DragHandler {
public:
    // Authored fields: "StartingScreen", "content" (child path), "swipeThreshold", "snapSpeed".
    static void Fields(FieldTable<ScrollSnap>& f);

    // The page shown first (read when the view starts).
    int StartingScreen() const { return _startingScreen; }
    void SetStartingScreen(int page) { _startingScreen = page; }

    int CurrentPage() const { return _currentPage; }
    int PageCount() const;
    void GoToScreen(int page);  // settles there; out-of-range pages are clamped
    void NextScreen() { GoToScreen(_currentPage + 1); }
    void PreviousScreen() { GoToScreen(_currentPage - 1); }
    UIEvent<int>& onPageChanged() { return _onPageChanged; }

    // The content (by default the first child with a RectTransform).
    RectTransform* content() const;
    void SetContent(RectTransform* content) { _content = content; }
    // Canvas units the content must be dragged for a swipe to turn the page.
    float swipeThreshold() const { return _swipeThreshold; }
    void SetSwipeThreshold(float units) { _swipeThreshold = units; }
    // How fast the content settles (per second); 0 or less jumps.
    float snapSpeed() const { return _snapSpeed; }
    void SetSnapSpeed(float speed) { _snapSpeed = speed; }
    bool IsSettled() const;

    // Lays the pages out again (after pages were added or removed, or the view resized).
    void Refresh();

    void Start() override;
    void Update() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    float PageWidth() const;
    float ContentX() const;
    void SetContentX(float x);
    void SetPage(int page);

    Handle<RectTransform> _content;
    UIEvent<int> _onPageChanged;
    int _startingScreen = 0;
    int _currentPage = 0;
    float _swipeThreshold = 100;
    float _snapSpeed = 12;
    bool _dragging = false;
};

}  // namespace Engine
