#include "app/video/InteractiveVideoGate.h"

#include "app/backend/errors/ErrorManager.h"
#include "app/backend/json/JsonRead.h"
#include "app/backend/json/JsonWrite.h"
#include "app/video/VideoManager.h"
#include "engine/io/HttpRequest.h"

namespace ovf {

// The gate decodes through json::Decode<T> and, for answers that may be an error record instead,
// json::DecodeBoth; the data file's record is instantiated here.
template json::DecodeResult<InteractiveVideoData> json::Decode<InteractiveVideoData>(
    std::string_view, const json::ReadOptions&);
template std::pair<json::DecodeResult<Error>, json::DecodeResult<InteractiveVideoData>>
json::DecodeBoth<Error, InteractiveVideoData>(std::string_view, const json::ReadOptions&);
template std::string json::Encode<InteractiveVideoData>(const InteractiveVideoData&,
                                                        const json::WriteOptions&);

namespace {

// The engine walks both lists on every frame; a file that leaves one out (or sends null) plays as one
// without nodes or without segments.
void FillMissingLists(InteractiveVideoData& data) {
    if (!data.NodeDatas) data.NodeDatas = MakeList<Ref<NodeData>>();
    if (!data.Segments) data.Segments = MakeList<Ref<SegmentNodeData>>();
}

}  // namespace

json::DecodeResult<InteractiveVideoData> DecodeInteractiveVideoData(std::string_view text) {
    auto result = json::Decode<InteractiveVideoData>(text, VideoManager::jsonSerializerSettings);
    if (result) FillMissingLists(*result);
    return result;
}

std::shared_ptr<InteractiveVideoData> GetInteractiveVideoDataOrHandleError(
    const engine::HttpRequest& request) {
    auto data = ErrorManager::Instance()->GetDataOrHandleError<InteractiveVideoData>(
        request, VideoManager::jsonSerializerSettings);
    if (data) FillMissingLists(*data);
    return data;
}

}  // namespace ovf
