/*
 * Carries out HTTP requests through one libcurl multi handle, and leaves file reads and picture
 * decoding to worker threads. Send starts a request and returns at once; Poll, hooked into the
 * loop's Input phase, advances the transfers, takes in what the workers finished and runs the
 * call-backs. A request waits in transfers_ or atWorkers_ until it is over, then passes through
 * finished_ to Complete. Workers hand results back through completions_, guarded by a mutex, and
 * the steps that fill in the request and make textures run inside Poll.
 */
#include "engine/io/HttpClient.h"

#include <exception>
#include <mutex>

#include "engine/io/FileUrl.h"
#include "engine/io/HttpTransfer.h"
#include "engine/io/ImageEncoding.h"
#include "engine/io/Log.h"
#include "engine/io/TlsRoots.h"
#include "engine/io/WorkerPool.h"
#include "engine/loop/Loop.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

void InitLibrariesOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

bool IsSuccess(long status) { return status >= 200 && status < 300; }

}  // namespace

HttpClient& HttpClient::Instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient(HttpSettings settings) {
    // libcurl's global set-up has to come before the first handle is made.
    InitLibrariesOnce();
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
    // decodeThreads is read before the settings are moved into Configure. A later Configure does
    // not change the number of workers.
    workers_ = std::make_unique<WorkerPool>(settings.decodeThreads, &ReleaseImageCodecThreadState);
    Configure(std::move(settings));
}

HttpClient::~HttpClient() {
    // An expired token means the loop has dropped the hook, so loop_ may point to a loop that is
    // gone and must not be touched.
    if (!loopToken_.expired() && loop_) loop_->RemovePhaseHook(PhaseHookId{loopHook_});
    // The pool goes before the multi handle is cleaned up, because its jobs end in PostCompletion,
    // which wakes that handle.
    workers_.reset();
    for (auto& [easy, transfer] : transfers_) {
        // Each easy handle has to leave the multi handle before its transfer is destroyed and
        // before the multi handle is cleaned up.
        curl_multi_remove_handle(multi_, easy);
        finished_.push_back(transfer->request());
    }
    transfers_.clear();
    for (auto& [raw, request] : atWorkers_) finished_.push_back(request);
    atWorkers_.clear();
    // Whoever still holds one of these sees it ended; no call-back runs while the client goes away.
    for (auto& request : finished_) {
        if (request->done_) continue;
        request->errorKind_ = HttpError::ShutDown;
        request->errorMessage_ = "The HTTP client was shut down";
        request->callback_ = nullptr;
        request->done_ = true;
    }
    curl_multi_cleanup(multi_);
}

void HttpClient::Configure(HttpSettings settings) {
    settings_ = std::move(settings);
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, settings_.maxConnectionsPerHost);
    roots_ = settings_.extraCaFile.empty() ? nullptr : TlsRoots::FromFile(settings_.extraCaFile);
}

// Never runs the call-back itself: even a file address is answered from a later Poll. A null
// request comes back unchanged, and one object can be sent only once.
std::shared_ptr<HttpRequest> HttpClient::Send(std::shared_ptr<HttpRequest> request) {
    if (!request) return request;
    if (request->sent_) {
        log::Warn("{} {} was sent twice; the second send is ignored", request->methodName(), log::RedactUrl(request->url()));
        return request;
    }
    request->sent_ = true;
    AttachToCurrentLoop();
    log::Debug("{} {}", request->methodName(), log::RedactUrl(request->url()));
    if (IsFileUrl(request->url())) {
        SendFile(request);
        return request;
    }
    auto transfer = std::make_unique<HttpTransfer>(request, settings_, roots_);
    // The handle is fetched before the transfer moves into the map. It is also the key by which
    // Poll finds the transfer again from libcurl's message.
    CURL* easy = transfer->easy();
    transfers_.emplace(easy, std::move(transfer));
    curl_multi_add_handle(multi_, easy);
    return request;
}

// Moves the poll hook to the loop that is current at the time of sending. With no current loop the
// existing hook stays, and someone has to call Poll by hand if there is none.
void HttpClient::AttachToCurrentLoop() {
    Loop* loop = Loop::current();
    if (!loop || (loop == loop_ && !loopToken_.expired())) return;
    if (!loopToken_.expired() && loop_) loop_->RemovePhaseHook(PhaseHookId{loopHook_});
    // The hook's lambda owns this token while loopToken_ only watches it, so the token expires
    // when the loop drops its hooks. An address alone would not tell a new loop from an old one
    // that lived in the same place.
    auto token = std::make_shared<int>(0);
    loopToken_ = token;
    loop_ = loop;
    loopHook_ = loop->AddPhaseHook(FramePhase::Input, [this, token] { Poll(); }).value;
}

void HttpClient::SendFile(const std::shared_ptr<HttpRequest>& request) {
    atWorkers_.emplace(request.get(), request);
    // The limit is copied here so that the worker does not read settings_ while Configure may be
    // replacing it.
    std::size_t cap = settings_.maxResponseBytes;
    workers_->Post([this, request, cap] {
        if (request->cancelled()) {
            // An empty completion is still posted, since that is what makes Poll remove the
            // request from atWorkers_.
            PostCompletion({request, {}});
            return;
        }
        auto read = std::make_shared<FileUrlRead>(ReadFileUrl(request->url(), cap));
        std::shared_ptr<Bitmap> bitmap;
        if (request->isTextureRequest() && read->error == HttpError::None)
            bitmap = std::make_shared<Bitmap>(DecodeImage(
                {reinterpret_cast<const std::uint8_t*>(read->body.data()), read->body.size()}, request->wantedPictureSize()));
        // The file is read and the picture decoded by now; this step runs later within Poll. A
        // successful read is given status 200 so that it looks like an HTTP answer, and a failed
        // one 0.
        PostCompletion({request, [read, bitmap](HttpRequest& r) {
                            r.errorKind_ = read->error;
                            r.errorMessage_ = read->message;
                            r.status_ = read->error == HttpError::None ? 200 : 0;
                            r.body_ = std::move(read->body);
                            r.received_ = r.body_.size();
                            if (!r.isTextureRequest()) return;
                            if (bitmap && !bitmap->empty()) r.texture_.result = Texture::FromBitmap(std::move(*bitmap), r.wantsReadableTexture());
                            else r.texture_.failed = true;
                        }});
    });
}

// The transfer is over; the body is decoded on a worker and only the texture is made here, on the
// main thread, when the worker reports back.
void HttpClient::Decode(const std::shared_ptr<HttpRequest>& request) {
    atWorkers_.emplace(request.get(), request);
    workers_->Post([this, request] {
        if (request->cancelled()) {
            PostCompletion({request, {}});
            return;
        }
        auto bitmap = std::make_shared<Bitmap>(DecodeImage(request->bytes(), request->wantedPictureSize()));
        PostCompletion({request, [bitmap](HttpRequest& r) {
                            // An empty bitmap means the body could not be decoded, so the request
                            // is marked failed though its transfer succeeded.
                            if (!bitmap->empty()) r.texture_.result = Texture::FromBitmap(std::move(*bitmap), r.wantsReadableTexture());
                            else r.texture_.failed = true;
                        }});
    });
}

void HttpClient::PostCompletion(Completion completion) {
    {
        std::lock_guard lock(completionsMutex_);
        completions_.push_back(std::move(completion));
    }
    // Ends a curl_multi_poll in progress in Wait, so a finished job does not sit there until the
    // timeout. This is a libcurl call that may be made from another thread.
    curl_multi_wakeup(multi_);
}

// Cancelled transfers leave without passing through finished_, so their call-back is cleared here;
// a call-back that holds its own request would otherwise keep it alive.
void HttpClient::DropCancelled() {
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        if (it->second->request()->cancelled()) {
            it->second->request()->callback_ = nullptr;
            curl_multi_remove_handle(multi_, it->first);
            it = transfers_.erase(it);
        } else {
            ++it;
        }
    }
}

void HttpClient::Poll() {
    if (polling_) return;  // a texture upload that somehow polls again must not re-enter libcurl
    polling_ = true;
    DropCancelled();

    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = transfers_.find(message->easy_handle);
        if (it == transfers_.end()) continue;
        std::unique_ptr<HttpTransfer> transfer = std::move(it->second);
        transfers_.erase(it);
        curl_multi_remove_handle(multi_, transfer->easy());
        transfer->Finish(message->data.result);
        auto request = transfer->request();
        connectionsOpened_ += request->connectionsOpened();
        // Only a 2xx answer is worth decoding. A 404 for a picture marks the texture failed and
        // finishes at once, with the body left as received.
        if (request->isTextureRequest() && !request->networkError()) {
            if (IsSuccess(request->status())) {
                Decode(request);
                // Not finished yet: the request now sits in atWorkers_ and comes back through
                // completions_ in a later pass or further down in this one.
                continue;
            }
            request->texture_.failed = true;
        }
        finished_.push_back(request);
    }

    std::vector<Completion> completions;
    {
        std::lock_guard lock(completionsMutex_);
        // Swapping keeps the lock short, so workers can go on posting while textures are made
        // below.
        completions.swap(completions_);
    }
    for (auto& completion : completions) {
        atWorkers_.erase(completion.request.get());
        // A request cancelled while at a worker skips its result but still goes to Complete, which
        // releases its call-back.
        if (completion.apply && !completion.request->cancelled()) completion.apply(*completion.request);
        finished_.push_back(std::move(completion.request));
    }

    std::vector<std::shared_ptr<HttpRequest>> finished;
    finished.swap(finished_);
    // Cleared before the call-backs run, and the list was swapped out first, so a call-back may
    // send new requests or even poll again without disturbing this loop.
    polling_ = false;
    for (auto& request : finished) Complete(request);
}

void HttpClient::Complete(const std::shared_ptr<HttpRequest>& request) {
    if (request->cancelled()) {
        request->callback_ = nullptr;  // a call-back holding its own request must not keep it alive
        return;
    }
    request->done_ = true;
    if (!request->callback_) return;
    // Moved out before the call, so it runs once at most and whatever it captured is released when
    // this function ends.
    auto callback = std::move(request->callback_);
    // An exception is logged and stops here, so the other finished requests still get their
    // call-backs.
    try {
        callback(*request);
    } catch (const std::exception& e) {
        log::Error("The call-back of {} {} failed: {}", request->methodName(), log::RedactUrl(request->url()), e.what());
    } catch (...) {
        log::Error("The call-back of {} {} failed", request->methodName(), log::RedactUrl(request->url()));
    }
}

void HttpClient::Wait(int maxMilliseconds) {
    {
        std::lock_guard lock(completionsMutex_);
        // Finished work needs a Poll, not a wait. A completion posted between this check and the
        // wait is not missed, because libcurl remembers a wake-up for the next curl_multi_poll.
        if (!completions_.empty()) return;
    }
    curl_multi_poll(multi_, nullptr, 0, maxMilliseconds, nullptr);
}

}  // namespace engine
