#pragma once

// Decoding the data file of an interactive video. The file's JSON form: keys are matched without regard
// to letter case, every element of "NodeDatas" names its kind in a "$type" first member (optional on
// the elements of "Segments"), and only the five node kinds of this app's module are accepted.

#include <memory>
#include <string_view>

#include "app/backend/json/Json.h"
#include "app/video/InteractiveVideoData.h"

namespace engine {
class HttpRequest;
}

namespace ovf {

// Reads a data file's text with the interactive video settings. Never throws; an undecodable text gives
// the reason. A missing or null "NodeDatas" or "Segments" reads as an empty list.
json::DecodeResult<InteractiveVideoData> DecodeInteractiveVideoData(std::string_view text);

// The data file of a finished request through the backend's failure gate: nothing when the request
// failed, the body is no data file, carries an error, needs a newer app or cannot be decoded; the gate
// has then reported the failure to the viewer.
std::shared_ptr<InteractiveVideoData> GetInteractiveVideoDataOrHandleError(
    const engine::HttpRequest& request);

}  // namespace ovf
