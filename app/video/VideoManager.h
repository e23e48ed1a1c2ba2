#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/backend/json/Json.h"
#include "app/core/Singleton.h"
#include "app/video/InteractiveVideoData.h"
#include "app/video/MediaPlayer.h"
#include "app/video/VideoCanvases.h"
#include "app/video/VideoControllerBase.h"
#include "engine/loop/Event.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"

namespace ovf {

// An event that carries one node of a kind.
template <class Kind>
using NodeDataEvent = engine::Event<const std::shared_ptr<Kind>&>;
using VideoManagerEvent = engine::Event<>;

// The engine that plays interactive videos (and plain, regular ones). For an interactive video it
// fetches the data file, keeps one timeline, plays one segment at a time, switches the media player
// between the files the video nodes name, raises entered and exited events for every timed node and
// stops at the end of each segment.
//
// Its per-frame step (Update) runs from the end of a successful load until the next preparation or
// stop; it allocates nothing.
class VideoManager : public Singleton<VideoManager> {
  public:
    static constexpr int NODES_AT_TIME_CAPACITY = 16;
    // How the data file is read: "$type" members honoured (restricted to the node kinds) and keys
    // matched without regard to letter case.
    static constexpr json::ReadOptions jsonSerializerSettings{.caseInsensitiveKeys = true,
                                                              .typeMembers = true};

    void Init() override;

    // Starts the loading routine and returns its handle. A newer load or a stop cancels a loading
    // routine that is still waiting for its data file.
    engine::RoutineHandle PlayInteractiveVideo(const std::string& folderUrl, int startSegment,
                                               engine::Element* portraitParentTransform,
                                               std::optional<float> overrideTime,
                                               bool storeCurrentVideoInHistory);
    engine::RoutineHandle PlayInteractiveVideoTutorial(const std::string& folderUrl,
                                                       engine::Element* portraitParentTransform);
    engine::RoutineHandle PlaySavedInteractiveVideoAfterTutorial();
    void PlayRegularVideo(const std::string& videoURL, engine::Element* portraitParentTransform);
    void PlaySegment(const std::shared_ptr<SegmentNodeData>& segmentNodeData, std::optional<float> startTime);
    void StopVideo();
    void CloseCurrentVideo();

    void TogglePause();
    void Pause();
    void Unpause();

    void SetFullScreen(bool fullScreen);
    void ToggleFullScreen();
    void AdjustPortraitPlayerScale();

    // A fraction 0..1 of the current segment (of the file, for a regular video).
    void SetNormalizedSegmentPosition(float value);
    void OnPlayerError(const std::string& error);
    // Timeline seconds.
    void SetTime(float time);
    void SetActiveTrack(ovf::TrackType trackType);
    void CheckNodesAtTime(float time, bool forceReenable);
    // Writes the nodes active at time into NodesAtTimeResult (at most its 16 entries) and returns how
    // many nodes are active, which may be more than were written.
    int GetNodesAtTimeNonAlloc(float time);

    bool IsFullScreen() const { return isFullScreen_; }
    bool IsVideoOpen() const { return videoOpen_; }
    const std::shared_ptr<ovf::InteractiveVideoData>& InteractiveVideoData() const {
        return interactiveVideoData_;
    }
    const std::shared_ptr<VideoNodeData>& CurrentVideoNodeData() const { return currentVideoNodeData_; }
    const std::shared_ptr<SegmentNodeData>& CurrentVideoSegment() const { return currentVideoSegment_; }
    const std::shared_ptr<SegmentNodeData>& NextVideoSegment() const { return nextVideoSegment_; }
    bool IsOnSecondaryTrack() const { return isOnSecondaryTrack_; }
    void IsOnSecondaryTrack(bool value) { isOnSecondaryTrack_ = value; }
    const std::array<std::shared_ptr<NodeData>, NODES_AT_TIME_CAPACITY>& NodesAtTimeResult() const {
        return nodesAtTimeResult_;
    }
    bool hasVideoHistory() const { return !videoHistory_.empty(); }
    float CurrentInteractiveVideoTime() const;
    float CurrentInteractiveSegmentTime() const;

    engine::Event<> OnInteractiveVideoPreparing;
    engine::Event<> OnInteractiveVideoPrepared;
    NodeDataEvent<VideoNodeData> OnVideoNodeEntered;
    NodeDataEvent<VideoNodeData> OnVideoNodeExited;
    NodeDataEvent<ButtonNodeData> OnButtonNodeEntered;
    NodeDataEvent<ButtonNodeData> OnButtonNodeExited;
    NodeDataEvent<ImageNodeData> OnImageNodeEntered;
    NodeDataEvent<ImageNodeData> OnImageNodeExited;
    NodeDataEvent<SegmentNodeData> OnSegmentStarted;
    NodeDataEvent<SegmentNodeData> OnSegmentEnded;
    NodeDataEvent<TextNodeData> OnTextNodeEntered;
    NodeDataEvent<TextNodeData> OnTextNodeExited;
    VideoManagerEvent OnVideoEnded;

    // The scene's references, set when the scene is built and before Init. Without a player set here,
    // Init finds the platform's player in the scene (or gives the manager one); without a controller it
    // looks for one in the scene; without canvases nothing is switched for full screen.
    void mediaPlayer(MediaPlayer* player) { mediaPlayer_ = player; }
    MediaPlayer* mediaPlayer() const { return mediaPlayer_.get(); }
    void videoController(VideoControllerBase* controller) { videoController_ = controller; }
    void videoCanvas(engine::Element* container) { videoCanvas_ = container; }
    void videoCanvases(std::shared_ptr<VideoCanvases> canvases) { canvases_ = std::move(canvases); }

    // The per-frame step.
    void Update() override;

  private:
    struct VideoHistoryData {
        std::string folderPath;
        float time = 0.0f;
    };

    engine::RoutineHandle StartLoading(std::string folderUrl, int startSegment,
                                       engine::Element* portraitParentTransform,
                                       std::optional<float> overrideTime);
    engine::Routine CPlayInteractiveVideo(std::string folderUrl, int startSegment,
                                          engine::Handle<engine::Element> portraitParentTransform,
                                          std::optional<float> overrideTime);
    void PrepareVideoPlayer(engine::Element* portraitParentTransform, bool prepareFullscreen,
                            bool prepareInteractive);
    void PlayVideoNode(const std::shared_ptr<VideoNodeData>& node, std::optional<float> startTime);
    void PlayVideo(const std::string& url);
    void CancelVideo(bool handOver = false);
    void CancelLoading();
    void HandlePlayerPrepared();
    engine::Routine CWaitForReady_();
    void HandleVideoEnded();
    void SetNormalizedTotalPosition(float value);
    // Moves the timeline to t: within the file the player seeks, beyond it the nodes change.
    void SetTotalTime(float t);
    void MoveOverMainGap(float time);
    void HandleVideoNodeEntered(const std::shared_ptr<VideoNodeData>& node);
    void HandleVideoNodeExited(const std::shared_ptr<VideoNodeData>& node);
    void MoveController(engine::Element* parent);
    void ShowController(bool visible);
    static MediaPlayer* FindPlatformMediaPlayer();
    static VideoControllerBase* FindVideoController();

    engine::Handle<VideoControllerBase> videoController_;
    engine::Handle<engine::Element> videoCanvas_;
    engine::Handle<engine::Element> currentPortraitTransform_;
    bool hasPreparedVideoController_ = false;
    engine::Handle<engine::Element> defaultPortraitParentTransform_;
    engine::Handle<MediaPlayer> mediaPlayer_;
    engine::RoutineHandle waitForReadyRoutine_;
    engine::RoutineHandle loadingRoutine_;
    bool isFullScreen_ = false;
    std::shared_ptr<ovf::InteractiveVideoData> interactiveVideoData_;
    std::shared_ptr<VideoNodeData> currentVideoNodeData_;
    std::shared_ptr<VideoNodeData> currentMainVideoNodeData_;
    std::shared_ptr<VideoNodeData> currentSecondaryVideoNodeData_;
    std::shared_ptr<SegmentNodeData> currentVideoSegment_;
    std::shared_ptr<SegmentNodeData> nextVideoSegment_;
    bool isOnSecondaryTrack_ = false;
    std::optional<float> overrideTime_;
    float lastGetNodesAtTime_ = -1.0f;
    int lastNodesAtTimeCounter_ = 0;
    std::array<std::shared_ptr<NodeData>, NODES_AT_TIME_CAPACITY> nodesAtTimeResult_{};
    bool requestedPauseState_ = false;
    bool segmentEndRaised_ = false;
    bool videoOpen_ = false;  // from a video's preparation until StopVideo
    std::optional<VideoHistoryData> onScreen_;
    std::vector<VideoHistoryData> videoHistory_;  // a stack: the back is the top
    std::string postTutorialFolderUrl_;
    std::shared_ptr<VideoCanvases> canvases_;
};

}  // namespace ovf
