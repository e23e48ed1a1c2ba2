#include "app/video/VideoManager.h"

#include <algorithm>
#include <utility>

#include "app/core/PluginManager.h"
#include "app/core/Settings.h"
#include "app/ui/ViewsManager.h"
#include "app/video/EngineMediaPlayer.h"
#include "app/video/InteractiveVideoAddresses.h"
#include "app/video/InteractiveVideoGate.h"
#include "app/video/ViewsVideoCanvases.h"
#include "engine/io/HttpClient.h"
#include "engine/io/HttpRequest.h"
#include "engine/io/Log.h"
#include "engine/platform/DeviceScreen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace ovf {

namespace {

// How far inside a segment the timeline rests once the segment has ended, so that the end is seen once.
constexpr float SEGMENT_END_REST = 0.01f;

}  // namespace

// ---- Start-up ----

MediaPlayer* VideoManager::FindPlatformMediaPlayer() {
    // On the desktop the engine's own player is the one. It sits below the main camera; a scene without
    // a camera is searched whole. Inactive elements count: the player's Init activates its element.
    engine::Scene* scene = engine::Scene::current();
    if (scene == nullptr) return nullptr;
    MediaPlayer* anywhere = nullptr;
    for (const auto& root : scene->roots()) {
        MediaPlayer* found = root->GetComponentInChildren<EngineMediaPlayer>(true);
        if (found == nullptr) continue;
        if (root->GetComponentInChildren<engine::Camera>(true) != nullptr) return found;
        if (anywhere == nullptr) anywhere = found;
    }
    return anywhere;
}

VideoControllerBase* VideoManager::FindVideoController() {
    engine::Scene* scene = engine::Scene::current();
    if (scene == nullptr) return nullptr;
    for (const auto& root : scene->roots()) {
        if (auto* found = root->GetComponentInChildren<VideoControllerBase>(true)) return found;
    }
    return nullptr;
}

void VideoManager::Init() {
    if (!mediaPlayer_) mediaPlayer_ = FindPlatformMediaPlayer();
    if (!mediaPlayer_) {
        // A scene without a player of its own still plays videos: the engine's player joins the manager.
        engine::Element* holder = element().scene().CreateElement("EngineMediaPlayer", &element());
        mediaPlayer_ = holder->AddComponent<EngineMediaPlayer>();
    }
    if (!videoController_) videoController_ = FindVideoController();
    if (MediaPlayer* player = mediaPlayer_.get()) {
        player->Init();
        player->OnError.Add(this, &VideoManager::OnPlayerError);
        player->OnEndReached.Add(this, &VideoManager::HandleVideoEnded);
        player->Volume(Settings::VIDEO_VOLUME);
    }
    if (VideoControllerBase* controller = videoController_.get()) {
        defaultPortraitParentTransform_ = controller->element().parent();
    }
    if (!canvases_) canvases_ = std::make_shared<ViewsVideoCanvases>();
    // The device back key closes an open interactive video as its close buttons do.
    ViewsManager::VideoCloser([] {
        if (VideoManager::Exists()) VideoManager::Instance()->CloseCurrentVideo();
    });
    enabled(false);
    OnVideoNodeEntered.Add(this, &VideoManager::HandleVideoNodeEntered);
    OnVideoNodeExited.Add(this, &VideoManager::HandleVideoNodeExited);
    if (VideoControllerBase* controller = videoController_.get()) controller->Init();
}

// ---- Starting videos ----

engine::RoutineHandle VideoManager::PlayInteractiveVideo(const std::string& folderUrl, int startSegment,
                                                         engine::Element* portraitParentTransform,
                                                         std::optional<float> overrideTime,
                                                         bool storeCurrentVideoInHistory) {
    if (storeCurrentVideoInHistory) {
        // While a load is pending the old video's place is what the viewer saw last; with nothing on
        // screen there is nothing to return to.
        if (interactiveVideoData_ && currentVideoSegment_) {
            videoHistory_.push_back({interactiveVideoData_->Path, CurrentInteractiveVideoTime()});
        } else if (onScreen_) {
            videoHistory_.push_back(*onScreen_);
        }
    }
    return StartLoading(folderUrl, startSegment, portraitParentTransform, overrideTime);
}

engine::RoutineHandle VideoManager::PlayInteractiveVideoTutorial(const std::string& folderUrl,
                                                                 engine::Element* portraitParentTransform) {
    postTutorialFolderUrl_ = folderUrl;
    return StartLoading(Settings::INTERACTIVE_VIDEO_TUTORIAL_VIDEO_ID(), 0, portraitParentTransform,
                        std::nullopt);
}

engine::RoutineHandle VideoManager::PlaySavedInteractiveVideoAfterTutorial() {
    return StartLoading(postTutorialFolderUrl_, 0, nullptr, std::nullopt);
}

engine::RoutineHandle VideoManager::StartLoading(std::string folderUrl, int startSegment,
                                                 engine::Element* portraitParentTransform,
                                                 std::optional<float> overrideTime) {
    // Only the latest request takes effect: an earlier load still waiting for its data file is dropped.
    CancelLoading();
    loadingRoutine_ = StartRoutine(
        CPlayInteractiveVideo(std::move(folderUrl), startSegment,
                              engine::Handle<engine::Element>(portraitParentTransform), overrideTime));
    return loadingRoutine_;
}

void VideoManager::CancelLoading() {
    if (loadingRoutine_) StopRoutine(loadingRoutine_);
    loadingRoutine_ = {};
}

engine::Routine VideoManager::CPlayInteractiveVideo(std::string folderUrl, int startSegment,
                                                    engine::Handle<engine::Element> portraitParentTransform,
                                                    std::optional<float> overrideTime) {
    OnInteractiveVideoPreparing.Raise();
    PrepareVideoPlayer(portraitParentTransform.get(), true, true);

    auto request = engine::HttpClient::Instance().Send(engine::HttpRequest::Get(DataFileUrl(folderUrl)));
    request = co_await request;
    onScreen_.reset();
    interactiveVideoData_ = GetInteractiveVideoDataOrHandleError(*request);
    request.reset();
    auto data = interactiveVideoData_;
    if (!data) co_return;

    data->Path = folderUrl;
    if (data->Segments->empty()) {
        OnVideoEnded.Raise();
        co_return;
    }
    const auto& segments = *data->Segments;
    data->TotalDuration = segments.back()->EndTime;

    std::shared_ptr<SegmentNodeData> segment;
    if (overrideTime) {
        for (const auto& candidate : segments) {
            if (candidate->IsActiveAt(*overrideTime)) {
                segment = candidate;
                break;
            }
        }
        if (!segment) {
            // Only a history record taken at the very end of a video lies outside every segment: the last
            // segment is shown at its end, where the viewer left it.
            segment = segments.back();
            overrideTime = segment->EndTime;
        }
    } else {
        const int last = static_cast<int>(segments.size()) - 1;
        segment = segments[static_cast<std::size_t>(std::clamp(startSegment, 0, last))];
    }

    PlaySegment(segment, overrideTime);
    enabled(true);
    OnInteractiveVideoPrepared.Raise();
}

void VideoManager::PrepareVideoPlayer(engine::Element* portraitParentTransform, bool prepareFullscreen,
                                      bool prepareInteractive) {
    engine::DeviceScreen::sleepTimeout(engine::SleepTimeout::NeverSleep);
    // What is on screen now, for a history record made before the new video is there.
    if (interactiveVideoData_ && currentVideoSegment_) {
        onScreen_ = VideoHistoryData{interactiveVideoData_->Path, CurrentInteractiveVideoTime()};
    } else if (!prepareInteractive) {
        onScreen_.reset();
    }
    if (portraitParentTransform != nullptr) currentPortraitTransform_ = portraitParentTransform;
    videoOpen_ = true;
    if (prepareFullscreen) {
        SetFullScreen(true);
    } else if (portraitParentTransform != nullptr) {
        MoveController(portraitParentTransform);
    }
    if (VideoControllerBase* controller = videoController_.get()) {
        ShowController(true);
        controller->SetRegularVideoPanelEnabled(!prepareInteractive);
        controller->SetVideoControlsEnabled(true);
        controller->SetScale();
    }
    overrideTime_.reset();
    hasPreparedVideoController_ = false;
    currentVideoNodeData_.reset();
    currentMainVideoNodeData_.reset();
    currentSecondaryVideoNodeData_.reset();
    currentVideoSegment_.reset();
    nextVideoSegment_.reset();
    isOnSecondaryTrack_ = false;
    lastGetNodesAtTime_ = -1.0f;
    CancelVideo();
    requestedPauseState_ = false;
    enabled(false);
}

void VideoManager::PlayRegularVideo(const std::string& videoURL, engine::Element* portraitParentTransform) {
    CancelLoading();
    interactiveVideoData_.reset();
    PrepareVideoPlayer(portraitParentTransform, true, false);
    PlayVideo(videoURL);
}

// ---- Segments and nodes ----

void VideoManager::PlaySegment(const std::shared_ptr<SegmentNodeData>& segmentNodeData,
                               std::optional<float> startTime) {
    const auto data = interactiveVideoData_;
    if (!data || !segmentNodeData) return;
    // The caller's pointer may be the field it replaces; keep the segment alive through the switch.
    const std::shared_ptr<SegmentNodeData> segment = segmentNodeData;
    currentVideoSegment_ = segment;
    nextVideoSegment_.reset();
    const auto& segments = *data->Segments;
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        if (segments[i] == segment) {
            nextVideoSegment_ = segments[i + 1];
            break;
        }
    }
    overrideTime_.reset();
    requestedPauseState_ = false;
    segmentEndRaised_ = false;

    const float t = startTime.value_or(segment->StartTime);
    CheckNodesAtTime(-1.0f, false);
    CheckNodesAtTime(t, false);
    // The start goes to the timeline as a time, not as a fraction of the whole: t / total * total can
    // come out just below t and land in the previous segment's file.
    SetTotalTime(t);
    if (VideoControllerBase* controller = videoController_.get()) {
        controller->SetTotalDuration(segment->Duration());
        controller->SetVideoControlsEnabled(true);
    }
    OnSegmentStarted.Raise(segment);
}

void VideoManager::Update() {
    if (!currentVideoSegment_) return;
    const float t = CurrentInteractiveVideoTime();
    // Once per PlaySegment, whatever led there: a seek to the end through a file change or a resumed
    // history record can bring the time to the end again after the end has been seen.
    if (!segmentEndRaised_ && t >= currentVideoSegment_->EndTime) {
        segmentEndRaised_ = true;
        const auto segment = currentVideoSegment_;
        overrideTime_ = segment->EndTime - SEGMENT_END_REST;
        requestedPauseState_ = true;
        if (MediaPlayer* player = mediaPlayer_.get()) player->Pause();
        // Disabled before the event: a handler that starts the next segment at once enables them again.
        if (VideoControllerBase* controller = videoController_.get())
            controller->SetVideoControlsEnabled(false);
        OnSegmentEnded.Raise(segment);
    }
    CheckNodesAtTime(CurrentInteractiveVideoTime(), false);
}

void VideoManager::CheckNodesAtTime(float time, bool forceReenable) {
    // Held here, so that a handler that stops the video or loads another cannot pull the list away
    // while it is walked.
    const auto data = interactiveVideoData_;
    if (!data) return;
    const auto m0 = currentMainVideoNodeData_;
    const auto s0 = currentSecondaryVideoNodeData_;
    const auto nodes = data->NodeDatas;
    for (const auto& node : *nodes) {
        if (!node->IsActiveAt(time)) node->CheckExitState();
    }
    for (const auto& node : *nodes) {
        if (node->IsActiveAt(time)) node->CheckEnterState(forceReenable);
    }
    if (time < 0.0f) return;
    if (isOnSecondaryTrack_) {
        const auto s = currentSecondaryVideoNodeData_;
        if (!s) {
            // The alternative perspective has ended: back to the main track at the same moment.
            SetActiveTrack(TrackType::MainVideo);
            return;
        }
        if (s == s0) return;
        PlayVideoNode(s, time);
    } else {
        const auto m = currentMainVideoNodeData_;
        if (m == m0) return;
        if (!m && m0) {
            MoveOverMainGap(time);
            return;
        }
        PlayVideoNode(m, time);
    }
}

void VideoManager::MoveOverMainGap(float time) {
    // The main track has no file here: on to the next main file of the segment, or to its end.
    const auto data = interactiveVideoData_;
    const auto segment = currentVideoSegment_;
    if (!data || !segment || time >= segment->EndTime) return;
    float next = segment->EndTime;
    for (const auto& node : *data->NodeDatas) {
        const auto* video = dynamic_cast<const VideoNodeData*>(node.get());
        if (video == nullptr || video->TrackType != TrackType::MainVideo) continue;
        if (video->StartTime > time && video->StartTime < next) next = video->StartTime;
    }
    overrideTime_ = next;
    if (next < segment->EndTime) CheckNodesAtTime(next, false);
}

void VideoManager::HandleVideoNodeEntered(const std::shared_ptr<VideoNodeData>& node) {
    if (!node) return;
    if (node->TrackType == TrackType::SecondaryVideo) {
        currentSecondaryVideoNodeData_ = node;
    } else {
        currentMainVideoNodeData_ = node;
    }
}

void VideoManager::HandleVideoNodeExited(const std::shared_ptr<VideoNodeData>& node) {
    if (!node) return;
    if (node->TrackType == TrackType::SecondaryVideo) {
        currentSecondaryVideoNodeData_.reset();
    } else {
        currentMainVideoNodeData_.reset();
    }
}

void VideoManager::PlayVideoNode(const std::shared_ptr<VideoNodeData>& node, std::optional<float> startTime) {
    // No node is active (a track handed over to nothing, or a check at the very end of the timeline):
    // the player keeps what it has.
    const auto data = interactiveVideoData_;
    if (!node || !data) return;
    const std::shared_ptr<VideoNodeData> keep = node;
    currentVideoNodeData_ = keep;
    isOnSecondaryTrack_ = keep->TrackType == TrackType::SecondaryVideo;
    if (startTime) overrideTime_ = startTime;
    PlayVideo(VideoFileUrl(data->Path, *keep));
}

void VideoManager::SetActiveTrack(ovf::TrackType trackType) {
    std::shared_ptr<VideoNodeData> node;
    if (trackType == TrackType::SecondaryVideo) {
        node = currentSecondaryVideoNodeData_;
        if (!node) return;
    } else if (trackType == TrackType::MainVideo) {
        node = currentMainVideoNodeData_;
    } else {
        return;
    }
    PlayVideoNode(node, CurrentInteractiveVideoTime());
}

int VideoManager::GetNodesAtTimeNonAlloc(float time) {
    if (lastGetNodesAtTime_ >= 0.0f && lastGetNodesAtTime_ == time) return lastNodesAtTimeCounter_;
    lastNodesAtTimeCounter_ = 0;
    if (const auto& data = interactiveVideoData_) {
        for (const auto& node : *data->NodeDatas) {
            if (!node->IsActiveAt(time)) continue;
            // Past the array's end the nodes are counted, never written.
            if (lastNodesAtTimeCounter_ < NODES_AT_TIME_CAPACITY) {
                nodesAtTimeResult_[static_cast<std::size_t>(lastNodesAtTimeCounter_)] = node;
            }
            ++lastNodesAtTimeCounter_;
        }
    }
    lastGetNodesAtTime_ = time;
    return lastNodesAtTimeCounter_;
}

// ---- The player ----

void VideoManager::PlayVideo(const std::string& url) {
    // A file of the same video follows: the last picture stays until the next file's first frame.
    CancelVideo(true);
    MediaPlayer* player = mediaPlayer_.get();
    if (player == nullptr) return;
    player->Path(url);
    player->OnPrepared.Add(this, &VideoManager::HandlePlayerPrepared);
    player->Prepare();
}

void VideoManager::CancelVideo(bool handOver) {
    MediaPlayer* player = mediaPlayer_.get();
    if (player != nullptr) player->OnPrepared.Remove(this, &VideoManager::HandlePlayerPrepared);
    if (waitForReadyRoutine_) StopRoutine(waitForReadyRoutine_);
    waitForReadyRoutine_ = {};
    if (player == nullptr) return;
    if (handOver) {
        player->HandOver();
    } else {
        player->Stop();
    }
}

void VideoManager::HandlePlayerPrepared() {
    if (MediaPlayer* player = mediaPlayer_.get())
        player->OnPrepared.Remove(this, &VideoManager::HandlePlayerPrepared);
    if (waitForReadyRoutine_) StopRoutine(waitForReadyRoutine_);
    waitForReadyRoutine_ = StartRoutine(CWaitForReady_());
}

engine::Routine VideoManager::CWaitForReady_() {
    while (mediaPlayer_ && !mediaPlayer_->IsReady()) co_await engine::NextFrame{};
    MediaPlayer* player = mediaPlayer_.get();
    if (player == nullptr) co_return;
    if (!hasPreparedVideoController_) {
        if (VideoControllerBase* controller = videoController_.get()) controller->Prepare(*player);
        hasPreparedVideoController_ = true;
    }
    if (interactiveVideoData_) {
        SetTime(CurrentInteractiveVideoTime());
        overrideTime_.reset();
    } else if (VideoControllerBase* controller = videoController_.get()) {
        controller->SetTotalDuration(static_cast<float>(player->Length()) / 1000.0f);
    }
    if (!requestedPauseState_) player->Play();
    waitForReadyRoutine_ = {};
}

void VideoManager::HandleVideoEnded() {
    if (!interactiveVideoData_) {
        OnVideoEnded.Raise();
        return;
    }
    if (!currentVideoNodeData_ || !currentVideoSegment_) return;
    const float e = currentVideoNodeData_->EndTime;
    // Inside a segment the next main-track file takes over; at a segment's end the per-frame step sees
    // the time reach the end.
    if (e != currentVideoSegment_->EndTime && e != interactiveVideoData_->TotalDuration)
        CheckNodesAtTime(e, false);
}

void VideoManager::OnPlayerError(const std::string& /*error*/) {
    OnVideoEnded.Raise();
}

// ---- Time ----

float VideoManager::CurrentInteractiveVideoTime() const {
    if (overrideTime_) return *overrideTime_;
    if (!currentVideoNodeData_) return 0.0f;
    const MediaPlayer* player = mediaPlayer_.get();
    if (player != nullptr) {
        const int64_t time = player->Time();
        if (time >= 0 && time < player->Length()) {
            return currentVideoNodeData_->StartTime + static_cast<float>(time) / 1000.0f;
        }
    }
    return currentVideoNodeData_->EndTime;
}

float VideoManager::CurrentInteractiveSegmentTime() const {
    if (!currentVideoSegment_) return 0.0f;
    return CurrentInteractiveVideoTime() - currentVideoSegment_->StartTime;
}

void VideoManager::SetTime(float time) {
    MediaPlayer* player = mediaPlayer_.get();
    if (player != nullptr && player->IsReady()) {
        const float length = static_cast<float>(player->Length()) / 1000.0f;
        const float start = currentVideoNodeData_ ? currentVideoNodeData_->StartTime : 0.0f;
        // A file that reports no length yet is put at its start rather than at a division by zero.
        const float position = length > 0.0f ? (time - start) / length : 0.0f;
        player->Position(std::clamp(position, 0.0f, 1.0f));
    } else {
        overrideTime_ = time;
    }
}

void VideoManager::SetNormalizedTotalPosition(float value) {
    const auto data = interactiveVideoData_;
    if (!data) {
        if (MediaPlayer* player = mediaPlayer_.get()) player->Position(value);
        return;
    }
    SetTotalTime(data->TotalDuration * value);
}

void VideoManager::SetTotalTime(float t) {
    if (currentVideoNodeData_ && currentVideoNodeData_->StartTime <= t &&
        t <= currentVideoNodeData_->EndTime) {
        SetTime(t);
    } else {
        overrideTime_ = t;
        CheckNodesAtTime(t, false);
    }
}

void VideoManager::SetNormalizedSegmentPosition(float value) {
    if (interactiveVideoData_ && currentVideoSegment_) {
        // Straight to the time within the segment; a detour through a fraction of the whole could
        // round it into the neighbouring segment (and divide by a total of zero).
        SetTotalTime(currentVideoSegment_->StartTime + currentVideoSegment_->Duration() * value);
        return;
    }
    SetNormalizedTotalPosition(value);
}

// ---- Pausing ----

void VideoManager::Pause() {
    if (requestedPauseState_) return;
    requestedPauseState_ = true;
    MediaPlayer* player = mediaPlayer_.get();
    if (player != nullptr && player->IsReady()) player->Pause();
}

void VideoManager::Unpause() {
    if (!requestedPauseState_) return;
    requestedPauseState_ = false;
    MediaPlayer* player = mediaPlayer_.get();
    if (player != nullptr && player->IsReady()) player->Play();
}

void VideoManager::TogglePause() {
    requestedPauseState_ = !requestedPauseState_;
    // A file still loading is left alone: the wait for readiness honours the flag.
    MediaPlayer* player = mediaPlayer_.get();
    if (player == nullptr || !player->IsReady()) return;
    if (requestedPauseState_) {
        player->Pause();
    } else {
        player->Play();
    }
}

// ---- Full screen and the controller's place ----

void VideoManager::SetFullScreen(bool fullScreen) {
    if (isFullScreen_ == fullScreen) return;
    isFullScreen_ = fullScreen;
    VideoControllerBase* controller = videoController_.get();
    if (fullScreen) {
        if (canvases_) canvases_->ShowVideoCanvas();
        // Without a container of its own the controller goes onto the views' full-screen video canvas.
        if (!videoCanvas_) videoCanvas_ = ViewsVideoCanvases::VideoCanvasElement();
        MoveController(videoCanvas_.get());
        if (controller != nullptr) controller->SetScale();
        if (canvases_) canvases_->HidePortraitViewsCanvas();
    } else {
        if (canvases_) canvases_->ShowPortraitViewsCanvas();
        MoveController(currentPortraitTransform_.get());
        if (controller != nullptr) controller->SetScale();
        if (canvases_) canvases_->HideVideoCanvas();
    }
    PluginManager::Instance()->SetFullScreen(isFullScreen_);
    // A video opened without a portrait container has no place outside full screen: leaving full
    // screen ends it, and its owner returns to the view that opened it.
    if (!fullScreen && !currentPortraitTransform_ && videoOpen_) OnVideoEnded.Raise();
}

void VideoManager::ToggleFullScreen() {
    SetFullScreen(!isFullScreen_);
}

void VideoManager::AdjustPortraitPlayerScale() {
    VideoControllerBase* controller = videoController_.get();
    if (!isFullScreen_ && controller != nullptr && controller->element().activeSelf()) controller->SetScale();
}

void VideoManager::MoveController(engine::Element* parent) {
    VideoControllerBase* controller = videoController_.get();
    if (controller != nullptr && parent != nullptr) controller->element().SetParent(parent);
}

void VideoManager::ShowController(bool visible) {
    if (VideoControllerBase* controller = videoController_.get()) controller->element().SetActive(visible);
}

// ---- Leaving ----

void VideoManager::CloseCurrentVideo() {
    if (videoHistory_.empty()) {
        OnVideoEnded.Raise();
        return;
    }
    VideoHistoryData back = std::move(videoHistory_.back());
    videoHistory_.pop_back();
    PlayInteractiveVideo(back.folderPath, -1, nullptr, back.time, false);
}

void VideoManager::StopVideo() {
    engine::DeviceScreen::sleepTimeout(engine::SleepTimeout::SystemSetting);
    CancelLoading();
    CancelVideo();
    videoOpen_ = false;
    hasPreparedVideoController_ = false;
    currentVideoSegment_.reset();
    currentVideoNodeData_.reset();
    interactiveVideoData_.reset();
    // The views come back: the full-screen canvas goes away with the video.
    if (isFullScreen_) SetFullScreen(false);
    if (VideoControllerBase* controller = videoController_.get()) {
        controller->Stop();
        ShowController(false);
        MoveController(defaultPortraitParentTransform_.get());
    }
    enabled(false);
    videoHistory_.clear();
    onScreen_.reset();
    interactiveVideoData_.reset();
}

}  // namespace ovf
