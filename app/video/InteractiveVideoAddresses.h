#pragma once

// Where the files of an interactive video live on the content store. Every address is plain
// concatenation with no normalisation: names inside a data file are written without a leading "/".

#include <string>
#include <string_view>

namespace ovf {

class ImageNodeData;
class VideoNodeData;
struct InteractiveVideoLinkData;

// INTERACTIVE_VIDEO_HOST_URL + "/" + id.
std::string InteractiveVideoFolderUrl(std::string_view interactiveVideoId);
// The target folder of a link into an interactive video.
std::string InteractiveVideoFolderUrl(const InteractiveVideoLinkData& link);
std::string DataFileUrl(std::string_view folderUrl);
std::string VideoFileUrl(std::string_view folderUrl, const VideoNodeData& node);
std::string ImageFileUrl(std::string_view folderUrl, const ImageNodeData& node);

}  // namespace ovf
