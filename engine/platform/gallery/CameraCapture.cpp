// The camera's capture on libavdevice, built as the shared library libovf_platform_media_bridge.so
// that the app opens on first use (see CameraBridge.h): everything here that needs libav*.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/gallery/CameraBridge.h"
#include "engine/platform/gallery/DeviceCamera.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {

// These deleters let unique_ptr own FFmpeg objects, so that each early return below releases what
// was acquired so far. Several FFmpeg free functions take the address of a pointer and null it,
// which here clears only the deleter's own copy.
struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleFreer {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;

// av_strerror writes a text into the buffer even for a code it does not know, so the result can go
// straight into a message.
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// An opened source with its decoder, reading decoded frames one by one.
class FrameReader {
public:
    // Sets up demuxer and decoder in the order FFmpeg needs: open the input, probe its streams,
    // pick the video stream, copy its parameters into the decoder, then open that. Next, Seconds
    // and frameRate rely on this having succeeded.
    bool Open(const CameraSource& source, std::string* error) {
        static std::once_flag registered;
        // Device formats such as video4linux2 can be found by name only after registration. The
        // static flag makes that happen once for the process, however many readers are opened.
        std::call_once(registered, [] { avdevice_register_all(); });
        const AVInputFormat* format = av_find_input_format(source.format.c_str());
        if (!format) return Fail(error, "no input format " + source.format);
        AVFormatContext* raw = nullptr;
        int rc = avformat_open_input(&raw, source.url.c_str(), format, nullptr);
        if (rc < 0) return Fail(error, "cannot open " + source.url + ": " + AvError(rc));
        // Ownership is taken only after success, because avformat_open_input frees the context
        // itself when it fails.
        input_.reset(raw);
        if ((rc = avformat_find_stream_info(raw, nullptr)) < 0) return Fail(error, "no stream info: " + AvError(rc));
        const AVCodec* decoder = nullptr;
        stream_ = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream_ < 0 || !decoder) return Fail(error, "the source has no video");
        decoder_.reset(avcodec_alloc_context3(decoder));
        avcodec_parameters_to_context(decoder_.get(), raw->streams[stream_]->codecpar);
        if ((rc = avcodec_open2(decoder_.get(), decoder, nullptr)) < 0) return Fail(error, "no decoder: " + AvError(rc));
        return true;
    }

    // The next decoded frame, or nothing at the end of the source or on an error.
    AVFrame* Next() {
        // Replacing the frame frees the previous one, so a pointer returned by Next is valid only
        // until the following call or the reader's end.
        frame_.reset(av_frame_alloc());
        PacketPtr packet(av_packet_alloc());
        for (;;) {
            int rc = avcodec_receive_frame(decoder_.get(), frame_.get());
            if (rc == 0) return frame_.get();
            // EAGAIN means the decoder needs more input before it can give a frame. Other codes,
            // including the end of a drained decoder, finish the reading.
            if (rc != AVERROR(EAGAIN)) return nullptr;
            if (av_read_frame(input_.get(), packet.get()) < 0) {
                // At the end of the input an empty packet switches the decoder to draining, which
                // releases frames it was holding back. One is returned here, and later calls
                // collect the rest through the receive at the top of the loop.
                avcodec_send_packet(decoder_.get(), nullptr);
                if (avcodec_receive_frame(decoder_.get(), frame_.get()) == 0) return frame_.get();
                return nullptr;
            }
            // Packets of other streams, such as sound, are dropped. Each packet is unreferenced
            // before the next read reuses it.
            if (packet->stream_index == stream_) avcodec_send_packet(decoder_.get(), packet.get());
            av_packet_unref(packet.get());
        }
    }

    // Turns the frame's timestamp from ticks of the stream's time base into seconds: with a base
    // of 1/1000000, a timestamp of 2500000 gives 2.5. A frame with no timestamp at all counts as
    // 0.
    double Seconds(const AVFrame& frame) const {
        const int64_t ts = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
        if (ts == AV_NOPTS_VALUE) return 0;
        return ts * av_q2d(input_->streams[stream_]->time_base);
    }
    // Falls back to 30 frames per second when FFmpeg can make no guess, so the encoder never
    // receives a zero or negative rate.
    AVRational frameRate() const {
        AVRational rate = av_guess_frame_rate(input_.get(), input_->streams[stream_], nullptr);
        return rate.num > 0 && rate.den > 0 ? rate : AVRational{30, 1};
    }
    // The generated lavfi source has no exposure to settle, so CapturePicture skips no frames for
    // it.
    bool isDevice() const { return input_->iformat && std::string(input_->iformat->name) != "lavfi"; }

private:
    static bool Fail(std::string* error, std::string message) {
        if (error) *error = std::move(message);
        return false;
    }
    // Members are destroyed in reverse order, so the frame and the decoder go before the input
    // they came from.
    std::unique_ptr<AVFormatContext, FormatCloser> input_;
    std::unique_ptr<AVCodecContext, CodecFreer> decoder_;
    FramePtr frame_;
    int stream_ = -1;
};

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Reads one usable frame, converts it to tightly packed RGBA and hands it to the sink before
// returning. The sink is called at most once, and not at all on failure.
bool CapturePicture(const CameraSource& source, CameraPictureSink sink, void* context, std::string* error) {
    FrameReader reader;
    if (!reader.Open(source, error)) return false;
    // A camera's first frames are often dark while its exposure settles.
    int skip = reader.isDevice() ? 5 : 0;
    AVFrame* frame = nullptr;
    // Next runs before the counter is tested, so with skip at 5 the first five frames are dropped
    // and the sixth is kept, while with 0 the first is kept. A source that ends during the
    // skipping leaves frame null and is reported as giving no picture.
    while ((frame = reader.Next()) != nullptr && skip-- > 0) {
    }
    if (!frame || frame->width <= 0 || frame->height <= 0) return Fail(error, "the camera gave no picture");
    // The cast comes first so that the product is computed in size_t rather than int. A 640 by 480
    // picture takes 1228800 bytes.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(frame->width) * frame->height * 4);
    std::unique_ptr<SwsContext, ScaleFreer> scale(
        sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
                       frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scale) return Fail(error, "the camera's picture format cannot be converted");
    std::uint8_t* planes[1] = {rgba.data()};
    // A stride of exactly four bytes per pixel gives rows without padding, as the sink expects;
    // 640 pixels make 2560 bytes.
    int strides[1] = {frame->width * 4};
    sws_scale(scale.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
    // The buffer dies when this function returns, so the sink has to copy what it wants to keep.
    sink(context, frame->width, frame->height, rgba.data());
    return true;
}

// Decodes, converts to YUV 4:2:0, encodes and muxes frame by frame. The first frame is read before
// the output exists, because it fixes the picture size, and the loop then records that same frame
// first.
bool RecordVideo(const CameraSource& source, const std::string& file, double maxSeconds, CameraStopQuery stopped,
                 const void* stopContext, std::string* error) {
    FrameReader reader;
    if (!reader.Open(source, error)) return false;
    AVFrame* frame = reader.Next();
    if (!frame || frame->width <= 0 || frame->height <= 0) return Fail(error, "the camera gave no picture");
    // The encoder wants even sizes.
    const int width = frame->width & ~1, height = frame->height & ~1;

    AVFormatContext* rawOutput = nullptr;
    int rc = avformat_alloc_output_context2(&rawOutput, nullptr, "mp4", file.c_str());
    if (rc < 0 || !rawOutput) return Fail(error, "no MP4 writer: " + AvError(rc));
    struct OutputCloser {
        void operator()(AVFormatContext* c) const {
            // avformat_free_context does not close the file behind pb, so it is closed first. pb
            // is still null when a failure comes before avio_open.
            if (c->pb) avio_closep(&c->pb);
            avformat_free_context(c);
        }
    };
    std::unique_ptr<AVFormatContext, OutputCloser> output(rawOutput);
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) return Fail(error, "no MPEG-4 encoder");
    std::unique_ptr<AVCodecContext, CodecFreer> encoder(avcodec_alloc_context3(codec));
    encoder->width = width;
    encoder->height = height;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    // Timestamps handed to the encoder are in milliseconds, whatever time base the source uses.
    encoder->time_base = AVRational{1, 1000};
    encoder->framerate = reader.frameRate();
    encoder->bit_rate = 2'000'000;
    encoder->gop_size = 12;
    // MP4 keeps the codec's headers in the file header instead of in the packets. The flag has to
    // be set before the encoder is opened to have that effect.
    if (output->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = avcodec_open2(encoder.get(), codec, nullptr)) < 0) return Fail(error, "encoder: " + AvError(rc));
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    // The parameters are copied after avcodec_open2, since opening the encoder fills in the header
    // data the muxer needs.
    avcodec_parameters_from_context(stream->codecpar, encoder.get());
    stream->time_base = encoder->time_base;
    if ((rc = avio_open(&output->pb, file.c_str(), AVIO_FLAG_WRITE)) < 0) return Fail(error, "cannot write " + file);
    if ((rc = avformat_write_header(output.get(), nullptr)) < 0) return Fail(error, "header: " + AvError(rc));

    FramePtr yuv(av_frame_alloc());
    yuv->format = AV_PIX_FMT_YUV420P;
    yuv->width = width;
    yuv->height = height;
    av_frame_get_buffer(yuv.get(), 0);
    std::unique_ptr<SwsContext, ScaleFreer> scale;
    PacketPtr packet(av_packet_alloc());
    // Writes out every packet the encoder has ready, and stops when it wants another frame or is
    // fully flushed.
    auto drain = [&]() {
        while (avcodec_receive_packet(encoder.get(), packet.get()) == 0) {
            // avformat_write_header may replace the stream's time base, so the timestamps are
            // converted from milliseconds into whatever it settled on. Were that 1/16000, a
            // timestamp of 33 would become 528.
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // This call takes over the packet's data and leaves the packet blank, so it can be
            // reused without an unref.
            av_interleaved_write_frame(output.get(), packet.get());
        }
    };
    const double start = reader.Seconds(*frame);
    int64_t lastPts = -1;
    int frames = 0;
    // The stop query is asked before each frame is recorded, so a stop takes effect once the read
    // in progress has returned.
    for (; frame != nullptr && !stopped(stopContext); frame = reader.Next()) {
        const double at = reader.Seconds(*frame) - start;
        // Time is measured from the first frame, as a device's clock need not start at zero. A
        // frame exactly at maxSeconds is still recorded.
        if (at > maxSeconds) break;
        // sws_getCachedContext either returns the context it was given or frees it and makes a new
        // one. Ownership is therefore released to it first, or the old context could be freed
        // twice.
        scale.reset(sws_getCachedContext(scale.release(), frame->width, frame->height,
                                         static_cast<AVPixelFormat>(frame->format), width, height,
                                         AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scale) break;
        // The encoder may still hold a reference to the last picture's buffer, so a private one is
        // ensured before the pixels are overwritten.
        av_frame_make_writable(yuv.get());
        sws_scale(scale.get(), frame->data, frame->linesize, 0, height, yuv->data, yuv->linesize);
        int64_t pts = static_cast<int64_t>(at * 1000);
        // The encoder needs strictly rising timestamps. If the last was 33 and a frame at 0.0335 s
        // also truncates to 33, it gets 34; starting from -1 lets the first frame have 0.
        if (pts <= lastPts) pts = lastPts + 1;
        lastPts = pts;
        yuv->pts = pts;
        if (avcodec_send_frame(encoder.get(), yuv.get()) < 0) break;
        drain();
        ++frames;
    }
    // A null frame tells the encoder that no more will come, and the drain then collects what it
    // still held. This has to precede the trailer, which completes the MP4's index.
    avcodec_send_frame(encoder.get(), nullptr);
    drain();
    av_write_trailer(output.get());
    if (frames == 0) return Fail(error, "no frame was recorded");
    return true;
}

// The reason into the caller's buffer, cut to fit.
int Answer(bool ok, const std::string& reason, char* error, std::size_t errorSize) {
    if (!ok && error != nullptr && errorSize > 0) {
        // One byte is kept for the terminator: a reason of 300 bytes in a buffer of 256 is cut to
        // 255, with the NUL at index 255.
        const std::size_t n = std::min(reason.size(), errorSize - 1);
        std::memcpy(error, reason.data(), n);
        error[n] = '\0';
    }
    return ok ? 1 : 0;
}

// Adapts the C signature to CapturePicture. Format and url are copied into strings, so neither may
// be null.
int CapturePictureEntry(const char* format, const char* url, CameraPictureSink sink, void* sinkContext, char* error,
                        std::size_t errorSize) {
    std::string reason;
    const bool ok = CapturePicture(CameraSource{format, url}, sink, sinkContext, &reason);
    return Answer(ok, reason, error, errorSize);
}

int RecordVideoEntry(const char* format, const char* url, const char* file, double maxSeconds,
                     CameraStopQuery stopped, const void* stopContext, char* error, std::size_t errorSize) {
    std::string reason;
    const bool ok = RecordVideo(CameraSource{format, url}, file, maxSeconds, stopped, stopContext, &reason);
    return Answer(ok, reason, error, errorSize);
}

// The values are matched to CameraBridge by position, so their order must follow its fields. The
// table is static, so its address holds for as long as the library stays loaded.
constexpr CameraBridge kBridge{kCameraBridgeVersion, &CapturePictureEntry, &RecordVideoEntry};

}  // namespace

}  // namespace engine

// C linkage keeps the name unmangled and default visibility keeps it exported, both of which the
// lookup by name depends on.
extern "C" __attribute__((visibility("default"))) const CameraBridge* ovf_camera_bridge() { return &engine::kBridge; }
