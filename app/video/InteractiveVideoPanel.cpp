/*
 * Turns the engine's node events into overlays on top of the picture. Init finds the fixed parts
 * once; after that a round runs from PrepareForShow, which subscribes to VideoManager, through
 * Show and Hide to HandleHideAnimationCompleted. A node that enters gets an overlay made from a
 * template and kept in the list of its kind; when the node exits, the overlay is told to hide, and
 * its hide event drops it from the list and gives the instance back. Still images go to the one
 * fixed still panel instead. Parts are held by handles and checked before use, so a missing one is
 * passed over.
 */
#include "app/video/InteractiveVideoPanel.h"

#include <algorithm>

#include "app/core/LanguageManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/core/ResourcesManager.h"
#include "app/core/Settings.h"
#include "app/ui/ViewsManager.h"
#include "app/video/FindPart.h"
#include "app/video/VideoManager.h"

namespace ovf {

// The flag lets the body run once; a second run would add the skip handler again and one click
// would count twice.
void InteractiveVideoPanel::Init() {
    if (initialized_) return;
    initialized_ = true;
    navigationBar_ = FindPart<NavigationBar>(element(), "NavigationBar");
    videoStillPanel_ = FindPart<VideoStillPanel>(element(), "VideoStillPanel");
    segmentEndPanel_ = FindPart<SegmentEndPanel>(element(), "SegmentEndPanel");
    videoEndPanel_ = FindPart<VideoEndPanel>(element(), "VideoEndPanel");
    videoPerspectiveButton_ = FindPart<VideoPerspectiveButton>(element(), "VideoPerspectiveButton");
    skipButton_ = FindPart<engine::Button>(element(), "SkipButton");
    skipButtonText_ = FindPart<engine::Text>(element(), "SkipButton/Text");
    if (engine::Button* skip = skipButton_.get()) skip->onClick.Add(this, &InteractiveVideoPanel::HandleSkipButtonClicked);
    if (NavigationBar* bar = navigationBar_.get()) bar->Init();
    if (VideoStillPanel* still = videoStillPanel_.get()) still->Init();
    if (SegmentEndPanel* panel = segmentEndPanel_.get()) panel->Init();
    if (VideoEndPanel* panel = videoEndPanel_.get()) panel->Init();
    if (VideoPerspectiveButton* perspective = videoPerspectiveButton_.get()) perspective->Init();
    videoButtons_.clear();
    videoTextPanels_.clear();
    videoImages_.clear();
}

// Compares whole strings, so the setting has to be written like the loaded Path, without a
// trailing "/". False while no data is loaded.
bool InteractiveVideoPanel::LoadedVideoIsTutorial_() const {
    const auto& data = VideoManager::Instance()->InteractiveVideoData();
    return data && data->Path == Settings::INTERACTIVE_VIDEO_TUTORIAL_VIDEO_ID();
}

void InteractiveVideoPanel::PrepareForShow() {
    if (NavigationBar* bar = navigationBar_.get()) bar->PrepareForShow();
    if (VideoStillPanel* still = videoStillPanel_.get()) still->PrepareForShow();
    if (SegmentEndPanel* panel = segmentEndPanel_.get()) panel->PrepareForShow();
    if (VideoEndPanel* panel = videoEndPanel_.get()) panel->PrepareForShow();
    if (VideoPerspectiveButton* perspective = videoPerspectiveButton_.get()) perspective->PrepareForShow();
    // Fetched at each preparation rather than in Init, so a language changed in between shows up.
    if (engine::Text* label = skipButtonText_.get())
        label->text(LanguageManager::Instance()->GetLanguageText(LanguageTextIDs::SKIP));
    if (engine::Button* skip = skipButton_.get()) skip->element().SetActive(LoadedVideoIsTutorial_());
    // Earlier subscriptions go first: preparing twice without a Hide between would otherwise
    // handle each node event twice and make two overlays for one node.
    StopListening_();
    VideoManager* manager = VideoManager::Instance();
    manager->OnSegmentStarted.Add(this, &InteractiveVideoPanel::HandleSegmentStarted_);
    manager->OnButtonNodeEntered.Add(this, &InteractiveVideoPanel::HandleButtonNodeEntered_);
    manager->OnButtonNodeExited.Add(this, &InteractiveVideoPanel::HandleButtonNodeExited_);
    manager->OnTextNodeEntered.Add(this, &InteractiveVideoPanel::HandleTextNodeEntered_);
    manager->OnTextNodeExited.Add(this, &InteractiveVideoPanel::HandleTextNodeExited_);
    manager->OnImageNodeEntered.Add(this, &InteractiveVideoPanel::HandleImageNodeEntered_);
    manager->OnImageNodeExited.Add(this, &InteractiveVideoPanel::HandleImageNodeExited_);
}

void InteractiveVideoPanel::Show() {
    ViewsManager::Instance()->EnableInteraction();
    element().SetActive(true);
    if (NavigationBar* bar = navigationBar_.get()) bar->Show();
    if (VideoStillPanel* still = videoStillPanel_.get()) still->Show();
    if (SegmentEndPanel* panel = segmentEndPanel_.get()) panel->Show();
    if (VideoEndPanel* panel = videoEndPanel_.get()) panel->Show();
    if (VideoPerspectiveButton* perspective = videoPerspectiveButton_.get()) perspective->Show();
    // The first segment's nodes entered before the panel listened: they enter again now.
    VideoManager* manager = VideoManager::Instance();
    // Runs after the fixed panels' Show because a still among these nodes goes straight to the
    // still panel. Without the true, nodes already marked entered would stay silent and have no
    // overlay.
    manager->CheckNodesAtTime(manager->CurrentInteractiveVideoTime(), true);
}

// Overlays still in a list after this are released by HandleHideAnimationCompleted, since node
// exits no longer reach the panel once it has stopped listening.
void InteractiveVideoPanel::Hide() {
    element().SetActive(false);
    if (NavigationBar* bar = navigationBar_.get()) bar->Hide();
    if (VideoStillPanel* still = videoStillPanel_.get()) still->Hide();
    if (SegmentEndPanel* panel = segmentEndPanel_.get()) panel->Hide();
    if (VideoEndPanel* panel = videoEndPanel_.get()) panel->Hide();
    if (VideoPerspectiveButton* perspective = videoPerspectiveButton_.get()) perspective->Hide();
    for (const auto& b : videoButtons_) if (VideoButton* o = b.get()) o->Hide(false);
    for (const auto& t : videoTextPanels_) if (VideoTextPanel* o = t.get()) o->Hide(false);
    for (const auto& i : videoImages_) if (VideoImage* o = i.get()) o->Hide(false);
    StopListening_();
}

void InteractiveVideoPanel::StopListening_() {
    // OnDestroy also ends up here, and by then the manager may be gone.
    if (!VideoManager::Exists()) return;
    VideoManager* manager = VideoManager::Instance();
    manager->OnSegmentStarted.RemoveAll(this);
    manager->OnButtonNodeEntered.RemoveAll(this);
    manager->OnButtonNodeExited.RemoveAll(this);
    manager->OnTextNodeEntered.RemoveAll(this);
    manager->OnTextNodeExited.RemoveAll(this);
    manager->OnImageNodeEntered.RemoveAll(this);
    manager->OnImageNodeExited.RemoveAll(this);
}

void InteractiveVideoPanel::HandleHideAnimationCompleted() {
    if (NavigationBar* bar = navigationBar_.get()) bar->HandleHideAnimationCompleted();
    if (VideoStillPanel* still = videoStillPanel_.get()) still->HandleHideAnimationCompleted();
    if (SegmentEndPanel* panel = segmentEndPanel_.get()) panel->HandleHideAnimationCompleted();
    if (VideoEndPanel* panel = videoEndPanel_.get()) panel->HandleHideAnimationCompleted();
    if (VideoPerspectiveButton* perspective = videoPerspectiveButton_.get()) perspective->HandleHideAnimationCompleted();
    // Takes the overlays that are left, whether or not their own hide has finished. The list is
    // cleared after the loop, so nothing called from the loop may change it.
    auto releaseAll = [this](auto& list) {
        for (const auto& handle : list) ReleaseOverlay_(handle.get());
        list.clear();
    };
    releaseAll(videoButtons_);
    releaseAll(videoTextPanels_);
    releaseAll(videoImages_);
}

void InteractiveVideoPanel::ReleaseOverlay_(VideoOverlay* overlay) {
    if (overlay == nullptr) return;
    // Unsubscribing comes first: a hide event raised by the next call would otherwise lead back
    // into HandleOverlayHideAnimationCompleted_, which would release the overlay a second time and
    // erase from the list that releaseAll is walking.
    overlay->OnHideAnimationCompleted.RemoveAll(this);
    overlay->HandleHideAnimationCompleted();
    // Stays last, as it gives back the element the overlay sits on; callers must not use the
    // pointer afterwards.
    ResourcesManager::Instance()->RemoveResourceInstance(&overlay->element());
}

void InteractiveVideoPanel::HandleSkipButtonClicked() {
    VideoManager::Instance()->PlaySavedInteractiveVideoAfterTutorial();
}

void InteractiveVideoPanel::HandleSegmentStarted_(const std::shared_ptr<SegmentNodeData>&) {
    // The loaded video can have changed since PrepareForShow, from the tutorial to the saved video
    // for instance, so the button is decided anew with each segment.
    if (engine::Button* skip = skipButton_.get()) skip->element().SetActive(LoadedVideoIsTutorial_());
    const bool endPanelShowing = (segmentEndPanel_ && segmentEndPanel_->isOpen()) ||
                                 (videoEndPanel_ && videoEndPanel_->isOpen());
    // With either end panel open, interaction is left as it is.
    if (!endPanelShowing) ViewsManager::Instance()->EnableInteraction();
}

// ---- Overlays ----

void InteractiveVideoPanel::AnchorRectTransform(engine::RectTransform* rect, Anchoring anchoring) {
    if (rect == nullptr) return;
    struct Place {
        engine::Vector2 point, offset;
    };
    // Indexed by the Anchoring value, so the rows must keep the enum's order. In a point, y = 1 is
    // the top. BottomRight (8) picks the last row, point (1, 0) with offset (-50, 50): the
    // overlay's lower right corner lies 50 left of and 50 above the panel's.
    static constexpr Place places[] = {
        {{0.0f, 1.0f}, {OFFSET_LEFT_, OFFSET_TOP_}},   {{0.5f, 1.0f}, {0.0f, OFFSET_TOP_}},
        {{1.0f, 1.0f}, {OFFSET_RIGHT_, OFFSET_TOP_}},  {{0.0f, 0.5f}, {OFFSET_LEFT_, 0.0f}},
        {{0.5f, 0.5f}, {0.0f, 0.0f}},                  {{1.0f, 0.5f}, {OFFSET_RIGHT_, 0.0f}},
        {{0.0f, 0.0f}, {OFFSET_LEFT_, OFFSET_BOTTOM_}}, {{0.5f, 0.0f}, {0.0f, OFFSET_BOTTOM_}},
        {{1.0f, 0.0f}, {OFFSET_RIGHT_, OFFSET_BOTTOM_}},
    };
    const auto index = static_cast<int>(anchoring);
    if (index < 0 || index >= static_cast<int>(std::size(places))) return;
    const Place& place = places[index];
    // Equal anchors pin the overlay to a single point instead of stretching it with the panel, and
    // the same point as pivot makes the offset count from the overlay's matching corner or edge.
    rect->anchorMin(place.point);
    rect->anchorMax(place.point);
    rect->pivot(place.point);
    rect->anchoredPosition(place.offset);
}

template <class Overlay>
Overlay* InteractiveVideoPanel::CreateOverlay_(const char* templatePath, Anchoring anchoring) {
    engine::Element* instance = ResourcesManager::Instance()->GetResourceInstance(templatePath);
    if (instance == nullptr) return nullptr;
    auto* overlay = instance->GetComponent<Overlay>();
    if (overlay == nullptr) {
        // The instance has no owner yet, so it is given back here or it would be left over.
        ResourcesManager::Instance()->RemoveResourceInstance(instance);
        return nullptr;
    }
    // First child: beneath the fixed panels and the overlays made earlier.
    instance->SetParent(&element(), 0);
    AnchorRectTransform(instance->GetComponent<engine::RectTransform>(), anchoring);
    // This event is what later takes the overlay out of its list and releases it; the caller has
    // to put it into that list.
    overlay->OnHideAnimationCompleted.Add(this, &InteractiveVideoPanel::HandleOverlayHideAnimationCompleted_);
    return overlay;
}

// Finds the overlay by the node's address, not its content. The overlay stays listed while it
// hides and is dropped by its hide event.
template <class Overlay>
void InteractiveVideoPanel::HideOverlayOf_(std::vector<engine::Handle<Overlay>>& list, const NodeData* node) {
    for (const auto& handle : list) {
        Overlay* overlay = handle.get();
        if (overlay != nullptr && overlay->node() == node) {
            overlay->Hide(true);
            // Leaves at once, since a hide that completes within the call may already have changed
            // the list.
            return;
        }
    }
}

void InteractiveVideoPanel::HandleButtonNodeEntered_(const std::shared_ptr<ButtonNodeData>& node) {
    if (!node) return;
    // Buttons choose their template by node; texts and images each have a single one.
    auto* overlay = CreateOverlay_<VideoButton>(VideoButton::TemplateFor(*node), node->Anchoring);
    if (overlay == nullptr) return;
    // Gives the overlay its node before it shows; HideOverlayOf_ later looks for that node.
    overlay->PrepareForShow(node);
    overlay->Show(true);
    videoButtons_.emplace_back(overlay);
}

void InteractiveVideoPanel::HandleButtonNodeExited_(const std::shared_ptr<ButtonNodeData>& node) {
    HideOverlayOf_(videoButtons_, node.get());
}

void InteractiveVideoPanel::HandleTextNodeEntered_(const std::shared_ptr<TextNodeData>& node) {
    if (!node) return;
    auto* overlay = CreateOverlay_<VideoTextPanel>(VideoTextPanel::TEMPLATE, node->Anchoring);
    if (overlay == nullptr) return;
    overlay->PrepareForShow(node);
    overlay->Show(true);
    videoTextPanels_.emplace_back(overlay);
}

void InteractiveVideoPanel::HandleTextNodeExited_(const std::shared_ptr<TextNodeData>& node) {
    HideOverlayOf_(videoTextPanels_, node.get());
}

void InteractiveVideoPanel::HandleImageNodeEntered_(const std::shared_ptr<ImageNodeData>& node) {
    if (!node) return;
    // A still gets no overlay and enters no list, so HandleImageNodeExited_ must make the same
    // split.
    if (node->IsStill) {
        if (VideoStillPanel* still = videoStillPanel_.get()) still->OpenWithImage(node);
        return;
    }
    auto* overlay = CreateOverlay_<VideoImage>(VideoImage::TEMPLATE, node->Anchoring);
    if (overlay == nullptr) return;
    overlay->PrepareForShow(node);
    overlay->Show(true);
    videoImages_.emplace_back(overlay);
}

void InteractiveVideoPanel::HandleImageNodeExited_(const std::shared_ptr<ImageNodeData>& node) {
    if (node && node->IsStill) {
        if (VideoStillPanel* still = videoStillPanel_.get()) still->HandleStillExited(node);
        return;
    }
    HideOverlayOf_(videoImages_, node.get());
}

// The event brings only the base type, so all three lists are searched. Entries whose overlay has
// died by other means are swept out on the way.
void InteractiveVideoPanel::HandleOverlayHideAnimationCompleted_(VideoOverlay* overlay) {
    if (overlay == nullptr) return;
    const engine::Handle<VideoOverlay> gone(overlay);
    auto drop = [&gone](auto& list) {
        std::erase_if(list, [&gone](const auto& handle) {
            return !handle.alive() || static_cast<VideoOverlay*>(handle.get()) == gone.get();
        });
    };
    drop(videoButtons_);
    drop(videoTextPanels_);
    drop(videoImages_);
    // Released only after the lists have let go of it, while the pointer compared above was still
    // valid.
    ReleaseOverlay_(overlay);
}

}  // namespace ovf
