/*
 * Turns the JSON text of an interactive video into a Timeline and then tests that timeline's
 * timing. ReadTimeline parses the text and passes each array element to ReadNode, which checks one
 * node's fields and fills a TimelineNode. CheckTimeline works on those plain structs alone, so it
 * runs after a successful read. Both append readable messages to the caller's `problems` list and
 * carry on where they can, so one run can report many faults.
 */
#include "timeline_check.h"

#include "json_util.h"
#include "media_lists.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace ovf::tools {

namespace {

// Times are decimal fractions held in doubles, so sums and ends may differ in the last digits.
// With this tolerance a clip ending at 4.99995 still meets one starting at 5.
constexpr double kEpsilon = 1e-4;
const char* const kModuleSuffix = ", Ovenfeest";
const std::set<std::string> kKinds = {"ButtonNodeData", "ImageNodeData", "TextNodeData", "VideoNodeData",
                                      "SegmentNodeData"};

bool Same(double a, double b) { return std::fabs(a - b) < kEpsilon; }

std::string Describe(const TimelineNode& n) { return n.kind + " \"" + n.name + "\""; }

// False means the node is unusable and gets dropped. True means its kind, name and times were
// read, though problems may still have been added for it.
bool ReadNode(json::element e, bool inSegments, const std::string& where, TimelineNode& n,
              std::vector<std::string>& problems) {
  json::object o;
  if (e.get(o) != simdjson::SUCCESS) {
    problems.push_back(where + ": not an object");
    return false;
  }
  // The decoder needs "$type" before anything else to know which record to make.
  auto first = o.begin();
  if (first == o.end() || first.key() != "$type") {
    problems.push_back(where + ": \"$type\" must be the first key");
    return false;
  }
  // The size test comes first so that the subtraction cannot wrap and the class name cannot be
  // empty. For "VideoNodeData, Ovenfeest" (24 characters, suffix 11) the tail from position 13 is
  // compared, and the first 13 characters become the kind.
  std::string type;
  if (!json::Str(o, "$type", type) || type.size() <= std::string(kModuleSuffix).size() ||
      type.substr(type.size() - std::string(kModuleSuffix).size()) != kModuleSuffix) {
    problems.push_back(where + ": \"$type\" must be \"<node class>, Ovenfeest\"");
    return false;
  }
  n.kind = type.substr(0, type.size() - std::string(kModuleSuffix).size());
  if (!kKinds.count(n.kind) || (inSegments && n.kind != "SegmentNodeData")) {
    problems.push_back(where + ": \"$type\" names an unknown or misplaced node class " + n.kind);
    return false;
  }
  std::int64_t track = 0;
  if (!json::Str(o, "Name", n.name) || !json::Int(o, "TrackType", track) || !json::Num(o, "StartTime", n.start) ||
      !json::Num(o, "EndTime", n.end)) {
    problems.push_back(where + ": needs Name, TrackType, StartTime and EndTime");
    return false;
  }
  n.track = int(track);
  // From here on a fault is reported but the node is kept, so its times still take part in
  // CheckTimeline.
  const std::string label = where + " (" + Describe(n) + ")";
  // -1 is no real track here: it marks video, which may sit on track 0 or 1. Segments must be on 3
  // and the remaining kinds on 2.
  const int expectedTrack = n.kind == "SegmentNodeData" ? 3 : n.kind == "VideoNodeData" ? -1 : 2;
  if (expectedTrack == -1 ? (track != 0 && track != 1) : track != expectedTrack)
    problems.push_back(label + ": TrackType " + std::to_string(track) + " does not fit its kind");

  if (n.kind == "VideoNodeData" || n.kind == "ImageNodeData") {
    if (!json::Str(o, n.kind == "VideoNodeData" ? "VideoPath" : "ImagePath", n.mediaPath) ||
        !IsSafeRelativePath(n.mediaPath))
      problems.push_back(label + ": needs a relative media path without a leading \"/\"");
  }
  if (n.kind == "ButtonNodeData" || n.kind == "ImageNodeData" || n.kind == "TextNodeData") {
    if (!json::Int(o, "Anchoring", n.anchoring) || n.anchoring < 0 || n.anchoring > 8)
      problems.push_back(label + ": needs an Anchoring from 0 to 8");
    // A missing or null LinkData is accepted here; buttons are held to a stricter rule further
    // down. The result of reading Url is ignored, so a link without one raises no problem.
    json::object link;
    if (json::Obj(o, "LinkData", link)) {
      n.hasLink = true;
      json::Str(link, "Url", n.linkUrl);
      json::object target;
      if (json::Obj(link, "InteractiveVideoLinkData", target)) {
        if (!json::Str(target, "InteractiveVideoId", n.linkVideo) || n.linkVideo.empty() ||
            !json::Int(target, "StartSegment", n.linkSegment))
          problems.push_back(label + ": its InteractiveVideoLinkData needs InteractiveVideoId and StartSegment");
      } else if (json::Has(link, "InteractiveVideoLinkData") && !json::IsNull(link, "InteractiveVideoLinkData")) {
        problems.push_back(label + ": InteractiveVideoLinkData must be an object or null");
      }
    } else if (json::Has(o, "LinkData") && !json::IsNull(o, "LinkData")) {
      problems.push_back(label + ": LinkData must be an object or null");
    }
  }
  std::string text;
  if (n.kind == "ButtonNodeData" && (!json::Str(o, "Text", text) || text.empty()))
    problems.push_back(label + ": a button needs its Text");
  if (n.kind == "ButtonNodeData" && !n.hasLink) problems.push_back(label + ": a button needs a LinkData object");
  // Both fields are optional, so the results of these reads are not checked.
  if (n.kind == "ImageNodeData") {
    json::Bool(o, "IsStill", n.isStill);
    json::Str(o, "ContinueButtonText", n.continueText);
  }
  return true;
}

}  // namespace

// True says only that both arrays were found. Single nodes may have been rejected, so a caller
// must look at `problems` as well. Nodes are appended to `out`, which is not cleared first.
bool ReadTimeline(const std::string& text, const std::string& where, Timeline& out,
                  std::vector<std::string>& problems) {
  // The empty test must come first, since front() on an empty string is undefined.
  if (text.empty() || text.front() != '{') {
    problems.push_back(where + ": must begin with \"{\" (no byte-order mark, no white space)");
    return false;
  }
  // The parser owns the parsed document, and the elements below only refer to it, so it has to
  // outlive both loops. The nodes keep their own string copies.
  simdjson::dom::parser parser;
  json::element root;
  if (auto err = parser.parse(text).get(root)) {
    problems.push_back(where + ": " + simdjson::error_message(err));
    return false;
  }
  json::object o;
  json::array nodes, segments;
  if (root.get(o) != simdjson::SUCCESS || !json::Arr(o, "NodeDatas", nodes) || !json::Arr(o, "Segments", segments)) {
    problems.push_back(where + ": needs the arrays NodeDatas and Segments");
    return false;
  }
  // The index advances for rejected elements too, so messages give the position in the JSON array,
  // which can differ from the position in `out`.
  std::size_t i = 0;
  for (json::element e : segments) {
    TimelineNode n;
    if (ReadNode(e, true, where + " Segments[" + std::to_string(i++) + "]", n, problems)) out.segments.push_back(n);
  }
  i = 0;
  for (json::element e : nodes) {
    TimelineNode n;
    if (ReadNode(e, false, where + " NodeDatas[" + std::to_string(i++) + "]", n, problems)) out.nodes.push_back(n);
  }
  return true;
}

void CheckTimeline(const Timeline& t, const std::string& where, std::vector<std::string>& problems) {
  // Without segments the total is 0, and the checks below would only bury this message under
  // follow-up ones.
  if (t.segments.empty()) {
    problems.push_back(where + ": has no segments, so the video would end at once");
    return;
  }
  double expectedStart = 0;
  for (const TimelineNode& s : t.segments) {
    if (!Same(s.start, expectedStart))
      problems.push_back(where + ": " + Describe(s) + " does not start where the one before ends");
    if (!(s.end > s.start + kEpsilon)) problems.push_back(where + ": " + Describe(s) + " has no length");
    if (s.name.empty()) problems.push_back(where + ": a segment needs its chapter name");
    // Moves on from the actual end even after a mismatch, so one gap gives one message: with 0..5,
    // 6..9, 9..12 only the second segment is reported.
    expectedStart = s.end;
  }
  const double total = t.total();

  std::vector<const TimelineNode*> main, secondary;
  for (const TimelineNode& n : t.nodes) {
    // Equal start and end pass here; the stricter length test below applies to video clips only.
    if (n.start < -kEpsilon || n.end > total + kEpsilon || n.end < n.start)
      problems.push_back(where + ": " + Describe(n) + " lies outside 0.." + std::to_string(total));
    if (n.kind != "VideoNodeData") continue;
    if (!(n.end > n.start + kEpsilon)) problems.push_back(where + ": " + Describe(n) + " has no length");
    (n.track == 1 ? secondary : main).push_back(&n);
  }
  // The lists hold pointers into t.nodes, so sorting them leaves the timeline in file order.
  auto byStart = [](const TimelineNode* a, const TimelineNode* b) { return a->start < b->start; };
  std::sort(main.begin(), main.end(), byStart);
  std::sort(secondary.begin(), secondary.end(), byStart);

  // Exactly one main-track clip at every moment: the clips must tile 0..total without gap or overlap.
  double covered = 0;
  // `covered` is how far the clips seen so far reach. With clips 0..4 and 5..9 and a total of 10,
  // the loop reports 4 to 5 and the test after it reports 9 to the end.
  for (const TimelineNode* n : main) {
    if (n->start > covered + kEpsilon)
      problems.push_back(where + ": no main-track clip from " + std::to_string(covered) + " to " +
                         std::to_string(n->start));
    else if (n->start < covered - kEpsilon)
      problems.push_back(where + ": " + Describe(*n) + " overlaps another main-track clip");
    // The maximum keeps a short clip nested in a longer one from pulling the mark back: after
    // 0..10 and 2..3 it stays at 10.
    covered = std::max(covered, n->end);
  }
  if (covered < total - kEpsilon)
    problems.push_back(where + ": no main-track clip from " + std::to_string(covered) + " to the end");

  // Comparing neighbours is enough: in start order, if a clip runs into any later one, it also
  // runs into the next.
  for (std::size_t i = 1; i < secondary.size(); ++i)
    if (secondary[i]->start < secondary[i - 1]->end - kEpsilon)
      problems.push_back(where + ": " + Describe(*secondary[i]) + " overlaps another secondary-track clip");

  // The busiest moments are the starts of nodes.
  for (const TimelineNode& at : t.nodes) {
    int active = 0;
    // The end is exclusive, so a node ending at 5 does not count beside one starting at 5. Nodes
    // of every kind count, including `at` itself when it has a length.
    for (const TimelineNode& n : t.nodes) active += (n.start <= at.start && at.start < n.end) ? 1 : 0;
    if (active > kMaxActiveNodes) {
      problems.push_back(where + ": " + std::to_string(active) + " nodes are active at " + std::to_string(at.start) +
                         ", more than " + std::to_string(kMaxActiveNodes));
      // One message is enough; it names the first overfull moment in file order, not necessarily
      // the earliest or busiest.
      break;
    }
  }
}

}  // namespace ovf::tools
