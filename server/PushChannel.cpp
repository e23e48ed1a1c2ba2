/*
 * Keeps recent push messages in memory and delivers them to subscribers over server-sent event
 * streams. Publishing appends a message under the mutex and wakes the waiting streams; each
 * stream's content provider then looks for the next message after the last one it sent and writes
 * one event per call. The same mutex guards the message queue, the id counter, the stream count
 * and the closed flag. Open streams hold a pointer to the channel, so it must outlive them.
 */
#include "server/PushChannel.h"

#include <cctype>
#include <charconv>
#include <memory>

#include "server/Json.h"

namespace ovf::server {

namespace {

// Shared by all applications: messages to one of them can push out those of another.
constexpr std::size_t kRecentMessages = 100;
// In bytes, applied to the title and the body separately.
constexpr std::size_t kMaxText = 4096;

std::string ErrorJson(std::string_view code, std::string_view message) {
  Json error = Json::MakeObject();
  error.Set("error", std::string(code));
  error.Set("message", std::string(message));
  return error.Dump();
}

}  // namespace

PushChannel::PushChannel(int maxStreams, std::function<bool()> closing)
    : maxStreams_(maxStreams < 1 ? 1 : maxStreams), closing_(std::move(closing)) {}

PushChannel::~PushChannel() { Close(); }

bool PushChannel::IsApplicationId(const std::string& text) {
  // A GUID: 8-4-4-4-12 hexadecimal digits.
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Groups of 8, 4, 4, 4 and 12 digits put the dashes at 8, 13, 18 and 23, and 32 digits plus 4
    // dashes make 36 characters.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::uint64_t PushChannel::Publish(const std::string& appId, std::string title, std::string body) {
  std::uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    // The id is taken and the message queued under one lock, so recent_ stays in ascending id
    // order, on which Next relies. Ids begin at 1, so 0 stands before every message.
    id = ++lastId_;
    recent_.push_back(Message{id, appId, std::move(title), std::move(body)});
    if (recent_.size() > kRecentMessages) recent_.pop_front();
  }
  // Wakes all waiters, because they may be waiting on behalf of different applications.
  changed_.notify_all();
  return id;
}

int PushChannel::openStreams() const {
  std::lock_guard lock(mutex_);
  return streams_;
}

void PushChannel::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
}

bool PushChannel::Next(const std::string& appId, std::uint64_t after, Message* message) {
  std::unique_lock lock(mutex_);
  auto find = [&] {
    for (const Message& m : recent_)
      if (m.id > after && m.appId == appId) {
        *message = m;
        return true;
      }
    return false;
  };
  // Looks before waiting, so a backlog goes out one message per call without delay, oldest first.
  if (find()) return true;
  changed_.wait_for(lock, HEARTBEAT, [&] { return closed_ || (!recent_.empty() && recent_.back().id > after); });
  return !closed_ && find();
}

void PushChannel::HandleStream(const httplib::Request& request, httplib::Response& response, const std::string& appId) {
  if (!IsApplicationId(appId)) {
    response.status = 404;
    response.set_content(ErrorJson("not_found", "no such application"), "application/json; charset=utf-8");
    return;
  }
  std::uint64_t start = 0;
  {
    std::lock_guard lock(mutex_);
    // Checked and counted under one lock, so two requests cannot both take the last place.
    if (streams_ >= maxStreams_ || closed_) {
      response.status = 503;
      response.set_header("Retry-After", "5");
      response.set_content(ErrorJson("unavailable", "too many open streams"), "application/json; charset=utf-8");
      return;
    }
    ++streams_;
    // Read under that same lock: whatever is published from here on has a higher id and will be
    // found by Next.
    start = lastId_;
  }
  // A reconnecting subscriber names the last event it saw; an id from the future is ignored.
  const std::string lastSeen = request.get_header_value("Last-Event-ID");
  std::uint64_t resume = 0;
  const auto [end, error] = std::from_chars(lastSeen.data(), lastSeen.data() + lastSeen.size(), resume);
  // The whole header must be a number. With 40 as the newest id, "37" resumes at 38, while "50" or
  // "37x" leaves the start at 40.
  if (!lastSeen.empty() && error == std::errc() && end == lastSeen.data() + lastSeen.size() && resume < start) start = resume;

  struct StreamState {
    PushChannel* channel;
    std::uint64_t last;
    bool greeted = false;
    // A constructor of its own rather than aggregate initialisation through make_shared, which not
    // every compiler the fuzz build uses accepts yet.
    StreamState(PushChannel* c, std::uint64_t l) : channel(c), last(l) {}
    // Gives the place back however the stream ended, once the last copy of the provider is gone.
    ~StreamState() {
      std::lock_guard lock(channel->mutex_);
      --channel->streams_;
    }
  };
  // Shared because the provider is stored in a copyable std::function; all copies then count as
  // one stream.
  auto state = std::make_shared<StreamState>(this, start);
  response.set_header("Cache-Control", "no-store");
  // httplib calls this again as long as it returns true; false ends the stream. The offset is
  // ignored, since state->last holds the position.
  response.set_chunked_content_provider("text/event-stream", [this, state, appId](std::size_t, httplib::DataSink& sink) {
    if (closing_ && closing_()) return false;
    if (!state->greeted) {
      state->greeted = true;
      // Sent at once so that the client sees the stream open; retry asks it to wait 1000 ms before
      // reconnecting.
      const std::string hello = ": subscribed\nretry: 1000\n\n";
      return sink.write(hello.data(), hello.size());
    }
    Message message;
    std::string event;
    if (Next(appId, state->last, &message)) {
      state->last = message.id;
      Json data = Json::MakeObject();
      data.Set("title", message.title);
      data.Set("body", message.body);
      // Dump escapes line breaks inside the texts, so the data stays on one line; a raw one would
      // break up the event.
      event = "id: " + std::to_string(message.id) + "\nevent: message\ndata: " + data.Dump() + "\n\n";
    } else {
      {
        // Next returns false both for no message and for a closed channel, so the flag is read
        // again here.
        std::lock_guard lock(mutex_);
        if (closed_) return false;
      }
      event = ": ping\n\n";
    }
    return sink.write(event.data(), event.size());
  });
}

void PushChannel::HandlePublish(const httplib::Request& request, httplib::Response& response) {
  auto body = Json::Parse(request.body);
  // These point into body, which must stay alive until the message is published. They are null
  // when the text does not parse or is not an object.
  const Json* app = body ? body->Find("appId") : nullptr;
  const Json* title = body ? body->Find("title") : nullptr;
  const Json* text = body ? body->Find("body") : nullptr;
  if (!app || !app->IsString() || !IsApplicationId(app->AsString()) || !title || !title->IsString() ||
      (text && !text->IsString()) || title->AsString().size() > kMaxText ||
      (text && text->AsString().size() > kMaxText)) {
    response.status = 400;
    response.set_content(ErrorJson("malformed_body", "expected {\"appId\":GUID,\"title\":text,\"body\":text}"),
                         "application/json; charset=utf-8");
    return;
  }
  const std::uint64_t id = Publish(app->AsString(), title->AsString(), text ? text->AsString() : std::string());
  Json answer = Json::MakeObject();
  answer.Set("id", static_cast<std::int64_t>(id));
  // Counts the open streams of all applications, not just the one addressed.
  answer.Set("streams", openStreams());
  response.set_content(answer.Dump(), "application/json; charset=utf-8");
}

}  // namespace ovf::server
