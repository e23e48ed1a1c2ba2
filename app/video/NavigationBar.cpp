/*
 * Builds and runs the row of chapter buttons over a video. Init finds the parts and binds the
 * clicks, PrepareForShow picks the back or close button and fills the scroll content from the
 * video's segments, and Show lays the row out and scrolls to the current chapter. While the bar is
 * up, the manager's OnSegmentStarted moves the mark and the scroll position; a tap on a chapter
 * hands its segment to VideoManager and doesn't touch the mark itself. Hide ends the subscription,
 * and HandleHideAnimationCompleted then gives the buttons back.
 */
#include "app/video/NavigationBar.h"

#include <algorithm>

#include "app/core/ResourcesManager.h"
#include "app/core/Settings.h"
#include "app/ui/ViewsManager.h"
#include "app/video/VideoManager.h"
#include "engine/ui/Layout.h"
#include "engine/widgets/Button.h"

namespace ovf {

// ---- Chapter buttons ----

void NavigationButton::PrepareForShow(const std::shared_ptr<SegmentNodeData>& segment) {
    // A button may be prepared more than once. The authored colours must be read before the first
    // DisplayAsSelected overwrites them, and the click handler must be bound a single time, or one
    // tap would play the segment twice.
    if (!initialized_) {
        initialized_ = true;
        backgroundImage_ = GetComponent<engine::Image>();
        if (engine::Element* label = element().Find("Text")) text_ = label->GetComponent<engine::Text>();
        if (engine::Image* background = backgroundImage_.get()) defaultBackgroundColor_ = background->color();
        if (engine::Text* text = text_.get()) defaultTextColor_ = text->color();
        if (auto* button = GetComponent<engine::Button>())
            button->onClick.Add(this, &NavigationButton::HandleNavigationButtonClicked);
    }
    segment_ = segment;
    if (engine::Text* text = text_.get()) text->text(segment ? segment->Name : std::string());
    // Without the null test, a button with no segment would match a manager with no current
    // segment and be marked.
    if (segment && segment == VideoManager::Instance()->CurrentVideoSegment()) {
        DisplayAsSelected();
    } else {
        DisplayAsDefault();
    }
}

void NavigationButton::DisplayAsSelected() {
    if (engine::Image* background = backgroundImage_.get()) background->color(selectedBackgroundColor_);
    if (engine::Text* text = text_.get()) text->color(selectedTextColor_);
}

void NavigationButton::DisplayAsDefault() {
    if (engine::Image* background = backgroundImage_.get()) background->color(defaultBackgroundColor_);
    if (engine::Text* text = text_.get()) text->color(defaultTextColor_);
}

void NavigationButton::HandleNavigationButtonClicked() {
    if (!segment_) return;
    ViewsManager::Instance()->DisableInteraction();
    // The local copy keeps the segment alive through the call, even if this button is given
    // another one meanwhile.
    const auto segment = segment_;
    VideoManager::Instance()->PlaySegment(segment, std::nullopt);
}

// ---- The bar ----

void NavigationBar::Init() {
    if (initialized_) return;
    initialized_ = true;
    if (engine::Element* scroll = element().Find("ScrollRect")) {
        scrollRect_ = scroll->GetComponent<engine::ScrollRect>();
        scrollRectTransform_ = scroll->GetComponent<engine::RectTransform>();
    }
    if (engine::ScrollRect* scroll = scrollRect_.get()) {
        if (engine::RectTransform* content = scroll->content()) {
            scrollContentRectTransform_ = content;
            scrollContentLayoutGroup_ = content->element().GetComponent<engine::HorizontalLayoutGroup>();
        }
    }
    backButton_ = element().Find("BackButton");
    closeButton_ = element().Find("CloseButton");
    if (auto* back = backButton_ ? backButton_->GetComponent<engine::Button>() : nullptr)
        back->onClick.Add(this, &NavigationBar::HandleBackButtonClicked);
    if (auto* close = closeButton_ ? closeButton_->GetComponent<engine::Button>() : nullptr)
        close->onClick.Add(this, &NavigationBar::HandleCloseButtonClicked);
    navigationButtons_.clear();
}

void NavigationBar::PrepareForShow() {
    VideoManager* manager = VideoManager::Instance();
    const auto& data = manager->InteractiveVideoData();
    const bool tutorial = data && data->Path == Settings::INTERACTIVE_VIDEO_TUTORIAL_VIDEO_ID();
    auto show = [](const engine::Handle<engine::Element>& e, bool visible) {
        if (engine::Element* element = e.get()) element->SetActive(visible);
    };
    // The tutorial and a video reached from another one have no chapters.
    if (tutorial) {
        show(backButton_, false);
        show(closeButton_, true);
    } else if (manager->hasVideoHistory()) {
        show(backButton_, true);
        show(closeButton_, false);
    } else {
        show(closeButton_, true);
        show(backButton_, false);
        engine::RectTransform* content = scrollContentRectTransform_.get();
        if (data && content != nullptr) {
            for (const auto& segment : *data->Segments) {
                engine::Element* instance = ResourcesManager::Instance()->GetResourceInstance(NavigationButton::TEMPLATE);
                if (instance == nullptr) continue;
                instance->SetParent(&content->element());
                auto* button = instance->GetComponent<NavigationButton>();
                // An instance without the component can't serve as a chapter and goes back at
                // once; left in the content, it would have no handle in navigationButtons_ to
                // remove it by later.
                if (button == nullptr) {
                    ResourcesManager::Instance()->RemoveResourceInstance(instance);
                    continue;
                }
                button->PrepareForShow(segment);
                // Buttons are appended here and the list is emptied in
                // HandleHideAnimationCompleted, so that must run between two shows, or the
                // chapters of both would stand in the bar.
                navigationButtons_.emplace_back(button);
            }
        }
    }
    if (engine::ScrollRect* scroll = scrollRect_.get()) scroll->normalizedPosition({0.0f, 0.0f});
    // Removing first leaves one subscription however often the bar is prepared.
    manager->OnSegmentStarted.RemoveAll(this);
    manager->OnSegmentStarted.Add(this, &NavigationBar::HandleSegmentStarted_);
}

void NavigationBar::Show() {
    if (!VideoManager::Instance()->CurrentVideoSegment()) return;
    // The scroll below reads the buttons' rects, so the layout pass is forced now instead of being
    // left for later.
    if (engine::RectTransform* content = scrollContentRectTransform_.get())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    ScrollToCurrentVideoButton_();
}

void NavigationBar::Hide() {
    // Also reached from OnDestroy, when the manager may already be gone.
    if (VideoManager::Exists()) VideoManager::Instance()->OnSegmentStarted.RemoveAll(this);
}

void NavigationBar::HandleHideAnimationCompleted() {
    for (const auto& handle : navigationButtons_) {
        if (NavigationButton* button = handle.get())
            ResourcesManager::Instance()->RemoveResourceInstance(&button->element());
    }
    navigationButtons_.clear();
}

void NavigationBar::HandleSegmentStarted_(const std::shared_ptr<SegmentNodeData>& segment) {
    for (const auto& handle : navigationButtons_) {
        NavigationButton* button = handle.get();
        if (button == nullptr) continue;
        if (button->segment() == segment) {
            button->DisplayAsSelected();
        } else {
            button->DisplayAsDefault();
        }
    }
    ScrollToCurrentVideoButton_();
}

float NavigationBar::ScrollPositionFor(float previousButtonX, bool atStart, float spacing, float contentWidth,
                                       float viewportWidth) {
    // With content 1000 wide, a viewport of 400, the previous button at 330 and spacing 10, room
    // is 600, b is 330 - 10 - 20 = 300 and the position is 0.5. The clamp holds the last chapters
    // at 1, where b can exceed the room.
    const float room = contentWidth - viewportWidth;
    if (room <= 0.0f) return 0.0f;
    const float b = atStart ? 0.0f : previousButtonX - spacing - ADDITIONAL_OFFSET_;
    return std::clamp(b / room, 0.0f, 1.0f);
}

void NavigationBar::ScrollToCurrentVideoButton_() {
    if (navigationButtons_.empty()) return;
    engine::ScrollRect* scroll = scrollRect_.get();
    engine::RectTransform* content = scrollContentRectTransform_.get();
    engine::RectTransform* viewport = scrollRectTransform_.get();
    if (scroll == nullptr || content == nullptr || viewport == nullptr) return;
    const auto& current = VideoManager::Instance()->CurrentVideoSegment();
    // Without a match f stays 0 and the bar goes to its start.
    int f = 0;
    for (std::size_t i = 0; i < navigationButtons_.size(); ++i) {
        NavigationButton* button = navigationButtons_[i].get();
        if (button != nullptr && button->segment() == current) f = static_cast<int>(i);
    }
    // The first and the second chapter both give i = 0, which counts as the start; the fifth (f =
    // 4) puts the fourth at the left edge.
    const int i = std::max(0, f - 1);
    float x = 0.0f;
    if (NavigationButton* previous = navigationButtons_[static_cast<std::size_t>(i)].get()) {
        // The anchored position is that of the pivot: at 300, with width 200 and pivot 0.5, the
        // left edge is at 200.
        if (auto* rect = previous->GetComponent<engine::RectTransform>()) {
            // The button's left edge within the content.
            x = rect->anchoredPosition().x - rect->rect().width * rect->pivot().x;
        }
    }
    const float spacing = scrollContentLayoutGroup_ ? scrollContentLayoutGroup_->spacing() : 0.0f;
    const float contentWidth = content->rect().width;
    const float viewportWidth = viewport->rect().width;
    // Dragging is allowed just when the row is wider than the viewport.
    scroll->horizontal(contentWidth > viewportWidth);
    scroll->normalizedPosition({ScrollPositionFor(x, i == 0, spacing, contentWidth, viewportWidth), 0.0f});
}

void NavigationBar::HandleBackButtonClicked() {
    VideoManager::Instance()->CloseCurrentVideo();
}

void NavigationBar::HandleCloseButtonClicked() {
    VideoManager::Instance()->CloseCurrentVideo();
}

}  // namespace ovf
