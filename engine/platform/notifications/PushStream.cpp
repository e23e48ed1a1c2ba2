/*
 * A background thread holds one HTTP response open and turns its lines into desktop notifications.
 * Run opens streams in a loop, ReadOneStream feeds the received bytes through a curl callback to
 * HandleLine, and a blank line makes HandleEvent show what was gathered. The parsing fields belong
 * to that thread alone while it runs; mutex_ guards the shown ids and the multi handle, which
 * other threads also use. Unsubscribing clears the atomic flag, wakes the transfer and joins the
 * thread.
 */
#include "engine/platform/notifications/PushStream.h"

#include <curl/curl.h>
#include <simdjson.h>

#include <algorithm>

#include "engine/io/Log.h"
#include "engine/io/TlsRoots.h"
#include "engine/platform/notifications/DesktopNotice.h"

namespace engine {

namespace {

// Passed to curl as the low-speed time: less than one byte a second for this many seconds ends the
// transfer, which is how a silently dead connection is noticed.
constexpr long kQuietSeconds = 16;
constexpr std::size_t kMaxEvent = 64 * 1024;

}  // namespace

std::shared_ptr<PushNotifications> PushNotifications::Stream(std::string streamUrl, std::string extraCaFile) {
    return std::make_shared<PushStream>(std::move(streamUrl), std::move(extraCaFile));
}

PushStream::PushStream(std::string streamUrl, std::string extraCaFile)
    : url_(std::move(streamUrl)), caFile_(std::move(extraCaFile)) {}

// The thread uses this object's members, so it must be joined before they are destroyed.
PushStream::~PushStream() { SetSubscription(false); }

// thread_ is not covered by the mutex, so calls must not overlap each other. The flag is set
// before the thread starts, since Run would otherwise see Stopping and return at once.
void PushStream::SetSubscription(bool subscribed) {
    if (subscribed == subscribed_ && (subscribed == thread_.joinable())) return;
    subscribed_ = subscribed;
    if (subscribed) {
        if (thread_.joinable()) thread_.join();
        thread_ = std::thread([this] { Run(); });
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // The lock ensures the handle is not cleaned up during the wake-up. A wake-up that comes
        // just before the poll is remembered by curl and makes that poll return immediately.
        if (multi_) curl_multi_wakeup(multi_);
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

// Counts the ids gathered since the last ClearShown; a notification the user closed is still
// counted.
std::size_t PushStream::messagesShown() {
    std::lock_guard lock(mutex_);
    return shown_.size();
}

void PushStream::ClearShown() {
    std::vector<std::uint32_t> shown;
    {
        std::lock_guard lock(mutex_);
        // The ids are taken out under the lock and closed after it, because each close may wait on
        // the session bus and would hold up the reading thread.
        shown.swap(shown_);
    }
    for (std::uint32_t id : shown) DesktopNotice::Close(id);
}

void PushStream::Run() {
    auto pause = FIRST_RETRY;
    while (!Stopping()) {
        // With no accepted stream the pauses run 0.5, 1, 2, 4, 8, 16 and then 30 seconds, where
        // the doubled 32 is capped.
        if (ReadOneStream()) pause = FIRST_RETRY;
        if (Stopping()) break;
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, pause, [this] { return Stopping(); });
        pause = std::min(pause * 2, LAST_RETRY);
    }
}

bool PushStream::ReadOneStream() {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return false;
    // Half an event from a dropped stream is thrown away here. lastEventId_ is deliberately not
    // cleared: it tells the service where to resume.
    greeted_ = false;
    buffer_.clear();
    eventName_.clear();
    eventData_.clear();
    eventId_.clear();
    curl_slist* headers = curl_slist_append(nullptr, "Accept: text/event-stream");
    if (!lastEventId_.empty()) headers = curl_slist_append(headers, ("Last-Event-ID: " + lastEventId_).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kQuietSeconds);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Curl gets only a raw pointer to the roots, so this owner has to outlive the transfer; it is
    // released when the function returns, after the handle's cleanup.
    std::shared_ptr<const TlsRoots> roots;
    if (!caFile_.empty()) {
        roots = TlsRoots::FromFile(caFile_);
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &TlsRoots::AddToContext);
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, const_cast<TlsRoots*>(roots.get()));
    }
    // Network chunks do not follow line ends: "da" and then "ta: x\n" become one line through
    // buffer_. Returning 0 for a non-empty chunk makes curl abort the transfer.
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* self) -> size_t {
        auto* stream = static_cast<PushStream*>(self);
        if (stream->Stopping()) return 0;
        stream->buffer_.append(data, size * count);
        for (std::size_t end; (end = stream->buffer_.find('\n')) != std::string::npos;) {
            std::string line = stream->buffer_.substr(0, end);
            stream->buffer_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            stream->HandleLine(line);
        }
        // An event that never ends is no event of this service.
        if (stream->buffer_.size() + stream->eventData_.size() > kMaxEvent) return 0;
        return size * count;
    });
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // A multi handle of its own so that unsubscribing wakes the wait at once.
    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, curl);
    {
        std::lock_guard lock(mutex_);
        multi_ = multi;
    }
    int running = 1;
    while (running > 0 && !Stopping()) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        // The one-second limit lets the loop look at Stopping again even without traffic or a
        // wake-up.
        if (running > 0) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    int queued = 0;
    if (CURLMsg* done = curl_multi_info_read(multi, &queued); done && done->msg == CURLMSG_DONE && !Stopping())
        log::Debug("Push stream ended: {}", curl_easy_strerror(done->data.result));
    {
        std::lock_guard lock(mutex_);
        // The pointer must be cleared before the handle is freed, or SetSubscription could wake a
        // freed handle.
        multi_ = nullptr;
    }
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // True once a greeting comment came, however the stream ended; Run then starts its pauses
    // afresh.
    return greeted_;
}

void PushStream::HandleLine(const std::string& line) {
    if (line.empty()) {
        HandleEvent();
        return;
    }
    if (line.front() == ':') {
        // The service greets a new subscriber with a comment: the stream is accepted.
        if (!greeted_) {
            greeted_ = true;
            ++accepted_;
        }
        return;
    }
    const std::size_t colon = line.find(':');
    const std::string field = line.substr(0, colon);
    std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
    // Just one space after the colon belongs to the syntax: "data:  hi" keeps one leading space in
    // its value.
    if (!value.empty() && value.front() == ' ') value.erase(0, 1);
    if (field == "data") {
        // Several data lines form one text: "a" and then "b" give "a\nb".
        if (!eventData_.empty()) eventData_ += '\n';
        eventData_ += value;
    } else if (field == "event") {
        eventName_ = value;
    } else if (field == "id" && value.find('\0') == std::string::npos) {
        eventId_ = value;
    }
}

void PushStream::HandleEvent() {
    const std::string name = eventName_.empty() ? "message" : eventName_;
    const std::string data = std::move(eventData_);
    // The id is remembered even when the event itself is ignored below, so a reconnect does not
    // ask for it again.
    if (!eventId_.empty()) lastEventId_ = eventId_;
    eventName_.clear();
    eventData_.clear();
    eventId_.clear();
    if (name != "message" || data.empty()) return;
    simdjson::dom::parser parser;
    simdjson::dom::element message;
    if (parser.parse(data).get(message) != simdjson::SUCCESS) return;
    // These views point into memory owned by the parser, so they are copied into the notice while
    // the parser still exists.
    std::string_view title, body;
    // A title is required; without a text title the event is neither counted nor shown, while a
    // missing body just becomes empty.
    if (message["title"].get(title) != simdjson::SUCCESS) return;
    if (message["body"].get(body) != simdjson::SUCCESS) body = {};
    ++received_;
    // Messages that arrive while the app is in front are not shown.
    if (inFront_) return;
    DesktopNotice notice;
    notice.title = std::string(title);
    notice.body = std::string(body);
    // Show runs without the lock, as it may wait for the service; only storing the id needs it.
    if (auto id = notice.Show()) {
        std::lock_guard lock(mutex_);
        shown_.push_back(*id);
    }
}

}  // namespace engine
