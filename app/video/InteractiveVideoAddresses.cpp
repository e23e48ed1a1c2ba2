/*
 * Builds the addresses of an interactive video's files in two steps: the host and the id give a
 * folder, then the folder and a file name give the file.
 */
#include "app/video/InteractiveVideoAddresses.h"

#include "app/core/Settings.h"
#include "app/video/InteractiveVideoData.h"

namespace ovf {

namespace {

// The slash goes in even when a part is empty or already has one: "a/" and "b" give "a//b".
std::string Join(std::string_view folder, std::string_view name) {
    std::string url;
    url.reserve(folder.size() + 1 + name.size());
    url.append(folder).append("/").append(name);
    return url;
}

}  // namespace

std::string InteractiveVideoFolderUrl(std::string_view interactiveVideoId) {
    return Join(Settings::INTERACTIVE_VIDEO_HOST_URL(), interactiveVideoId);
}

std::string InteractiveVideoFolderUrl(const InteractiveVideoLinkData& link) {
    return InteractiveVideoFolderUrl(link.InteractiveVideoId);
}

std::string DataFileUrl(std::string_view folderUrl) {
    return Join(folderUrl, "data.json");
}

std::string VideoFileUrl(std::string_view folderUrl, const VideoNodeData& node) {
    return Join(folderUrl, node.VideoPath);
}

std::string ImageFileUrl(std::string_view folderUrl, const ImageNodeData& node) {
    return Join(folderUrl, node.ImagePath);
}

}  // namespace ovf
