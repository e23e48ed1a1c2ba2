/*
 * Hits become query strings and go out as GET requests along one of two paths. With nothing
 * waiting, Send starts a live request straight away; otherwise the hit joins the stored queue,
 * which Pump empties from the front, one request at a time. Judge sorts each answer into done,
 * refused or failed, and a failed live hit moves into the queue. The state sits behind a shared
 * pointer, and request callbacks and the loop hook hold only weak ones, so a late answer after the
 * tracker's end does nothing.
 */
#include "engine/platform/tracker/AudienceTracker.h"

#include <map>
#include <random>

#include "engine/io/HttpClient.h"
#include "engine/io/HttpRequest.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/io/StoredQueue.h"
#include "engine/loop/Loop.h"
#include "engine/loop/Time.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

// Gives 32 hex digits from two 64-bit numbers, lowest four bits first: if the first number is
// 0x1F, the id starts with "f1" and fourteen zeros.
std::string RandomHitId() {
    static std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::uint64_t a = generator(), b = generator();
    std::string id(32, '0');
    for (int i = 0; i < 16; ++i) {
        id[i] = kDigits[(a >> (i * 4)) & 0xF];
        id[16 + i] = kDigits[(b >> (i * 4)) & 0xF];
    }
    return id;
}

void AppendEncoded(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // The bytes must be unsigned, because a negative char would shift to a negative index into
    // kHex. Text is encoded byte by byte: a UTF-8 é (C3 A9) becomes "%C3%A9".
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
}

// Delivered and Refused both finish a hit; only Failed keeps it for another try.
enum class Delivery { Delivered, Refused, Failed };

// For example 204 is Delivered and 404 is Refused, while 408, 429, 503 and also a 3xx answer count
// as Failed.
Delivery Judge(const HttpRequest& request) {
    if (request.networkError()) return Delivery::Failed;
    const long status = request.status();
    if (status >= 200 && status < 300) return Delivery::Delivered;
    // A malformed hit stays malformed; anything else (a busy or failing collector) may pass later.
    if (status >= 400 && status < 500 && status != 408 && status != 429) return Delivery::Refused;
    return Delivery::Failed;
}

}  // namespace

// weak_from_this works only once a shared_ptr owns the object, so the hook is attached after
// construction and not in a constructor of State.
struct AudienceTracker::State : std::enable_shared_from_this<State> {
    Options options;
    HttpClient* client = nullptr;
    std::unique_ptr<StoredQueue> queue;
    // Hits sent straight away and not answered yet, by their query; kept for the next run if the
    // tracker goes first.
    std::map<HttpRequest*, std::pair<std::shared_ptr<HttpRequest>, std::string>> live;
    // The single queued hit now on its way. Its text stays at the front of the queue until an
    // answer settles it, so it is not lost if the app stops first.
    std::shared_ptr<HttpRequest> draining;
    std::string drainingQuery;
    // A time on the Now() clock before which Pump sends nothing; 0 means no waiting.
    double nextRetry = 0;

    // The hook holds the token; once it has expired the loop that held the hook is gone.
    std::weak_ptr<void> loopToken;
    Loop* loop = nullptr;
    std::uint64_t loopHook = 0;

    double Now() const { return options.now ? options.now() : Time::realtimeSinceStartup(); }

    void Enqueue(std::string query) {
        if (queue->Push(std::move(query)) > 0)
            log::Warn("Tracker queue full ({} hits): the oldest hit was dropped", queue->capacity());
    }

    void SendLive(std::string query) {
        std::shared_ptr<HttpRequest> request = HttpRequest::Get(options.collectorUrl + "?" + query);
        std::weak_ptr<State> weak = weak_from_this();
        // The callback gets a plain pointer as its key; holding the shared pointer would make the
        // request own itself through its own callback.
        HttpRequest* key = request.get();
        request->OnDone([weak, key](HttpRequest& done) {
            auto self = weak.lock();
            if (!self) return;
            auto found = self->live.find(key);
            if (found == self->live.end()) return;
            // The text is moved out first because erasing destroys the entry that holds it.
            std::string query = std::move(found->second.second);
            self->live.erase(found);
            switch (Judge(done)) {
                case Delivery::Delivered: break;
                case Delivery::Refused: log::Warn("The collector refused a hit ({})", done.status()); break;
                case Delivery::Failed:
                    log::Debug("A hit could not be sent ({}); it waits for the network", done.error());
                    // Once this hit waits in the queue, Send puts later hits behind it instead of
                    // sending them live.
                    self->Enqueue(std::move(query));
                    self->nextRetry = self->Now() + self->options.retrySeconds;
                    break;
            }
        });
        // The entry has to exist before the request is sent, since the callback looks it up and
        // gives up when it finds none.
        live.emplace(key, std::make_pair(request, std::move(query)));
        client->Send(request);
    }

    void Pump() {
        // A request under way blocks the next one, so a collector that is down gets one queued hit
        // per retry period and not the whole backlog.
        if (draining || queue->empty() || options.collectorUrl.empty()) return;
        const double now = Now();
        if (now < nextRetry) return;
        if (Platform::internetReachability() == NetworkReachability::NotReachable) {
            // With a retry time of 5, a check at second 12 puts off the next one to second 17.
            nextRetry = now + options.retrySeconds;
            return;
        }
        drainingQuery = queue->front();
        draining = HttpRequest::Get(options.collectorUrl + "?" + drainingQuery);
        std::weak_ptr<State> weak = weak_from_this();
        draining->OnDone([weak](HttpRequest& done) {
            auto self = weak.lock();
            if (!self) return;
            // Cleared for every outcome; if it stayed set, each later Pump would return at its
            // first test.
            self->draining.reset();
            const Delivery delivery = Judge(done);
            if (delivery == Delivery::Failed) {
                self->nextRetry = self->Now() + self->options.retrySeconds;
                return;
            }
            if (delivery == Delivery::Refused) log::Warn("The collector refused a queued hit ({})", done.status());
            // The queue may have dropped its oldest entries meanwhile; only the hit that went out leaves.
            if (!self->queue->empty() && self->queue->front() == self->drainingQuery) self->queue->PopFront();
            // A settled hit lets the next one leave at the next pump, without the retry wait.
            self->nextRetry = 0;
        });
        client->Send(draining);
    }

    void AttachToCurrentLoop() {
        Loop* current = Loop::current();
        if (!current) return;
        // After this function returns, the hook's own copy is the only strong reference, so the
        // token expires exactly when the hook is destroyed.
        auto token = std::make_shared<int>(0);
        loopToken = token;
        loop = current;
        std::weak_ptr<State> weak = weak_from_this();
        loopHook = current->AddPhaseHook(FramePhase::Input, [weak, token] {
                              if (auto self = weak.lock()) self->Pump();
                          }).value;
    }
};

AudienceTracker::AudienceTracker(Options options) : state_(std::make_shared<State>()) {
    State& s = *state_;
    s.client = options.client ? options.client : &HttpClient::Instance();
    Prefs& store = options.store ? *options.store : Prefs::Instance();
    // The queue reads its key and bound from options, so this has to come before options is moved
    // away.
    s.queue = std::make_unique<StoredQueue>(store, options.queueKey, options.maxQueued);
    s.options = std::move(options);
    s.AttachToCurrentLoop();
}

AudienceTracker::~AudienceTracker() {
    State& s = *state_;
    // The token is checked before the plain loop pointer is used, because the loop may have been
    // destroyed before the tracker.
    if (!s.loopToken.expired() && s.loop) s.loop->RemovePhaseHook(PhaseHookId{s.loopHook});
    // Unanswered hits go to the front of the next run's queue: the collector keeps a hit it already
    // has only once, so sending one again costs nothing.
    for (auto& [key, entry] : s.live) {
        entry.first->cancel();
        s.Enqueue(std::move(entry.second));
    }
    s.live.clear();
    // The draining hit is not queued again: its text never left the queue.
    if (s.draining) s.draining->cancel();
}

void AudienceTracker::Send(const Fields& fields) {
    State& s = *state_;
    if (s.options.collectorUrl.empty()) return;
    // The id is part of the stored text, so every later attempt at this hit carries the same one.
    std::string query = "hit=" + RandomHitId();
    query += '&';
    query += EncodeQuery(fields);
    if (!s.queue->empty() || s.draining)
        s.Enqueue(std::move(query));
    else
        s.SendLive(std::move(query));
}

// Only lifts the waiting time; a request already under way is left alone and nothing is sent until
// the next Pump.
void AudienceTracker::RetryNow() { state_->nextRetry = 0; }

void AudienceTracker::Pump() { state_->Pump(); }

// A queued hit being sent counts here and in inFlightCount too, so the two do not add up to the
// number of open hits.
std::size_t AudienceTracker::queuedCount() const { return state_->queue->size(); }

std::size_t AudienceTracker::inFlightCount() const { return state_->live.size() + (state_->draining ? 1 : 0); }

void AudienceTracker::FlushQueue() { state_->queue->Flush(); }

// Pairs keep their order and repeated names stay. The separators are added outside the encoding,
// so a value "a&b" becomes "a%26b" and cannot split the query.
std::string AudienceTracker::EncodeQuery(const Fields& fields) {
    std::string query;
    for (const auto& [name, value] : fields) {
        if (!query.empty()) query += '&';
        AppendEncoded(query, name);
        query += '=';
        AppendEncoded(query, value);
    }
    return query;
}

}  // namespace engine
