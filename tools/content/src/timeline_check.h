#pragma once
// Reads an interactive video's data.json into a plain timeline and checks the rules a player relies on:
// "$type" first on every node, segments back to back from 0, the main track covering the whole
// timeline with exactly one clip at a time, at most one secondary clip at a time, buttons with a link.

#include <simdjson.h>

#include <string>
#include <vector>

namespace ovf::tools {

struct TimelineNode {
  std::string kind;  // ButtonNodeData, ImageNodeData, TextNodeData, VideoNodeData, SegmentNodeData
  std::string name;
  int track = 0;
  double start = 0, end = 0;
  std::string mediaPath;  // VideoPath or ImagePath
  bool hasLink = false;   // LinkData is an object
  std::string linkUrl;
  std::string linkVideo;  // InteractiveVideoLinkData.InteractiveVideoId, when there is one
  std::int64_t linkSegment = 0;
  bool isStill = false;
  std::string continueText;
  std::int64_t anchoring = -1;  // -1 for kinds without one
};

struct Timeline {
  std::vector<TimelineNode> segments;
  std::vector<TimelineNode> nodes;
  double total() const { return segments.empty() ? 0 : segments.back().end; }
};

// The most nodes a player has room for at one moment.
constexpr int kMaxActiveNodes = 16;

// Reads the file's structure. Problems are appended with `where` in front; false when the file cannot
// be read as a timeline at all.
bool ReadTimeline(const std::string& text, const std::string& where, Timeline& out,
                  std::vector<std::string>& problems);

// Checks the timing rules of a timeline that was read.
void CheckTimeline(const Timeline& timeline, const std::string& where, std::vector<std::string>& problems);

}  // namespace ovf::tools
