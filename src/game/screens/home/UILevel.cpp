/*
 * Prepares the level map in Awake, then handles its buttons and the back key. Pages are listed
 * from the highest levels down while page numbers count up from the lowest, so both SetPage and
 * SetLevel convert with "count - 1 - index". SetLevel must run before SetStar, which relies on the
 * sorted item list.
 */
#include "game/screens/home/UILevel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/progress/ManagerData.h"
#include "game/screens/base/ScreenHandler.h"
#include "game/screens/boot/MySceneNames.h"
#include "game/screens/common/UITopAssets.h"
#include "game/screens/home/UIHome.h"
#include "game/screens/shop/ShopPopups.h"
#include "game/screens/shop/UIShop.h"
#include "game/screens/shop/UIUpgrade.h"

namespace App {

void UILevel::Awake() {
    ScreenHandler::ResolveInjection(*this);
    SetPage();
    SetLevel();
    SetStar();
}

void UILevel::Start() {
    UIBase<UITopAssets>::GetInstance();
}

void UILevel::Update() {
    // The back key belongs to a popup over the map while one is open.
    if (ScreenHandler::BackKeyFor(nullptr)) OnClickHome();
}

int UILevel::PageOf(int level) const {
    const int pages = static_cast<int>(levelPages.size());
    // Without pages the clamp's upper bound would be -1, below its lower bound, which std::clamp
    // does not allow.
    if (pages == 0) return 0;
    // Subtracting 1 keeps level 10 on page 0 (9 / 10) and puts 11 on page 1. With 8 pages, level
    // 95 gives 9 and is held at 7.
    return std::clamp((level - 1) / kLevelsPerPage, 0, pages - 1);
}

void UILevel::SetPage() {
    Engine::ScrollSnap* view = levelScrollSnap.Get();
    const ManagerData* data = ManagerData::Instance();
    if (!view || !data) return;
    const int page = PageOf(data->_currentLevel);
    // The plain page number is the fallback when the page object is not found among the active
    // children.
    int screen = page;
    // The view counts its content's active children; the page object holding the level is
    // looked up there, so the order the pages are listed in does not matter.
    const int listed = static_cast<int>(levelPages.size()) - 1 - page;
    const Engine::GameObject* wanted = listed >= 0 && listed < static_cast<int>(levelPages.size())
                                           ? levelPages[listed].Get()
                                           : nullptr;
    if (const Engine::RectTransform* content = view->content(); content && wanted) {
        const Engine::GameObject& parent = content->gameObject();
        // `active` counts only the active children passed so far: if the first child is inactive
        // and the wanted one is third, i is 2 but the screen is 1.
        for (std::size_t i = 0, active = 0; i < parent.childCount(); ++i) {
            const Engine::GameObject* child = parent.Child(i);
            if (!child->activeSelf()) continue;
            if (child == wanted) {
                screen = static_cast<int>(active);
                break;
            }
            ++active;
        }
    }
    view->SetStartingScreen(screen);
}

void UILevel::SetLevel() {
    const int pages = static_cast<int>(levelPages.size());
    // Decided before the loop, because the loop itself fills the list.
    const bool gather = levelItems.empty();
    for (int p = 0; p < pages; ++p) {
        Engine::GameObject* page = levelPages[p].Get();
        if (!page) continue;
        for (std::size_t c = 0; c < page->childCount(); ++c) {
            UILevelItem* item = page->Child(c)->GetComponent<UILevelItem>();
            if (!item) continue;
            // With 3 pages, the first child of the last page (p = 2) gets 10 * 0 + 0 + 1 = 1, and
            // the tenth child of the first page gets 10 * 2 + 9 + 1 = 30. A child without a
            // UILevelItem still uses up its number.
            item->Level(kLevelsPerPage * (pages - 1 - p) + static_cast<int>(c) + 1);
            if (gather) levelItems.emplace_back(item);
        }
    }
    if (gather) {
        // Gathering starts at the highest page, so the items must be sorted before an index can
        // stand for a level.
        std::sort(levelItems.begin(), levelItems.end(),
                  [](const auto& a, const auto& b) { return a->Level() < b->Level(); });
    }
}

void UILevel::SetStar() {
    const ManagerData* data = ManagerData::Instance();
    if (!data) return;
    for (std::size_t i = 0; i < levelItems.size(); ++i) {
        UILevelItem* item = levelItems[i].Get();
        // Index i stands for level i + 1, the key of the star records. A level without a record is
        // left untouched.
        const auto it = data->_allStar.stars.find(static_cast<int>(i) + 1);
        if (item && it != data->_allStar.stars.end()) item->Star(it->second.star);
    }
}

void UILevel::OnClickHome() {
    ScreenHandler::Click(_logManager, Track::Category::scene_level, "home");
    ScreenHandler::LoadScene<UIHome>(_sceneManager, MySceneNames::Home);
}

void UILevel::OnClickSettings() {
    ScreenHandler::Click(_logManager, Track::Category::scene_level, "setting");
    // Created on first use when the scene supplies none, then reused.
    if (!_settings) _settings = ShopPopups::CreateSettings();
    ScreenHandler::Show(_settings, true);
}

void UILevel::OnClickUpgrade() {
    ScreenHandler::Click(_logManager, Track::Category::scene_level, "upgrade");
    ScreenHandler::LoadScene<UIUpgrade>(_sceneManager, MySceneNames::UpgradeScene);
}

void UILevel::OnClickShop() {
    ScreenHandler::Click(_logManager, Track::Category::scene_level, "shop");
    UIShop::Open(true, false, false);
}

}  // namespace App
