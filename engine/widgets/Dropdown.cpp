/*
 * Keeps the options with a chosen index, and builds the open list anew on each Show under the
 * outermost canvas: a clear button over the whole canvas, a panel on it and one button per option.
 * A tap on an option goes through Set, which updates the caption and raises onValueChanged, and
 * then hides the list. Hide destroys that whole subtree; list_ is both the handle to it and the
 * record of being open.
 */
#include "engine/widgets/Dropdown.h"

#include <algorithm>

#include "engine/layout/Theme.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"

namespace engine {

namespace {

Color Token(const char* name, Color fallback) {
    return Theme::Get().FindColor(name).value_or(fallback);
}

RectTransform* Stretch(Element* e) {
    auto* rt = e->AddComponent<RectTransform>();
    rt->anchorMin({0, 0});
    rt->anchorMax({1, 1});
    rt->sizeDelta({0, 0});
    return rt;
}

// The walk goes on to the top of the tree, so the last enabled canvas found, the outermost, wins
// over nested ones.
Canvas* RootCanvasOf(Element& e) {
    Canvas* found = nullptr;
    for (Element* p = &e; p; p = p->parent())
        if (Canvas* c = p->GetComponent<Canvas>(); c && c->enabled()) found = c;
    return found;
}

}  // namespace

void Dropdown::options(std::vector<std::string> list) {
    options_ = std::move(list);
    // The inner max keeps the upper bound at 0 for an empty list. A value of 4 with three options
    // left becomes 2, and no onValueChanged is raised for it.
    value_ = std::clamp(value_, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options_.insert(options_.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::captionText(Text* t) {
    caption_ = Handle<Text>(t);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // With no options the value is 0, which fails this test and blanks the caption instead of
    // reading past the end.
    if (Text* t = caption_.get()) t->text(value_ < static_cast<int>(options_.size()) ? options_[value_] : "");
}

void Dropdown::Set(int v, bool notify) {
    v = std::clamp(v, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    // Choosing the current option again, or a value clamped to it, tells the listeners nothing.
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged.Raise(value_);
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (expanded())
        Hide();
    else
        Show();
}

void Dropdown::OnDisable() {
    // The list hangs from the canvas and not from this element, so it would stay on screen if it
    // were not closed here.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnDestroy() {
    Hide();
}

void Dropdown::Show() {
    if (expanded() || options_.empty()) return;
    Canvas* canvas = RootCanvasOf(element());
    RectTransform* own = GetComponent<RectTransform>();
    if (!canvas || !own) return;
    RectTransform* canvasRect = canvas->GetComponent<RectTransform>();
    Element* root = canvas->element().CreateChild("DropdownList");
    Stretch(root);
    list_ = Handle<Element>(root);

    // A clear layer over the whole canvas: a tap beside the list closes it.
    auto* blockerImage = root->AddComponent<Image>();
    blockerImage->color(Color::Clear());
    // The callbacks hold a handle rather than this, so that they can tell when the dropdown is
    // gone.
    Handle<Dropdown> self(this);
    root->AddComponent<Button>()->onClick.Add([self] {
        if (self) self->Hide();
    });

    // Where the dropdown is, in the canvas's units.
    Rect ownRect = own->rect();
    Vector2 lowerLeft = RectTransform::ConvertPoint(*own, *canvasRect, ownRect.min());
    Vector2 upperRight = RectTransform::ConvertPoint(*own, *canvasRect, ownRect.max());
    Rect canvasArea = canvasRect->rect();
    // The 16 is 8 units of padding above and below the rows: five rows of 44 give 236.
    float height = itemHeight_ * static_cast<float>(options_.size()) + 16;
    bool below = lowerLeft.y - height >= canvasArea.y;

    Element* panel = root->CreateChild("Panel");
    auto* prt = panel->AddComponent<RectTransform>();
    prt->anchorMin({0, 0});
    prt->anchorMax({0, 0});
    // The pivot lies on the panel edge that touches the dropdown: its top when the list opens
    // below, its bottom when above.
    prt->pivot({0, below ? 1.0f : 0.0f});
    // Converted points count from the canvas's pivot, but the anchor is the canvas's lower-left
    // corner, so that corner is subtracted.
    prt->anchoredPosition({lowerLeft.x - canvasArea.x, (below ? lowerLeft.y : upperRight.y) - canvasArea.y});
    prt->sizeDelta({upperRight.x - lowerLeft.x, height});
    auto* panelImage = panel->AddComponent<Image>();
    panelImage->sprite(Sprites::Find("ui:popup"));
    panelImage->type(Image::Type::Sliced);
    panelImage->color(Token("surface", Color::White()));

    const TextStyle* body = Theme::Get().FindStyle("body");
    for (std::size_t i = 0; i < options_.size(); ++i) {
        Element* item = panel->CreateChild("Item " + std::to_string(i));
        auto* rt = item->AddComponent<RectTransform>();
        rt->anchorMin({0, 1});
        rt->anchorMax({1, 1});
        rt->pivot({0.5f, 1});
        rt->sizeDelta({-16, itemHeight_});
        // Rows hang from the panel's top: with a height of 44, row 2 starts at -8 - 88 = -96.
        rt->anchoredPosition({0, -8 - itemHeight_ * static_cast<float>(i)});
        auto* background = item->AddComponent<Image>();
        background->sprite(Sprites::Find("ui:round8"));
        background->type(Image::Type::Sliced);
        bool chosen = static_cast<int>(i) == value_;
        background->color(chosen ? Token("accentLight", Color::White()) : Token("surface", Color::White()));
        auto* button = item->AddComponent<Button>();
        int index = static_cast<int>(i);
        button->onClick.Add([self, index] {
            if (!self) return;
            // The value is set before the list closes, so listeners of onValueChanged still find
            // expanded() true.
            self->value(index);
            self->Hide();
        });
        Element* label = item->CreateChild("Text");
        auto* lrt = Stretch(label);
        lrt->offsetMin({16, 0});
        lrt->offsetMax({-16, 0});
        auto* text = label->AddComponent<Text>();
        if (body) text->settings(body->settings);
        text->alignment(TextAlign::MiddleLeft);
        text->bold(chosen);
        // Keeps the label out of ray-casts, so that the tap goes to the item's button.
        text->raycastTarget(false);
        text->text(options_[i]);
    }
}

void Dropdown::Hide() {
    if (Element* list = list_.get()) Destroy(list);
    // Emptied at once, so that expanded() is false from here on, whenever the destruction itself
    // takes place.
    list_ = Handle<Element>();
}

}  // namespace engine
