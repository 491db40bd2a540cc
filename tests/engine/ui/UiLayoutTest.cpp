#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;

using UiLayout = UiFixture;

TEST_F(UiLayout, AnchorsPivotsAndScaleAtScreenSizesWithWidthOrHeightMatching) {
    struct Row {
        int width, height;
        float match;
        Rect badge, bar, child;
    };
    // Expected values worked out by hand from the reference size 1080x1920.
    const Row rows[] = {
        {1080, 1920, 0, {860, 1790, 200, 100}, {50, 40, 980, 150}, {968, 1830, 40, 40}},
        {1536,
         2048,
         0,
         {1223.111f, 1863.111f, 284.444f, 142.222f},
         {71.111f, 56.889f, 1393.778f, 213.333f},
         {1376.711f, 1920, 56.889f, 56.889f}},
        {1536,
         2048,
         1,
         {1301.333f, 1909.333f, 213.333f, 106.667f},
         {53.333f, 42.667f, 1429.333f, 160},
         {1416.533f, 1952, 42.667f, 42.667f}},
        {1536,
         2048,
         0.5f,
         {1265.030f, 1887.882f, 246.336f, 123.168f},
         {61.584f, 49.267f, 1412.832f, 184.752f},
         {1398.052f, 1937.149f, 49.267f, 49.267f}},
        {1080, 2400, 0, {860, 2270, 200, 100}, {50, 40, 980, 150}, {968, 2310, 40, 40}},
        {1080, 2400, 1, {805, 2237.5f, 250, 125}, {62.5f, 50, 955, 187.5f}, {940, 2287.5f, 50, 50}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height) + " match " +
                     std::to_string(row.match));
        World w;
        Screen::Set(row.width, row.height, 96);
        GameObject* canvas = w.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(row.match);
        canvas->AddComponent<Canvas>();
        auto element = [&](GameObject* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos,
                           Vec2 size) {
            auto* rt = w.CreateObject("e", parent)->AddComponent<RectTransform>();
            rt->SetAnchors(aMin, aMax);
            rt->SetPivot(pivot);
            rt->SetAnchoredPosition(pos);
            rt->SetSizeDelta(size);
            return rt;
        };
        // Top-right badge, a bottom bar stretched with margins, and a child of the badge scaled
        // by the badge's 0.8 about the badge's pivot.
        auto* badge = element(canvas, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
        auto* bar = element(canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-100, 150});
        badge->SetLocalScale({0.8f, 0.8f, 1});
        auto* child = element(&badge->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                              {10, 0}, {50, 50});
        badge->SetLocalScale({1, 1, 1});
        ExpectRectNear(badge->ScreenRect(), row.badge);
        ExpectRectNear(bar->ScreenRect(), row.bar);
        badge->SetLocalScale({0.8f, 0.8f, 1});
        ExpectRectNear(child->ScreenRect(), row.child);

        // A safe-area panel (anchors from the safe area's fractions) covers exactly the safe
        // area, whatever the scale.
        const Rect safe{0, 60, float(row.width), float(row.height) - 160};
        Screen::SetSafeArea(safe);
        const Rect sa = Screen::safeArea();
        auto* panel = element(canvas, {sa.x / row.width, sa.y / row.height},
                              {(sa.x + sa.width) / row.width, (sa.y + sa.height) / row.height},
                              {0.5f, 0.5f}, {0, 0}, {0, 0});
        ExpectRectNear(panel->ScreenRect(), safe);
        // Offsets inset a stretched panel by canvas units.
        panel->SetOffsetMin({20, 30});
        panel->SetOffsetMax({-40, -50});
        const float s = canvas->GetComponent<Canvas>()->scaleFactor();
        ExpectRectNear(panel->ScreenRect(), {safe.x + 20 * s, safe.y + 30 * s, safe.width - 60 * s,
                                             safe.height - 80 * s});
        EXPECT_NEAR(panel->offsetMin().x, 20, 1e-4);
        EXPECT_NEAR(panel->offsetMax().y, -50, 1e-4);
    }
}

TEST_F(UiLayout, HorizontalGroupWithNegativeSpacingOverlapsChildrenAndHonoursAlignment) {
    GameObject* canvas = MakeCanvas("Canvas");
    // A 1080x400 row in the middle of the screen: screen x 0..1080, y 760..1160.
    RectTransform* row = Box(canvas, "Row", {0, 0}, {1080, 400});
    auto* group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(-1100);
    group->SetPadding({10, 0, 20, 0});
    std::vector<RectTransform*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(Box(&row->gameObject(), "Item" + std::to_string(i), {0, 0}, {1080, 200}));
    items[1]->SetPivot({0, 0});  // pivots do not change where a child lands
    items[2]->SetPivot({1, 1});
    GameObject* hidden = &Box(&row->gameObject(), "Hidden", {0, 0}, {50, 50})->gameObject();
    hidden->SetActive(false);

    world.System<UISystem>().Layout();
    for (int i = 0; i < 3; ++i)
        ExpectRectNear(items[i]->ScreenRect(), {10.0f - 20.0f * i, 940, 1080, 200});

    // Middle-centre: the run (3 * 1080 - 2 * 1100 = 1040) is centred in the padded width, and
    // each child in the padded height.
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    world.System<UISystem>().Layout();
    ExpectRectNear(items[0]->ScreenRect(), {25, 850, 1080, 200});
    ExpectRectNear(items[2]->ScreenRect(), {-15, 850, 1080, 200});

    // The frame loop lays out on its own after LateUpdate.
    group->SetSpacing(0);
    group->SetChildAlignment(TextAnchor::UpperLeft);
    Frame();
    ExpectRectNear(items[1]->ScreenRect(), {1090, 940, 1080, 200});
}

TEST_F(UiLayout, VerticalAndGridGroupsPlaceChildrenFromTheTopLeft) {
    GameObject* canvas = MakeCanvas("Canvas");
    // Column 300x400 at the bottom-left corner of the screen.
    RectTransform* column = Element(canvas, "Column", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 400});
    auto* vertical = column->gameObject().AddComponent<VerticalLayoutGroup>();
    vertical->SetSpacing(10);
    vertical->SetPadding({0, 0, 5, 0});
    vertical->SetChildAlignment(TextAnchor::LowerRight);
    RectTransform* a = Box(&column->gameObject(), "A", {0, 0}, {100, 100});
    RectTransform* b = Box(&column->gameObject(), "B", {0, 0}, {200, 150});
    world.System<UISystem>().Layout();
    // The run is 260 high, pushed to the bottom of the 395 left below the padding.
    ExpectRectNear(a->ScreenRect(), {200, 160, 100, 100});
    ExpectRectNear(b->ScreenRect(), {100, 0, 200, 150});

    // Grid 350 wide: three 100x50 cells with spacing 10x5 fit a row; five cells make two rows.
    RectTransform* grid = Element(canvas, "Grid", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {350, 300});
    auto* cells = grid->gameObject().AddComponent<GridLayoutGroup>();
    cells->SetCellSize({100, 50});
    cells->SetSpacing({10, 5});
    std::vector<RectTransform*> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(Box(&grid->gameObject(), "Cell" + std::to_string(i), {0, 0}, {10, 10}));
    world.System<UISystem>().Layout();
    ExpectRectNear(items[0]->ScreenRect(), {0, 1870, 100, 50});
    ExpectRectNear(items[2]->ScreenRect(), {220, 1870, 100, 50});
    ExpectRectNear(items[3]->ScreenRect(), {0, 1815, 100, 50});

    cells->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 2);
    cells->SetChildAlignment(TextAnchor::UpperCenter);
    world.System<UISystem>().Layout();
    // Two columns (210 wide) centred in 350: start at 70.
    ExpectRectNear(items[1]->ScreenRect(), {180, 1870, 100, 50});
    ExpectRectNear(items[4]->ScreenRect(), {70, 1760, 100, 50});
}

TEST_F(UiLayout, ImagesDrawTurnedByTheirObjectsRotationWhileTheirRectanglesStayUpright) {
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* wheel = Box(canvas, "Wheel", {0, 0}, {400, 400});
    auto* disc = wheel->gameObject().AddComponent<Image>();
    disc->SetSymmetry(60);
    RectTransform* icon = Box(&wheel->gameObject(), "Icon", {100, 0}, {50, 50});
    icon->gameObject().AddComponent<Image>();
    wheel->transform().SetLocalRotation(-1620);
    icon->transform().SetLocalRotation(20);

    std::vector<UIDrawItem> items;
    world.System<UISystem>().CollectDrawItems(items);
    ASSERT_EQ(items.size(), 2u);
    // Turns add up from the parents; the child keeps its unturned place.
    EXPECT_FLOAT_EQ(items[0].rotation, -1620);
    EXPECT_FLOAT_EQ(items[1].rotation, -1600);
    ExpectRectNear(items[0].rect, {340, 760, 400, 400});
    ExpectRectNear(items[1].rect, {615, 935, 50, 50});
    // A wheel of six alike sixths is drawn at its turn modulo 60 degrees; others as they are.
    EXPECT_FLOAT_EQ(disc->DrawnRotation(-1620), -0);
    EXPECT_FLOAT_EQ(disc->DrawnRotation(95), 35);
    EXPECT_FLOAT_EQ(icon->GetComponent<Image>()->DrawnRotation(-1600), -1600);
    EXPECT_FLOAT_EQ(icon->GetComponent<Image>()->DrawnRotation(NAN), 0);
}
