/*
 * Checks how the JSON of an interactive video becomes typed nodes and segments, how nodes are
 * written out as text, how file addresses are built, and which events a node raises when it is
 * entered or left. The decoding tests work on texts held here and on the catalogue's files in the
 * source tree. The state tests need a loop and the VideoManager, since nodes raise their events
 * there; a log of strings then shows which events came and in what order.
 */
#include "app/video/InteractiveVideoData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/Settings.h"
#include "app/video/InteractiveVideoAddresses.h"
#include "app/video/InteractiveVideoGate.h"
#include "app/video/VideoManager.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"

namespace ovf {
namespace {

// Mixes what the decoder has to cope with: keys in odd letter cases, a null link, a null part
// inside a link, an unknown key holding an array, a stored Duration that contradicts the times,
// and segments both with and without a $type.
const char* kAllKinds = R"({
  "version": "",
  "nodedatas": [
    {"$type": "ButtonNodeData, Ovenfeest", "NAME": "knop", "tracktype": 2, "StartTime": 1.5, "ENDTIME": 4,
     "LinkData": {"url": "", "interactiveVideoLinkData": {"InteractiveVideoId": "abc", "startsegment": 2}},
     "Text": "Verder", "anchoring": 6, "Duration": 1000},
    {"$type": "ImageNodeData, Ovenfeest", "Name": "beeld", "TrackType": 2, "StartTime": 2, "EndTime": 3,
     "LinkData": null, "ImagePath": "beelden/boter.jpg", "Anchoring": 8, "IsStill": true,
     "ContinueButtonText": "Klaar"},
    {"$type": "TextNodeData, Ovenfeest", "Name": "tekst", "TrackType": 2, "StartTime": 0, "EndTime": 1,
     "LinkData": {"Url": "https://www.ovenfeest.example/", "InteractiveVideoLinkData": null},
     "Title": "Tip", "Subtitle": "Boter", "Text": "Koud", "Anchoring": 3, "unknown": [1, 2]},
    {"$type": "VideoNodeData, Ovenfeest", "Name": "clip", "TrackType": 1, "StartTime": 0, "EndTime": 8,
     "VideoPath": "clip-boven.mp4"},
    {"$type": "SegmentNodeData, Ovenfeest", "Name": "los", "TrackType": 3, "StartTime": 0, "EndTime": 8}
  ],
  "SEGMENTS": [
    {"Name": "Deeg", "TrackType": 3, "StartTime": 0, "EndTime": 4},
    {"$type": "SegmentNodeData, Ovenfeest", "Name": "Bakken", "TrackType": 3, "StartTime": 4, "EndTime": 8}
  ],
  "TotalDuration": 99, "Path": "elders"
})";

TEST(InteractiveVideoData, DecodesEveryKindWithKeysInAnyLetterCase) {
    // The result is tested like a bool, reached into like a pointer, and carries an error text for
    // when decoding fails.
    auto data = DecodeInteractiveVideoData(kAllKinds);
    ASSERT_TRUE(data) << data.error;
    const auto& nodes = *data->NodeDatas;
    ASSERT_EQ(nodes.size(), 5u);

    auto button = std::dynamic_pointer_cast<ButtonNodeData>(nodes[0]);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Name, "knop");
    // Enumerations are stored as numbers: track type 2 is Overlay and 1 is SecondaryVideo,
    // anchoring 6 is BottomLeft and 3 is MiddleLeft. Reordering either enumeration would change
    // the meaning of existing files.
    EXPECT_EQ(button->TrackType, TrackType::Overlay);
    EXPECT_FLOAT_EQ(button->StartTime, 1.5f);
    // 4 minus 1.5 gives 2.5; the 1000 in the file has no effect.
    EXPECT_FLOAT_EQ(button->Duration(), 2.5f);  // derived, never read from the file
    EXPECT_EQ(button->Anchoring, Anchoring::BottomLeft);
    // Both levels can be absent, so each has to be checked before it is followed: the image node
    // has no link at all, and the text node's link has no video part.
    ASSERT_TRUE(button->LinkData && button->LinkData->InteractiveVideoLinkData);
    EXPECT_EQ(button->LinkData->Url, "");
    EXPECT_EQ(button->LinkData->InteractiveVideoLinkData->InteractiveVideoId, "abc");
    EXPECT_EQ(button->LinkData->InteractiveVideoLinkData->StartSegment, 2);

    auto image = std::dynamic_pointer_cast<ImageNodeData>(nodes[1]);
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->LinkData);
    EXPECT_EQ(image->ImagePath, "beelden/boter.jpg");
    EXPECT_TRUE(image->IsStill);
    EXPECT_EQ(image->ContinueButtonText, "Klaar");

    auto text = std::dynamic_pointer_cast<TextNodeData>(nodes[2]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Title, "Tip");
    EXPECT_EQ(text->Subtitle, "Boter");
    EXPECT_EQ(text->Text, "Koud");
    EXPECT_EQ(text->Anchoring, Anchoring::MiddleLeft);
    EXPECT_EQ(text->LinkData->Url, "https://www.ovenfeest.example/");

    auto video = std::dynamic_pointer_cast<VideoNodeData>(nodes[3]);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->TrackType, TrackType::SecondaryVideo);
    EXPECT_EQ(video->VideoPath, "clip-boven.mp4");
    // A segment listed among the nodes is accepted and stays there; it is not moved to the segment
    // list, which keeps its own two entries.
    EXPECT_TRUE(std::dynamic_pointer_cast<SegmentNodeData>(nodes[4]));

    ASSERT_EQ(data->Segments->size(), 2u);
    EXPECT_EQ((*data->Segments)[0]->Name, "Deeg");
    EXPECT_EQ((*data->Segments)[1]->Name, "Bakken");
    for (const auto& node : nodes) EXPECT_FALSE(node->isEntered());
}

// A node must name its kind, as its first key and in exactly the expected spelling; even a missing
// blank after the comma makes the whole text undecodable. Segments have only one possible kind, so
// they may leave it out, but a different kind is refused. On a link the key has no meaning and is
// skipped.
TEST(InteractiveVideoData, TypeMembersAreRequiredOnNodesAndRestrictedToTheFiveKinds) {
    // A valid segment list without a $type, used by the cases that vary only the nodes, so that a
    // refusal can come only from the node.
    const std::string segments = R"("Segments":[{"Name":"S","StartTime":0,"EndTime":1}])";
    const struct {
        const char* name;
        std::string nodes;
        std::string segments;
        bool decodable;
    } cases[] = {
        {"node without $type", R"([{"Name":"x","VideoPath":"a.mp4"}])", segments, false},
        {"$type not first", R"([{"Name":"x","$type":"VideoNodeData, Ovenfeest"}])", segments, false},
        {"unknown kind", R"([{"$type":"AudioNodeData, Ovenfeest"}])", segments, false},
        {"abstract base", R"([{"$type":"LinkNodeData, Ovenfeest"}])", segments, false},
        {"other module", R"([{"$type":"VideoNodeData, Assembly-CSharp"}])", segments, false},
        {"no blank after the comma", R"([{"$type":"VideoNodeData,Ovenfeest"}])", segments, false},
        {"$type not a text", R"([{"$type":7}])", segments, false},
        {"segment of another kind", "[]", R"("Segments":[{"$type":"ButtonNodeData, Ovenfeest"}])", false},
        {"typed segment", "[]", R"("Segments":[{"$type":"SegmentNodeData, Ovenfeest","Name":"S"}])", true},
        {"untyped segment", "[]", segments, true},
        {"$type on a link is ignored",
         R"([{"$type":"ButtonNodeData, Ovenfeest","LinkData":{"$type":"X","Url":"u"}}])", segments, true},
        {"empty node list", "[]", segments, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case becomes one complete object. The empty node list, for example, gives
        // {"NodeDatas":[],"Segments":[...]} with the valid segment inside.
        auto data = DecodeInteractiveVideoData("{\"NodeDatas\":" + c.nodes + "," + c.segments + "}");
        EXPECT_EQ(bool(data), c.decodable) << data.error;
    }
}

// A key that is absent and one that is null give the same result: a list that exists and is empty.
// Code that walks the lists therefore needs no null check after a successful decode.
TEST(InteractiveVideoData, MissingListsReadAsEmpty) {
    for (const char* text : {"{}", R"({"NodeDatas":null,"Segments":null})"}) {
        auto data = DecodeInteractiveVideoData(text);
        ASSERT_TRUE(data) << text;
        ASSERT_TRUE(data->NodeDatas && data->Segments);
        EXPECT_TRUE(data->NodeDatas->empty() && data->Segments->empty());
    }
}

// The common fields come first and those of the kind after them. Enumerations are written as
// numbers, so Bottom is 7, and whole times keep a decimal, so 1 is written as 1.0. Duration is
// worked out while writing, 3.5 minus 1 being 2.5. The link that was never set is left out instead
// of written as null.
TEST(InteractiveVideoData, ToStringNamesTheClassAndWritesTheNodeWithItsDuration) {
    ButtonNodeData button;
    button.Name = "knop";
    button.TrackType = TrackType::Overlay;
    button.StartTime = 1;
    button.EndTime = 3.5f;
    button.Text = "Ga";
    button.Anchoring = Anchoring::Bottom;
    EXPECT_EQ(button.ToString(),
              R"(ButtonNodeData: {"Name":"knop","TrackType":2,"StartTime":1.0,"EndTime":3.5,"Duration":2.5,)"
              R"("Text":"Ga","Anchoring":7})");
    // With only a name set, this fixes the defaults: track type 0 and both times zero, which makes
    // the duration zero too.
    SegmentNodeData segment;
    segment.Name = "Deeg";
    EXPECT_EQ(
        segment.ToString(),
        R"(SegmentNodeData: {"Name":"Deeg","TrackType":0,"StartTime":0.0,"EndTime":0.0,"Duration":0.0})");
}

// Nothing is escaped or normalised: the blank in "clips/a b.mp4" stays a blank in the address, and
// subfolders are kept. Files are looked up under the folder passed in, whereas a link to another
// video starts from the host address in Settings.
TEST(InteractiveVideoData, AddressesArePlainConcatenation) {
    VideoNodeData video;
    video.VideoPath = "clips/a b.mp4";
    ImageNodeData image;
    image.ImagePath = "beelden/sub/boter.jpg";
    InteractiveVideoLinkData link;
    link.InteractiveVideoId = "c42e8b17";
    const std::string folder = "https://store.example/content/public/interactivevideo/x";
    EXPECT_EQ(DataFileUrl(folder), folder + "/data.json");
    EXPECT_EQ(VideoFileUrl(folder, video), folder + "/clips/a b.mp4");
    EXPECT_EQ(ImageFileUrl(folder, image), folder + "/beelden/sub/boter.jpg");
    EXPECT_EQ(InteractiveVideoFolderUrl(link), Settings::INTERACTIVE_VIDEO_HOST_URL() + "/c42e8b17");
}

TEST(InteractiveVideoData, EveryCatalogueVideoDecodes) {
    const auto root = std::filesystem::path(OVF_SOURCE_DIR) / "content" / "interactivevideo";
    int videos = 0;
    for (const auto& folder : std::filesystem::directory_iterator(root)) {
        // A folder without this file does not stop the test here: the stream fails to open and the
        // text stays empty, so it is left to the decoder's result to show it.
        std::ifstream in(folder.path() / "data.json");
        std::stringstream text;
        text << in.rdbuf();
        auto data = DecodeInteractiveVideoData(text.str());
        ASSERT_TRUE(data) << folder.path() << ": " << data.error;
        // Decoding alone would not catch an empty video, because missing lists are read as empty
        // ones. Hence the separate checks on both lists.
        EXPECT_FALSE(data->Segments->empty()) << folder.path();
        EXPECT_FALSE(data->NodeDatas->empty()) << folder.path();
        ++videos;
    }
    // Without a minimum the test would pass on an empty folder, since the loop would have nothing
    // to check.
    EXPECT_GE(videos, 4);
}

// The entered/exited state raises each kind's own events on the video engine.
class NodeStateTest : public ::testing::Test {
  protected:
    // Members are initialised in the order they are declared, so the loop exists by the time the
    // manager's instance is fetched on the next line.
    engine::Loop loop{std::make_shared<engine::ManualClock>()};
    VideoManager& manager = *VideoManager::Instance();
    std::vector<std::string> log;

    // Only some events are listened to: both for buttons, entering for images and videos, leaving
    // for texts. The logs expected below follow from this choice, so adding a listener here
    // changes them.
    void SetUp() override {
        manager.OnButtonNodeEntered.Add([this](const auto& node) { log.push_back("enter " + node->Name); });
        manager.OnButtonNodeExited.Add([this](const auto& node) { log.push_back("exit " + node->Name); });
        manager.OnImageNodeEntered.Add([this](const auto& node) { log.push_back("enter " + node->Name); });
        manager.OnTextNodeExited.Add([this](const auto& node) { log.push_back("exit " + node->Name); });
        manager.OnVideoNodeEntered.Add([this](const auto& node) { log.push_back("enter " + node->Name); });
        manager.OnSegmentStarted.Add([this](const auto&) { log.push_back("segment"); });
    }
};

// Of the six calls three leave a trace. The first exit finds a node that was never entered, the
// second plain entry finds it already entered, and the last exit finds it already left. The forced
// entry is reported although the state does not change, which gives enter, enter, exit.
TEST_F(NodeStateTest, EnterAndExitRaiseOncePerChangeAndForceRepeatsTheEntry) {
    auto button = std::make_shared<ButtonNodeData>();
    button->Name = "b";
    button->CheckExitState();  // never entered: nothing
    button->CheckEnterState(false);
    button->CheckEnterState(false);
    button->CheckEnterState(true);
    button->CheckExitState();
    button->CheckExitState();
    EXPECT_EQ(log, (std::vector<std::string>{"enter b", "enter b", "exit b"}));
    EXPECT_FALSE(button->isEntered());
}

TEST_F(NodeStateTest, EachKindRaisesItsOwnEventsAndSegmentsNone) {
    auto image = std::make_shared<ImageNodeData>();
    image->Name = "i";
    auto text = std::make_shared<TextNodeData>();
    text->Name = "t";
    auto video = std::make_shared<VideoNodeData>();
    video->Name = "v";
    auto segment = std::make_shared<SegmentNodeData>();
    segment->Name = "s";
    // The nodes are called through their base type, so each kind has to pick its own events by
    // itself.
    for (const std::shared_ptr<NodeData>& node :
         std::vector<std::shared_ptr<NodeData>>{image, text, video, segment}) {
        node->CheckEnterState(false);
        node->CheckExitState();
    }
    // Every node is entered and left, yet each of the first three shows one entry because only one
    // of its two events has a listener. The segment start event does have one, so the absence of
    // "segment" shows that a segment's state changes do not raise it.
    EXPECT_EQ(log, (std::vector<std::string>{"enter i", "exit t", "enter v"}));
    EXPECT_FALSE(segment->isEntered());
}

}  // namespace
}  // namespace ovf
