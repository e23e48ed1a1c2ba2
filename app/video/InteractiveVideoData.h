#pragma once

// The records of an interactive video's data file: the timed nodes of every track, the segments (the
// chapters the viewer plays one at a time) and the video itself. Times are seconds on the video's own
// timeline; a node is active from its StartTime (inclusive) up to its EndTime (exclusive).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "app/backend/json/Field.h"
#include "app/backend/records/Common.h"
#include "app/backend/records/Response.h"

namespace ovf {

enum class TrackType : int32_t { MainVideo = 0, SecondaryVideo = 1, Overlay = 2, Segment = 3 };

enum class Anchoring : int32_t {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    MiddleLeft = 3,
    Middle = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8
};

// The name of the app's code module that follows the class name in every "$type" of a data file; the
// content store writes the same token.
inline constexpr std::string_view NODE_TYPE_MODULE = "Ovenfeest";

// The base of every node kind. A node keeps one piece of state: whether it has raised its entered
// event without the matching exited one. The engine's node check drives it.
class NodeData : public std::enable_shared_from_this<NodeData> {
  public:
    virtual ~NodeData() = default;

    std::string Name;
    ovf::TrackType TrackType = ovf::TrackType::MainVideo;
    float StartTime = 0.0f;
    float EndTime = 0.0f;

    float Duration() const { return EndTime - StartTime; }

    // Whether the node is active at a timeline time: start inclusive, end exclusive.
    bool IsActiveAt(float time) const { return StartTime <= time && time < EndTime; }

    // Marks the node entered and raises its entered event, unless it is entered already; force raises
    // the event again for a node that is entered (an overlay panel shown anew rebuilds its overlays).
    void CheckEnterState(bool force);
    // Marks the node exited and raises its exited event, if it was entered.
    void CheckExitState();
    bool isEntered() const { return lastEntered_; }

    // "ClassName: {json}", for logging.
    virtual std::string ToString() const = 0;

    static constexpr auto Fields() {
        return std::make_tuple(
            json::Field("Name", &NodeData::Name), json::Field("TrackType", &NodeData::TrackType),
            json::Field("StartTime", &NodeData::StartTime), json::Field("EndTime", &NodeData::EndTime),
            json::Computed("Duration", &NodeData::Duration));
    }

  protected:
    virtual void OnNodeEntered() = 0;
    virtual void OnNodeExited() = 0;

    // The node as the shared pointer that holds it (empty for a node that is not held by one).
    template <class Kind>
    std::shared_ptr<Kind> Self() {
        return std::static_pointer_cast<Kind>(weak_from_this().lock());
    }

  private:
    bool lastEntered_ = false;
};

struct InteractiveVideoLinkData {
    std::string InteractiveVideoId;
    int32_t StartSegment = 0;

    static constexpr auto Fields() {
        return std::make_tuple(
            json::Field("InteractiveVideoId", &InteractiveVideoLinkData::InteractiveVideoId),
            json::Field("StartSegment", &InteractiveVideoLinkData::StartSegment));
    }
};

// What tapping a node leads to: a web address, which wins when it is not empty, or a jump into an
// interactive video.
struct LinkData {
    Ref<ovf::InteractiveVideoLinkData> InteractiveVideoLinkData;
    std::string Url;

    static constexpr auto Fields() {
        return std::make_tuple(json::Field("InteractiveVideoLinkData", &LinkData::InteractiveVideoLinkData),
                               json::Field("Url", &LinkData::Url));
    }
};

// The base of the three kinds a viewer can tap.
class LinkNodeData : public NodeData {
  public:
    Ref<ovf::LinkData> LinkData;

    static constexpr auto Fields() {
        return std::tuple_cat(NodeData::Fields(),
                              std::make_tuple(json::Field("LinkData", &LinkNodeData::LinkData)));
    }
};

class ButtonNodeData final : public LinkNodeData {
  public:
    static constexpr std::string_view JSON_TYPE_NAME = "ButtonNodeData, Ovenfeest";

    std::string Text;
    ovf::Anchoring Anchoring = ovf::Anchoring::TopLeft;

    std::string ToString() const override;
    static constexpr auto Fields() {
        return std::tuple_cat(LinkNodeData::Fields(),
                              std::make_tuple(json::Field("Text", &ButtonNodeData::Text),
                                              json::Field("Anchoring", &ButtonNodeData::Anchoring)));
    }

  protected:
    void OnNodeEntered() override;
    void OnNodeExited() override;
};

class ImageNodeData final : public LinkNodeData {
  public:
    static constexpr std::string_view JSON_TYPE_NAME = "ImageNodeData, Ovenfeest";

    std::string ImagePath;  // relative to the video's folder
    ovf::Anchoring Anchoring = ovf::Anchoring::TopLeft;
    bool IsStill = false;            // a full-screen still that pauses the video
    std::string ContinueButtonText;  // the still's continue label; empty keeps the panel's own

    std::string ToString() const override;
    static constexpr auto Fields() {
        return std::tuple_cat(
            LinkNodeData::Fields(),
            std::make_tuple(json::Field("ImagePath", &ImageNodeData::ImagePath),
                            json::Field("Anchoring", &ImageNodeData::Anchoring),
                            json::Field("IsStill", &ImageNodeData::IsStill),
                            json::Field("ContinueButtonText", &ImageNodeData::ContinueButtonText)));
    }

  protected:
    void OnNodeEntered() override;
    void OnNodeExited() override;
};

class TextNodeData final : public LinkNodeData {
  public:
    static constexpr std::string_view JSON_TYPE_NAME = "TextNodeData, Ovenfeest";

    std::string Title;
    std::string Subtitle;
    std::string Text;
    ovf::Anchoring Anchoring = ovf::Anchoring::TopLeft;

    std::string ToString() const override;
    static constexpr auto Fields() {
        return std::tuple_cat(LinkNodeData::Fields(),
                              std::make_tuple(json::Field("Title", &TextNodeData::Title),
                                              json::Field("Subtitle", &TextNodeData::Subtitle),
                                              json::Field("Text", &TextNodeData::Text),
                                              json::Field("Anchoring", &TextNodeData::Anchoring)));
    }

  protected:
    void OnNodeEntered() override;
    void OnNodeExited() override;
};

class VideoNodeData final : public NodeData {
  public:
    static constexpr std::string_view JSON_TYPE_NAME = "VideoNodeData, Ovenfeest";

    std::string VideoPath;  // relative to the video's folder

    std::string ToString() const override;
    static constexpr auto Fields() {
        return std::tuple_cat(NodeData::Fields(),
                              std::make_tuple(json::Field("VideoPath", &VideoNodeData::VideoPath)));
    }

  protected:
    void OnNodeEntered() override;
    void OnNodeExited() override;
};

// A chapter. Its events are raised by the engine, not by the node, so a segment placed among the
// timed nodes has no effect.
class SegmentNodeData final : public NodeData {
  public:
    static constexpr std::string_view JSON_TYPE_NAME = "SegmentNodeData, Ovenfeest";

    std::string ToString() const override;
    static constexpr auto Fields() { return NodeData::Fields(); }

  protected:
    void OnNodeEntered() override {}
    void OnNodeExited() override {}
};

// A whole interactive video as its data file describes it.
struct InteractiveVideoData : Response {
    // Every timed node of every track; its order is the order in which nodes are checked.
    List<Ref<NodeData>> NodeDatas = MakeList<Ref<NodeData>>();
    // The segments in play order.
    List<Ref<SegmentNodeData>> Segments = MakeList<Ref<SegmentNodeData>>();
    // Set at load to the last segment's EndTime.
    float TotalDuration = 0.0f;
    // Set at load to the video's folder address, without a trailing "/".
    std::string Path;

    static constexpr auto Fields() {
        return std::tuple_cat(
            Response::Fields(),
            std::make_tuple(json::Field("NodeDatas", &InteractiveVideoData::NodeDatas),
                            json::Field("Segments", &InteractiveVideoData::Segments),
                            json::Field("TotalDuration", &InteractiveVideoData::TotalDuration),
                            json::Field("Path", &InteractiveVideoData::Path)));
    }
};

}  // namespace ovf

namespace ovf::json {

// The node kinds a data file may name in "$type"; any other name makes the file undecodable.
template <>
struct Polymorphic<NodeData> {
    using Types = std::tuple<ButtonNodeData, ImageNodeData, TextNodeData, VideoNodeData, SegmentNodeData>;
};

}  // namespace ovf::json
