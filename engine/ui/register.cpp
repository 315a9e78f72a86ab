/*
 * Describes the UI types to the meta registry: each Register call gives a type a name and, for
 * components, a base, then chains its data members as fields and its methods as ops. The enum
 * lists at the top name the accepted values of the enum fields used below. The compiler checks the
 * member pointers but not the strings, so renaming a member leaves its registered name as it was,
 * and a new member stays unknown here until it is added.
 */
#include "engine/meta/codec.hpp"
#include "engine/ui/widgets.hpp"

// The numbers scene data may give these fields.
ZB_ENUM_MEMBERS(engine::ui::TextAnchor, engine::ui::TextAnchor::UpperLeft,
                engine::ui::TextAnchor::UpperCenter, engine::ui::TextAnchor::UpperRight,
                engine::ui::TextAnchor::MiddleLeft, engine::ui::TextAnchor::MiddleCenter,
                engine::ui::TextAnchor::MiddleRight, engine::ui::TextAnchor::LowerLeft,
                engine::ui::TextAnchor::LowerCenter, engine::ui::TextAnchor::LowerRight)
ZB_ENUM_MEMBERS(engine::ui::SliderDirection, engine::ui::SliderDirection::LeftToRight,
                engine::ui::SliderDirection::RightToLeft, engine::ui::SliderDirection::BottomToTop,
                engine::ui::SliderDirection::TopToBottom)
ZB_ENUM_MEMBERS(engine::ui::GridConstraint, engine::ui::GridConstraint::Flexible,
                engine::ui::GridConstraint::FixedColumnCount, engine::ui::GridConstraint::FixedRowCount)

namespace engine::ui {

void RegisterUiTypes() {
    using meta::Register;
    // A plain value with no base, registered ahead of the layout groups whose padding uses it.
    Register<RectOffset>("RectOffset")
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);

    // Has a name and a base but no fields or ops.
    Register<Canvas, Component>("Canvas");
    // A field is bound to the data member itself, so access through it does not run the setter;
    // the ops expose the setters by name for callers that need what they do.
    Register<Graphic, Component>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Op("SetRaycastTarget", &Graphic::SetRaycastTarget)
        .Op("SetAlpha", &Graphic::SetAlpha);
    // Image and Text name Graphic as their base and list only what they add; color and
    // raycastTarget are registered once, above.
    Register<Image, Graphic>("Image").Field("sprite", &Image::sprite).Field("preserveAspect", &Image::preserveAspect);
    Register<Text, Graphic>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("outlineColor", &Text::outlineColor)
        .Op("SetText", &Text::SetText);

    // The graphic walk reads alpha, blocksRaycasts and ignoreParentGroups afresh on each visit, so
    // changed values count from the next draw or touch test.
    Register<CanvasGroup, Component>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    // Registered before Button, Toggle and Slider, which name it as their base and do not repeat
    // these fields.
    Register<Selectable, Component>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Op("SetInteractable", &Selectable::SetInteractable);
    Register<Button, Selectable>("Button").Field("onClick", &Button::onClick).Op("Press", &Button::Press);
    Register<Toggle, Selectable>("Toggle")
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Op("SetIsOn", &Toggle::SetIsOn);
    // Both value and SetValue are exposed, as with isOn and SetIsOn in Toggle: the field reaches
    // the stored number, the op goes through the method.
    Register<Slider, Selectable>("Slider")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Op("SetValue", &Slider::SetValue);

    // constraintCount matters only with a fixed column or row count; Flexible derives the columns
    // from the width.
    Register<GridLayoutGroup, Component>("GridLayoutGroup")
        .Field("padding", &GridLayoutGroup::padding)
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("childAlignment", &GridLayoutGroup::childAlignment)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    // Heights are shared out only when childControlHeight and childForceExpandHeight are both set,
    // and fitHeightToContent then has no effect.
    Register<VerticalLayoutGroup, Component>("VerticalLayoutGroup")
        .Field("padding", &VerticalLayoutGroup::padding)
        .Field("spacing", &VerticalLayoutGroup::spacing)
        .Field("childAlignment", &VerticalLayoutGroup::childAlignment)
        .Field("childControlWidth", &VerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &VerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &VerticalLayoutGroup::childForceExpandHeight)
        .Field("fitHeightToContent", &VerticalLayoutGroup::fitHeightToContent);
    // viewport may be left unset, in which case the component's own rect is used; without content,
    // dragging does nothing.
    Register<ScrollRect, Component>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical);
}

}  // namespace engine::ui
