/*
 * Ties the names used in authored content to UI component state, and registers the component types
 * under their content names. RegisterUIComponents is the entry point: a type either has its own
 * static Fields function, defined here, or gets a lambda that fills its table on the spot. Field
 * binds a key straight to a member, while Property goes through a getter and a setter, and a
 * setter may return false to refuse a value. The EnumNames overloads supply the spelled names of
 * enum values. Renaming a key or a type string changes what content has to say.
 */
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/ResourceNames.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// The unnamed parameter only selects the overload by type. The numbers must stay equal to the
// enumerators' values; they run row by row, three to a row, so MiddleRight is 1 * 3 + 2 = 5.
std::vector<EnumName> EnumNames(TextAnchor) {
    return {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
            {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
            {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
}

std::vector<EnumName> EnumNames(Image::Type) {
    return {{"Simple", 0}, {"Sliced", 1}};
}

std::vector<EnumName> EnumNames(Selectable::Transition) {
    return {{"ColorTint", 0}, {"SpriteSwap", 1}};
}

std::vector<EnumName> EnumNames(GridLayoutGroup::Constraint) {
    return {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}};
}

std::vector<EnumName> EnumNames(Selectable::Navigation) {
    return {{"Automatic", 0}, {"None", 1}};
}

// A nested table: Selectable's "colors" key binds a whole ColorBlock, whose own keys are these.
void Selectable::ColorBlock::Fields(FieldTable<ColorBlock>& f) {
    f.Field("normal", &ColorBlock::normal)
        .Field("pressed", &ColorBlock::pressed)
        .Field("disabled", &ColorBlock::disabled);
}

void Selectable::SpriteState::Fields(FieldTable<SpriteState>& f) {
    f.Field("pressedSprite", &SpriteState::pressedSprite)
        .Field("disabledSprite", &SpriteState::disabledSprite);
}

// Button, Toggle and InputField pull these keys in through Base<Selectable>(), so a key added here
// appears on all three. Only "interactable" goes through a setter; the other keys bind straight to
// the members.
void Selectable::Fields(FieldTable<Selectable>& f) {
    f.Property<bool>(
         "interactable", [](const Selectable& s) { return s.interactable(); },
         [](Selectable& s, bool v) { s.SetInteractable(v); })
        .Field("targetGraphic", &Selectable::_targetGraphic)
        .Field("transition", &Selectable::_transition)
        .Field("colors", &Selectable::_colors)
        .Field("spriteState", &Selectable::_spriteState)
        .Field("navigation", &Selectable::_navigation);
}

// "onClick" binds the list of authored handler calls, not the listeners added from code.
void Button::Fields(FieldTable<Button>& f) {
    f.Base<Selectable>().Field("onClick", &Button::_persistentCalls);
}

// "isOn" is applied through the setter that does not notify, so that setting the initial state is
// kept apart from a user's change, which "onValueChanged" is for.
void Toggle::Fields(FieldTable<Toggle>& f) {
    f.Base<Selectable>()
        .Property<bool>(
            "isOn", [](const Toggle& t) { return t.isOn(); },
            [](Toggle& t, bool v) { t.SetIsOnWithoutNotify(v); })
        .Field("graphic", &Toggle::_graphic)
        .Field("onValueChanged", &Toggle::_persistentCalls);
}

// As with Toggle, the text is applied through the non-notifying setter. The string arrives by
// value so that it can be moved on instead of copied again.
void InputField::Fields(FieldTable<InputField>& f) {
    f.Base<Selectable>()
        .Property<std::string>(
            "text", [](const InputField& i) { return i.text(); },
            [](InputField& i, std::string v) { i.SetTextWithoutNotify(std::move(v)); })
        .Field("characterLimit", &InputField::_characterLimit)
        .Field("textComponent", &InputField::_textComponent)
        .Field("placeholder", &InputField::_placeholder)
        .Field("onEndEdit", &InputField::_persistentCalls);
}

// "StartingScreen" is capitalised unlike its neighbours; keep the spelling, since it is the key
// itself.
void ScrollSnap::Fields(FieldTable<ScrollSnap>& f) {
    f.Field("StartingScreen", &ScrollSnap::_startingScreen)
        .Field("content", &ScrollSnap::_content)
        .Field("swipeThreshold", &ScrollSnap::_swipeThreshold)
        .Field("snapSpeed", &ScrollSnap::_snapSpeed);
}

// Used as the value of the layout groups' "padding" key, which reads and writes the four sides as
// one RectOffset.
void RectOffset::Fields(FieldTable<RectOffset>& f) {
    f.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}

namespace {

// Keys shared by Image and Text. It is a template over the concrete type because a
// FieldTable<Image> and a FieldTable<Text> are unrelated types, even where the accessors are the
// same.
template <class G>
void GraphicFields(FieldTable<G>& f) {
    // The word "template" is required here and below: the table's type depends on G, so without it
    // the compiler would read the "<" after Property as a comparison.
    f.template Property<Color>(
         "color", [](const G& g) { return g.color(); }, [](G& g, Color c) { g.SetColor(c); })
        .template Property<bool>(
            "raycastTarget", [](const G& g) { return g.raycastTarget(); },
            [](G& g, bool v) { g.SetRaycastTarget(v); });
}

// Keys common to the row, column and grid groups. "spacing" is left out because its type differs:
// one float for rows and columns, a Vec2 for grids.
template <class L>
void LayoutFields(FieldTable<L>& f) {
    f.template Property<RectOffset>(
         "padding", [](const L& l) { return l.padding(); },
         [](L& l, RectOffset p) { l.SetPadding(p); })
        .template Property<TextAnchor>(
            "childAlignment", [](const L& l) { return l.childAlignment(); },
            [](L& l, TextAnchor a) { l.SetChildAlignment(a); });
}

template <class L>
void RowFields(FieldTable<L>& f) {
    // Adds the shared layout keys first, then the single-number spacing, so callers must not call
    // LayoutFields themselves as well.
    LayoutFields(f);
    f.template Property<float>(
        "spacing", [](const L& l) { return l.spacing(); }, [](L& l, float s) { l.SetSpacing(s); });
}

}  // namespace

// One entry per UI component content may name.
void RegisterUIComponents() {
    // The five values go through the transform's setters instead of being bound as raw members, so
    // a change made from content takes the same path as one made from code.
    ComponentRegistry::Register<RectTransform>("RectTransform", [](FieldTable<RectTransform>& f) {
        f.Property<Vec2>(
             "anchorMin", [](const RectTransform& r) { return r.anchorMin(); },
             [](RectTransform& r, Vec2 v) { r.SetAnchorMin(v); })
            .Property<Vec2>(
                "anchorMax", [](const RectTransform& r) { return r.anchorMax(); },
                [](RectTransform& r, Vec2 v) { r.SetAnchorMax(v); })
            .Property<Vec2>(
                "pivot", [](const RectTransform& r) { return r.pivot(); },
                [](RectTransform& r, Vec2 v) { r.SetPivot(v); })
            .Property<Vec2>(
                "anchoredPosition", [](const RectTransform& r) { return r.anchoredPosition(); },
                [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); })
            .Property<Vec2>(
                "sizeDelta", [](const RectTransform& r) { return r.sizeDelta(); },
                [](RectTransform& r, Vec2 v) { r.SetSizeDelta(v); });
    });
    // Root canvases are drawn from the lowest order to the highest, and equal orders keep the
    // order in which the canvases were enabled.
    ComponentRegistry::Register<Canvas>("Canvas", [](FieldTable<Canvas>& f) {
        f.Property<int>(
            "sortingOrder", [](const Canvas& c) { return c.sortingOrder(); },
            [](Canvas& c, int v) { c.SetSortingOrder(v); });
    });
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler", [](FieldTable<CanvasScaler>& f) {
        f.Property<Vec2>(
             "referenceResolution", [](const CanvasScaler& c) { return c.referenceResolution(); },
             [](CanvasScaler& c, Vec2 v) { c.SetReferenceResolution(v); })
            .Property<float>(
                "matchWidthOrHeight", [](const CanvasScaler& c) { return c.matchWidthOrHeight(); },
                [](CanvasScaler& c, float v) { c.SetMatchWidthOrHeight(v); });
    });
    // Alpha multiplies down the hierarchy when UISystem draws: a group at 0.5 inside another at
    // 0.5 gives 0.25. With ignoreParentGroups set, the inner group starts afresh and gives 0.5.
    // Blocking of raycasts follows the same idea, with "and" in place of the product.
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup", [](FieldTable<CanvasGroup>& f) {
        f.Property<float>(
             "alpha", [](const CanvasGroup& g) { return g.alpha(); },
             [](CanvasGroup& g, float v) { g.SetAlpha(v); })
            .Property<bool>(
                "interactable", [](const CanvasGroup& g) { return g.interactable(); },
                [](CanvasGroup& g, bool v) { g.SetInteractable(v); })
            .Property<bool>(
                "blocksRaycasts", [](const CanvasGroup& g) { return g.blocksRaycasts(); },
                [](CanvasGroup& g, bool v) { g.SetBlocksRaycasts(v); })
            .Property<bool>(
                "ignoreParentGroups", [](const CanvasGroup& g) { return g.ignoreParentGroups(); },
                [](CanvasGroup& g, bool v) { g.SetIgnoreParentGroups(v); });
    });
    // The empty table is deliberate: a mask has no settings. Its presence is enough, as UISystem
    // clips the object and its children to the object's screen rectangle.
    ComponentRegistry::Register<RectMask>("RectMask", [](FieldTable<RectMask>&) {});
    ComponentRegistry::Register<Image>("Image", [](FieldTable<Image>& f) {
        GraphicFields(f);
        // The image itself deals in a bare path; SpritePath wraps it only at the table's edge,
        // giving the value a type distinct from ordinary text.
        f.Property<SpritePath>(
             "sprite", [](const Image& i) { return SpritePath{i.sprite()}; },
             [](Image& i, SpritePath v) { i.SetSprite(std::move(v.path)); })
            .Property<bool>(
                "preserveAspect", [](const Image& i) { return i.preserveAspect(); },
                [](Image& i, bool v) { i.SetPreserveAspect(v); })
            .Property<Image::Type>(
                "imageType", [](const Image& i) { return i.type(); },
                [](Image& i, Image::Type t) { i.SetType(t); })
            // Degrees it can be turned by and look the same; 0: none.
            .Property<float>(
                "symmetry", [](const Image& i) { return i.symmetry(); },
                [](Image& i, float v) {
                    // Written as !(v >= 0) so that NaN, which fails every comparison, is refused
                    // too. Both ends are accepted: 0 and 360 pass, while -1 and 361 are logged and
                    // leave the image unchanged.
                    if (!(v >= 0) || v > 360) {
                        Log::Error("Image symmetry: expected degrees from 0 to 360");
                        return false;
                    }
                    i.SetSymmetry(v);
                    return true;
                })
            // [width] for every side, or [left, bottom, right, top].
            .Property<std::vector<float>>(
                "border",
                [](const Image& i) {
                    // Reads back in the four-value order the setter accepts, so the result can be
                    // fed in again. A border given as [12] comes back in the long form.
                    const SliceBorder b = i.border();
                    return std::vector<float>{b.left, b.bottom, b.right, b.top};
                },
                [](Image& i, std::vector<float> v) {
                    // The short form is widened before the size check: [12] becomes [12, 12, 12,
                    // 12] and passes, while lists of 0, 2, 3 or 5 values fail it.
                    if (v.size() == 1) v = {v[0], v[0], v[0], v[0]};
                    if (v.size() != 4) {
                        Log::Error("Image border: expected [width] or [left, bottom, right, top]");
                        return false;
                    }
                    // All widths are checked before any is applied, so a bad one never leaves a
                    // half-changed border. The negated test refuses NaN as well as negative
                    // numbers; no upper limit is imposed here.
                    for (float w : v) {
                        if (!(w >= 0)) {
                            Log::Error("Image border: widths must be 0 or more");
                            return false;
                        }
                    }
                    i.SetBorder({v[0], v[1], v[2], v[3]});
                    return true;
                });
    });
    ComponentRegistry::Register<Text>("Text", [](FieldTable<Text>& f) {
        GraphicFields(f);
        // Text and font name are both strings underneath. FontName keeps them apart as value
        // types, and its name is unwrapped before it reaches the component.
        f.Property<std::string>(
             "text", [](const Text& t) { return t.text(); },
             [](Text& t, std::string v) { t.SetText(std::move(v)); })
            .Property<FontName>(
                "font", [](const Text& t) { return FontName{t.font()}; },
                [](Text& t, FontName v) { t.SetFont(std::move(v.name)); })
            .Property<float>(
                "fontSize", [](const Text& t) { return t.fontSize(); },
                [](Text& t, float v) { t.SetFontSize(v); })
            .Property<TextAnchor>(
                "alignment", [](const Text& t) { return t.alignment(); },
                [](Text& t, TextAnchor v) { t.SetAlignment(v); })
            .Property<bool>(
                "wrap", [](const Text& t) { return t.wrap(); },
                [](Text& t, bool v) { t.SetWrap(v); })
            .Property<bool>(
                "richText", [](const Text& t) { return t.richText(); },
                [](Text& t, bool v) { t.SetRichText(v); });
    });
    // No lambda is passed for these three, nor for ScrollSnap below: their tables are the static
    // Fields functions defined above.
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<InputField>("InputField");
    ComponentRegistry::Register<HorizontalLayoutGroup>(
        "HorizontalLayoutGroup", [](FieldTable<HorizontalLayoutGroup>& f) { RowFields(f); });
    ComponentRegistry::Register<VerticalLayoutGroup>(
        "VerticalLayoutGroup", [](FieldTable<VerticalLayoutGroup>& f) { RowFields(f); });
    ComponentRegistry::Register<GridLayoutGroup>(
        "GridLayoutGroup", [](FieldTable<GridLayoutGroup>& f) {
            // Takes only the shared layout keys, not RowFields, which would add a float "spacing"
            // beside the Vec2 one below.
            LayoutFields(f);
            f.Property<Vec2>(
                 "cellSize", [](const GridLayoutGroup& g) { return g.cellSize(); },
                 [](GridLayoutGroup& g, Vec2 v) { g.SetCellSize(v); })
                .Property<Vec2>(
                    "spacing", [](const GridLayoutGroup& g) { return g.spacing(); },
                    [](GridLayoutGroup& g, Vec2 v) { g.SetSpacing(v); })
                .Property<GridLayoutGroup::Constraint>(
                    "constraint", [](const GridLayoutGroup& g) { return g.constraint(); },
                    [](GridLayoutGroup& g, GridLayoutGroup::Constraint c) {
                        // SetConstraint takes mode and count together, so each of these two keys
                        // passes the current value of the other half. Content can therefore give
                        // either key alone, or both in either order: setting FixedColumnCount and
                        // then 3 first keeps the old count, then keeps the mode.
                        g.SetConstraint(c, g.constraintCount());
                    })
                .Property<int>(
                    "constraintCount", [](const GridLayoutGroup& g) { return g.constraintCount(); },
                    [](GridLayoutGroup& g, int n) { g.SetConstraint(g.constraint(), n); });
        });
    ComponentRegistry::Register<ScrollSnap>("ScrollSnap");
    ComponentRegistry::Register<EventSystem>("EventSystem", [](FieldTable<EventSystem>& f) {
        f.Property<float>(
            "pixelDragThreshold", [](const EventSystem& e) { return e.pixelDragThreshold(); },
            [](EventSystem& e, float v) { e.SetPixelDragThreshold(v); });
    });
}

}  // namespace Engine
