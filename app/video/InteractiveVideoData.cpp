/*
 * Turns repeated checks on a node into single enter and exit events, and describes nodes as text.
 * The checks compare with lastEntered_ and call a hook only on a change or when forced; button,
 * image, text and video nodes answer by raising their own VideoManager event with themselves as
 * the argument.
 */
#include "app/video/InteractiveVideoData.h"

#include <string>

#include "app/backend/json/JsonWrite.h"
#include "app/video/VideoManager.h"

namespace ovf {

namespace {

// Every "$type" the decoder accepts ends with the app's module token.
constexpr bool NamesModule(std::string_view typeName) {
    // The strict comparison demands at least one character before the ", " and, tested first,
    // keeps the substr offsets below from wrapping around.
    return typeName.size() > NODE_TYPE_MODULE.size() + 2 &&
           typeName.substr(typeName.size() - NODE_TYPE_MODULE.size()) == NODE_TYPE_MODULE &&
           typeName.substr(typeName.size() - NODE_TYPE_MODULE.size() - 2, 2) == ", ";
}
static_assert(NamesModule(ButtonNodeData::JSON_TYPE_NAME) && NamesModule(ImageNodeData::JSON_TYPE_NAME) &&
              NamesModule(TextNodeData::JSON_TYPE_NAME) && NamesModule(VideoNodeData::JSON_TYPE_NAME) &&
              NamesModule(SegmentNodeData::JSON_TYPE_NAME));

// "ClassName: {json}": the class name is the part of the type name before the module.
template <class Kind>
std::string Describe(const Kind& node) {
    const std::string_view typeName = Kind::JSON_TYPE_NAME;
    // "Foo, Bar" gives "Foo"; without a comma, find returns npos and the whole name is kept.
    std::string text(typeName.substr(0, typeName.find(',')));
    text += ": ";
    text += json::Encode(node);
    return text;
}

}  // namespace

void NodeData::CheckEnterState(bool force) {
    // With force, a node already entered raises its enter event again, with no exit in between.
    if (lastEntered_ && !force) return;
    // Set before the hook runs, so that a handler checking this node again without force raises no
    // second event.
    lastEntered_ = true;
    OnNodeEntered();
}

void NodeData::CheckExitState() {
    // A node that was never entered, or has already exited, raises nothing.
    if (!lastEntered_) return;
    lastEntered_ = false;
    OnNodeExited();
}

std::string ButtonNodeData::ToString() const {
    return Describe(*this);
}
std::string ImageNodeData::ToString() const {
    return Describe(*this);
}
std::string TextNodeData::ToString() const {
    return Describe(*this);
}
std::string VideoNodeData::ToString() const {
    return Describe(*this);
}
std::string SegmentNodeData::ToString() const {
    return Describe(*this);
}

void ButtonNodeData::OnNodeEntered() {
    VideoManager::Instance()->OnButtonNodeEntered.Raise(Self<ButtonNodeData>());
}
void ButtonNodeData::OnNodeExited() {
    VideoManager::Instance()->OnButtonNodeExited.Raise(Self<ButtonNodeData>());
}
void ImageNodeData::OnNodeEntered() {
    VideoManager::Instance()->OnImageNodeEntered.Raise(Self<ImageNodeData>());
}
void ImageNodeData::OnNodeExited() {
    VideoManager::Instance()->OnImageNodeExited.Raise(Self<ImageNodeData>());
}
void TextNodeData::OnNodeEntered() {
    VideoManager::Instance()->OnTextNodeEntered.Raise(Self<TextNodeData>());
}
void TextNodeData::OnNodeExited() {
    VideoManager::Instance()->OnTextNodeExited.Raise(Self<TextNodeData>());
}
void VideoNodeData::OnNodeEntered() {
    VideoManager::Instance()->OnVideoNodeEntered.Raise(Self<VideoNodeData>());
}
void VideoNodeData::OnNodeExited() {
    VideoManager::Instance()->OnVideoNodeExited.Raise(Self<VideoNodeData>());
}

}  // namespace ovf
