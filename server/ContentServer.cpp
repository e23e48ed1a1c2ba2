/*
 * Runs the content service over HTTP or HTTPS. Start opens the stores, binds the port, loads the
 * catalogue and registers the handlers; Stop ends the connections and joins the server thread. A
 * request goes to Handle, which checks digest credentials on API paths and applies test faults,
 * then Route picks the code that builds a Reply, and Write turns that into the response. The push
 * endpoints are routed around this path. The handlers share one Impl, whose catalogue is fixed
 * before they run and whose cached home answer has its own mutex.
 */
#include "server/ContentServer.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <mutex>
#include <optional>

#include "server/Catalogue.h"
#include "server/Collector.h"
#include "server/PushChannel.h"
#include "server/Compression.h"
#include "server/ContentApi.h"
#include "server/GuardedServer.h"
#include "server/PlayerPage.h"
#include "server/WebsitePages.h"
#include "server/StaticFiles.h"
#include "server/VoteStore.h"

namespace ovf::server {
namespace {

// Handle asks for digest credentials on the paths under this prefix. The pictures lie under it too
// and need them as well, while the video store, the player and the website do not.
constexpr std::string_view kApiPrefix = "/qamapi/ovf/1.0.0/";
constexpr std::string_view kMediaPrefix = "/qamapi/ovf/1.0.0/media/";
constexpr std::string_view kVideoStorePrefix = "/content/public/interactivevideo/";
constexpr std::string_view kEmbedPrefix = "/player/embed/";
constexpr std::string_view kPlayerClipPrefix = "/player/clips/";
constexpr std::string_view kCollectorPath = "/collect";
constexpr std::string_view kWebsitePrefix = "/website";
// 256u << 20 is 268,435,456 bytes, or 256 MiB, the limit ReadFileText is called with. It matters
// for memory, since a served file is held whole while its answer is made.
constexpr std::uintmax_t kMaxServedFile = 256u << 20;

constexpr unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08, 0x08, 0x02, 0x00, 0x00, 0x00, 0x4b, 0x6d, 0x29,
    0xdc, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x38, 0x61, 0x11, 0x85,
    0x15, 0x31, 0x0c, 0x2d, 0x09, 0x00, 0xe8, 0x37, 0x56, 0x81, 0x78, 0x13, 0xdf, 0x4f, 0x00, 0x00,
    0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Everything one answer consists of before it is written out.
struct Reply {
  int status = 200;
  std::optional<Json> json;  // written as the body, with "version" added when configured
  std::string body;
  std::string contentType = "application/json; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;
  bool dropMidBody = false;
  bool bodyIsJsonObject = false;  // `body` holds a JSON object already written out
};

Reply FromApi(ApiReply api) {
  Reply reply;
  reply.status = api.status;
  reply.json = std::move(api.body);
  return reply;
}

Reply ErrorPage(int status, std::string_view code, std::string_view message) {
  return FromApi(ErrorReply(status, code, message));
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Compares the address as text: anything in the 127 range, the IPv6 loopback, and the IPv4
// loopback in the form a socket that serves both families reports it.
bool IsLoopback(const std::string& address) {
  return StartsWith(address, "127.") || address == "::1" || address == "::ffff:127.0.0.1";
}

}  // namespace

// What the service serves when nobody names other folders: share/ovenfeest beside the program's
// folder, where an installation puts the catalogue and its media (<prefix>/bin, <prefix>/share) and
// where every build folder links them for its bin/ and tests/.
std::filesystem::path ShippedData() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // The program's name and its folder are both dropped: /opt/x/bin/server gives
  // /opt/x/share/ovenfeest. When the link cannot be read the path is relative, so it is looked up
  // from the working directory.
  return (error ? std::filesystem::path() : program.parent_path().parent_path()) / "share" / "ovenfeest";
}

std::filesystem::path DefaultContentDir() { return ShippedData() / "content"; }
std::filesystem::path DefaultMediaDir() { return ShippedData() / "content-media"; }

// Members are destroyed in reverse order, so `api` stands after the catalogue and the store it
// refers to. The thread must be joined before an Impl goes, because destroying a joinable
// std::thread ends the process. The handlers hold a reference to this object, so it must not be
// replaced while the server runs.
struct ContentServer::Impl {
  ContentServerOptions options;
  std::unique_ptr<GuardedServer> http;
  std::thread thread;
  int port = 0;
  std::string base;
  Catalogue catalogue;
  std::vector<std::string> problems;
  VoteStore store;
  HitCollector hits;
  std::unique_ptr<PushChannel> push;
  std::unique_ptr<ContentApi> api;
  std::unique_ptr<DigestAuthenticator> digest;
  FaultTable faults;
  // The home answer is the largest and the most asked for; it changes only with a vote or a rating.
  std::mutex homeMutex;
  // The store generation `homeBody` was built for; the two change together under `homeMutex`.
  std::uint64_t homeGeneration = 0;
  std::shared_ptr<const std::string> homeBody;

  std::chrono::system_clock::time_point Now() const {
    return options.clock ? options.clock() : std::chrono::system_clock::now();
  }

  // False when the service stopped meanwhile: the request is then answered no more.
  bool Sleep(std::chrono::milliseconds duration) const {
    if (options.sleep) {
      options.sleep(duration);
      return !http->closing();
    }
    return http->SleepUnlessClosing(duration);
  }

  void Handle(const httplib::Request& request, httplib::Response& response);
  Reply Route(const httplib::Request& request);
  Reply RouteApi(const httplib::Request& request, std::string_view path);
  Reply Challenge(ChallengeForm form, std::string_view reason);
  Reply ServeFile(const std::filesystem::path& file) const;
  Reply Home();
  std::optional<std::filesystem::path> SampleBroadcastClip() const;
  Reply ServeVideoStore(std::string_view rest) const;
  Reply PlayerInit(const httplib::Request& request, std::string_view path) const;
  Reply Admin(const httplib::Request& request);
  Reply Collect(const httplib::Request& request);
  void Write(Reply reply, const std::string& version, httplib::Response& response) const;
};

Reply ContentServer::Impl::Challenge(ChallengeForm form, std::string_view reason) {
  Reply reply = ErrorPage(401, "unauthorized", reason);
  reply.headers.emplace_back("WWW-Authenticate", digest->Challenge(form));
  return reply;
}

// The generation is read before the answer is built. A vote that lands during the build leaves the
// text filed under the older number, and the next request builds it again; read afterwards, the
// number could cover a vote the text lacks, and the stale text would be served until the next
// change. The shared pointer keeps the text alive for copying outside the lock, even when another
// request replaces the cached one.
Reply ContentServer::Impl::Home() {
  std::uint64_t generation = store.Generation();
  std::shared_ptr<const std::string> body;
  {
    std::lock_guard lock(homeMutex);
    if (homeBody && homeGeneration == generation) body = homeBody;
  }
  if (!body) {
    // Built outside the lock; two requests racing after a vote both build it, which is harmless.
    body = std::make_shared<const std::string>(api->Home().body.Dump());
    std::lock_guard lock(homeMutex);
    homeBody = body;
    homeGeneration = generation;
  }
  Reply reply;
  reply.body = *body;
  // The cached text carries no version, since a MinVersion fault can change it for a single
  // request. This flag lets Write add the member to the finished text.
  reply.bodyIsJsonObject = true;
  return reply;
}

std::optional<std::filesystem::path> ContentServer::Impl::SampleBroadcastClip() const {
  // The catalogue has no clips of its own for broadcast ids, so the player page plays the first
  // of the page clips instead; the page and its controls are what the app is tested with.
  std::vector<std::filesystem::path> clips;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(options.mediaDir / "clips" / "page-clips", ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().extension() == ".mp4") clips.push_back(it->path());
  }
  if (clips.empty()) return std::nullopt;
  // A directory is listed in no fixed order, so the smallest path is taken, which gives the same
  // clip on each call while the folder is unchanged.
  return *std::min_element(clips.begin(), clips.end());
}

Reply ContentServer::Impl::ServeFile(const std::filesystem::path& file) const {
  auto bytes = ReadFileText(file, kMaxServedFile);
  if (!bytes) return ErrorPage(404, "not_found", "the file cannot be read");
  Reply reply;
  reply.body = std::move(*bytes);
  reply.contentType = std::string(ContentTypeFor(file));
  return reply;
}

// `rest` is the video id, a slash and the file. The content folder is tried first and the clips
// folder second, so a file present in both comes from the content. Only a data.json directly below
// the id is parsed and has its placeholders filled in; other files go out byte for byte.
Reply ContentServer::Impl::ServeVideoStore(std::string_view rest) const {
  auto slash = rest.find('/');
  std::string_view id = rest.substr(0, slash);
  if (slash == std::string_view::npos || !IsValidVideoId(id)) return ErrorPage(404, "not_found", "no such video");
  std::string_view file = rest.substr(slash + 1);
  auto inContent = ResolveInside(options.contentDir / "interactivevideo", rest);
  if (inContent && file == "data.json") {
    auto text = ReadFileText(*inContent, kMaxServedFile);
    if (!text) return ErrorPage(404, "not_found", "the data file cannot be read");
    auto json = Json::Parse(*text);
    if (!json || !json->IsObject()) {
      // A data file that does not parse is served as it is; the client reports it as undecodable.
      Reply reply;
      reply.body = std::move(*text);
      return reply;
    }
    // These are the same three addresses Start gives to Catalogue::Load. A changed path has to
    // change in both places and in the route prefixes above, or the links in the data lead
    // nowhere.
    CatalogueAddresses addresses{base + "/qamapi/ovf/1.0.0/media", base + "/content/public/interactivevideo", base};
    ExpandPlaceholders(*json, addresses);
    Reply reply;
    reply.json = std::move(*json);
    return reply;
  }
  if (inContent) return ServeFile(*inContent);
  if (auto clip = ResolveInside(options.mediaDir / "clips", rest)) return ServeFile(*clip);
  return ErrorPage(404, "not_found", "no such file in the video");
}

Reply ContentServer::Impl::PlayerInit(const httplib::Request& request, std::string_view path) const {
  // POST /video/<id>/init
  std::string_view rest = path.substr(std::string_view("/video/").size());
  auto slash = rest.find('/');
  std::string_view id = rest.substr(0, slash);
  // The npos test comes first because substr would throw on npos. For /video/abc/init, `rest` is
  // "abc/init", the id is "abc" and the tail is "/init".
  if (slash == std::string_view::npos || rest.substr(slash) != "/init" || !IsValidVideoId(id)) {
    return ErrorPage(404, "not_found", "no such player address");
  }
  if (!ConstantTimeEquals(request.get_header_value("ApiKey"), options.apiKey)) {
    return ErrorPage(401, "invalid_api_key", "the ApiKey header is missing or wrong");
  }
  auto body = Json::Parse(request.body);
  if (!body || !body->IsObject()) return ErrorPage(400, "malformed_body", "the body must be a JSON object");
  for (const char* flag : {"autoplay", "hasAdConsent", "share", "endscreen"}) {
    const Json* value = body->Find(flag);
    if (value && !value->IsNull() && !value->IsBool()) {
      return ErrorPage(400, "malformed_body", std::string(flag) + " must be true or false");
    }
  }
  if (const Json* smarttag = body->Find("smarttag"); smarttag && !smarttag->IsNull() && !smarttag->IsObject()) {
    return ErrorPage(400, "malformed_body", "smarttag must be an object");
  }
  std::string token = RandomHex(16);
  // Videos whose id starts with "advert" come with an advert first, so both page forms can be tried.
  bool advert = StartsWith(id, "advert");
  std::string embedUrl = base + std::string(kEmbedPrefix) + std::string(id) + "?token=" + token;
  if (advert) embedUrl += "&advert=1";
  Json answer = Json::MakeObject();
  answer.Set("token", token);
  answer.Set("embedUrl", embedUrl);
  answer.Set("embedCode", EmbedCode(embedUrl));
  Reply reply;
  reply.json = std::move(answer);
  return reply;
}

// The loopback check stands first and so covers every endpoint in this method. A POST to the
// faults replaces the whole list, and an empty array clears it; GET and POST both answer with the
// list now in force.
Reply ContentServer::Impl::Admin(const httplib::Request& request) {
  if (!IsLoopback(request.remote_addr)) return ErrorPage(403, "forbidden", "the admin endpoint answers loopback only");
  if (request.path == "/admin/hits") {
    Reply reply;
    reply.json = hits.List();
    return reply;
  }
  if (request.path != "/admin/faults") return ErrorPage(404, "not_found", "no such admin endpoint");
  if (request.method == "POST") {
    auto body = Json::Parse(request.body);
    const Json* list = body ? body->Find("faults") : nullptr;
    if (!list || !list->IsArray()) return ErrorPage(400, "malformed_body", "expected {\"faults\":[...]}");
    // The faults are gathered aside first, so one bad entry gives 400 and leaves the list in force
    // untouched.
    std::vector<Fault> parsed;
    for (const Json& item : list->Items()) {
      std::string error;
      auto fault = Fault::FromJson(item, &error);
      if (!fault) return ErrorPage(400, "malformed_body", error);
      parsed.push_back(std::move(*fault));
    }
    faults.Set(std::move(parsed));
  } else if (request.method != "GET") {
    return ErrorPage(405, "method_not_allowed", "use GET or POST");
  }
  Json answer = Json::MakeObject();
  Json list = Json::MakeArray();
  for (const Fault& fault : faults.List()) list.Push(fault.ToJson());
  answer.Set("faults", std::move(list));
  Reply reply;
  reply.json = std::move(answer);
  return reply;
}

// The tracker's hits come as GET requests whose query is the hit; the answer has no body.
Reply ContentServer::Impl::Collect(const httplib::Request& request) {
  if (request.method != "GET") return ErrorPage(405, "method_not_allowed", "hits are sent with GET");
  // httplib keeps the parameters in a multimap, so they reach the collector sorted by name and not
  // in the order of the query; a repeated name appears once for each value.
  HitCollector::Parameters parameters(request.params.begin(), request.params.end());
  HitCollector::Outcome outcome = hits.Record(parameters);
  if (outcome.status >= 400) return ErrorPage(outcome.status, "bad_hit", outcome.message);
  Reply reply;
  reply.status = outcome.status;
  reply.contentType = "text/plain";
  return reply;
}

// The trailing slash is part of the name: GET "search/" is the top-rated list, POST "search" the
// recipe search. A known name asked with the wrong method runs through to the 404 at the end; only
// the pictures answer 405.
Reply ContentServer::Impl::RouteApi(const httplib::Request& request, std::string_view path) {
  std::string_view name = path.substr(kApiPrefix.size());
  bool get = request.method == "GET";
  bool post = request.method == "POST";
  // Tells an absent parameter from an empty one: "uid=" passes an empty text on for the API to
  // judge, and only a missing key gets the "missing parameter" answer.
  auto param = [&](const char* key) -> std::optional<std::string> {
    if (!request.has_param(key)) return std::nullopt;
    return request.get_param_value(key);
  };
  // Collects every value of a repeated key: article_tags[]=3&article_tags[]=7 gives "3" and "7".
  // An absent key gives an empty list, which Pages takes as no filter.
  auto values = [&](const char* key) {
    std::vector<std::string> all;
    for (std::size_t i = 0, n = request.get_param_value_count(key); i < n; ++i) {
      all.push_back(request.get_param_value(key, i));
    }
    return all;
  };
  auto missing = [](const char* key) { return ErrorPage(400, "bad_request", std::string("missing parameter ") + key); };

  if (StartsWith(path, kMediaPrefix)) {
    if (!get) return ErrorPage(405, "method_not_allowed", "pictures are read with GET");
    auto file = ResolveInside(options.mediaDir / "pictures", path.substr(kMediaPrefix.size()));
    if (!file) return ErrorPage(404, "not_found", "no such picture");
    return ServeFile(*file);
  }
  if (get && name == "home") return Home();
  if (get && (name == "article" || name == "video")) {
    auto uid = param("uid");
    return uid ? FromApi(api->Page(name, *uid)) : missing("uid");
  }
  if (get && name == "articles") return FromApi(api->Pages("article", values("article_tags[]")));
  if (get && name == "videos") return FromApi(api->Pages("video", values("video_tags[]")));
  if (get && name == "search-options") return FromApi(api->SearchOptions());
  if (get && name == "search/") {
    auto ordering = param("orderings[rating]");
    if (!ordering || *ordering != "desc") return ErrorPage(400, "bad_request", "only orderings[rating]=desc is offered");
    auto offset = param("offset");
    return offset ? FromApi(api->TopRated(*offset)) : missing("offset");
  }
  if (post && name == "search") return FromApi(api->Search(request.body));
  if (get && name == "recipe/") {
    auto uid = param("uid");
    return uid ? FromApi(api->Recipe(*uid)) : missing("uid");
  }
  if (post && name == "poll") return FromApi(api->Vote(request.body));
  if (get && name == "rating/") {
    auto uid = param("uid");
    auto rating = param("rating");
    if (!uid) return missing("uid");
    if (!rating) return missing("rating");
    return FromApi(api->Rate(*uid, *rating));
  }
  if (get && name == "photo-frames") return FromApi(api->PhotoFrames());
  return ErrorPage(404, "not_found", "no such endpoint: " + request.method + " " + std::string(path));
}

// The prefixes are tried in turn and the first match decides. The embed, clip and website branches
// also require GET, so another method on those paths falls through to the final 404 and gets no
// 405.
Reply ContentServer::Impl::Route(const httplib::Request& request) {
  std::string_view path = request.path;
  if (StartsWith(path, kApiPrefix)) return RouteApi(request, path);
  if (StartsWith(path, kVideoStorePrefix)) {
    if (request.method != "GET") return ErrorPage(405, "method_not_allowed", "the video store is read with GET");
    return ServeVideoStore(path.substr(kVideoStorePrefix.size()));
  }
  if (StartsWith(path, "/video/")) {
    if (request.method != "POST") return ErrorPage(405, "method_not_allowed", "the player address is asked with POST");
    return PlayerInit(request, path);
  }
  if (StartsWith(path, kEmbedPrefix) && request.method == "GET") {
    std::string_view id = path.substr(kEmbedPrefix.size());
    if (!IsValidVideoId(id)) return ErrorPage(404, "not_found", "no such video");
    Reply reply;
    std::string clip = base + std::string(kPlayerClipPrefix) + std::string(id) + ".mp4";
    reply.body = PlayerPage(id, clip, request.get_param_value("advert") == "1");
    reply.contentType = "text/html; charset=utf-8";
    return reply;
  }
  if (StartsWith(path, kPlayerClipPrefix) && request.method == "GET") {
    auto file = ResolveInside(options.mediaDir / "clips" / "player", path.substr(kPlayerClipPrefix.size()));
    if (!file) file = SampleBroadcastClip();
    if (!file) return ErrorPage(404, "not_found", "no such clip");
    return ServeFile(*file);
  }
  if (StartsWith(path, "/admin/")) return Admin(request);
  if (path == kCollectorPath) return Collect(request);
  if (StartsWith(path, kWebsitePrefix) && request.method == "GET") {
    if (auto page = WebsitePage(path.substr(kWebsitePrefix.size()))) {
      Reply reply;
      reply.body = std::move(*page);
      reply.contentType = "text/html; charset=utf-8";
      return reply;
    }
  }
  return ErrorPage(404, "not_found", "no such address");
}

void ContentServer::Impl::Write(Reply reply, const std::string& version, httplib::Response& response) const {
  if (reply.json) {
    if (!version.empty() && reply.json->IsObject()) reply.json->Set("version", version);
    reply.body = reply.json->Dump();
  } else if (reply.bodyIsJsonObject && !version.empty() && reply.body.size() >= 2 && reply.body.back() == '}') {
    // Puts the version in front of the closing brace without parsing the text again. {"a":1} has 7
    // characters and becomes {"a":1,"version":"x"}; an empty object has 2 and gets no comma.
    std::string member;
    AppendJsonString(member, "version");
    member += ':';
    AppendJsonString(member, version);
    reply.body.insert(reply.body.size() - 1, (reply.body.size() > 2 ? "," : "") + member);
  }
  response.status = reply.status;
  for (auto& [name, value] : reply.headers) response.set_header(name, value);
  if (!reply.dropMidBody) {
    response.set_content(std::move(reply.body), reply.contentType);
    return;
  }
  // The full length is announced, half the body is sent, and then the connection is closed.
  auto body = std::make_shared<std::string>(std::move(reply.body));
  // The provider runs after Write has returned, so the lambda shares ownership of the body. With
  // 100 bytes, the call at offset 0 writes 50 and returns true; the call at 50 returns false, and
  // httplib gives up the connection 50 bytes short of the announced length.
  response.set_content_provider(body->size(), reply.contentType,
                                [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                  std::size_t half = body->size() / 2;
                                  if (offset < half) sink.write(body->data() + offset, half - offset);
                                  return offset < half;
                                });
}

void ContentServer::Impl::Handle(const httplib::Request& request, httplib::Response& response) {
  std::string_view path = request.path;
  bool protectedPath = StartsWith(path, kApiPrefix);
  Reply reply;
  // The challenge faults stand in for the challenge itself; every other fault applies only to a
  // request that passed authentication, so that a fault limited to one request meets a real one.
  std::vector<Fault> challengeFaults = protectedPath ? faults.Take(path, IsChallengeFault) : std::vector<Fault>{};
  if (!challengeFaults.empty()) {
    reply = Challenge(challengeFaults.front().kind == FaultKind::UnquotedQop ? ChallengeForm::UnquotedQop
                                                                             : ChallengeForm::MissingNonce,
                      "credentials needed");
    Write(std::move(reply), options.minVersion, response);
    return;
  }
  if (protectedPath) {
    // A digest is computed over the target as the client sent it, query included, so
    // `request.target` is passed here and not the decoded path.
    DigestVerdict verdict = digest->Verify(request.method, request.target, request.get_header_value("Host"),
                                           request.get_header_value("Authorization"));
    if (verdict != DigestVerdict::Accepted) {
      // A request without credentials is the usual first step of digest authentication, so it gets
      // its challenge without a line in the log.
      if (verdict != DigestVerdict::Missing) {
        spdlog::info("{} {}: digest refused ({})", request.method, path, ToString(verdict));
      }
      Write(Challenge(ChallengeForm::Proper, ToString(verdict)), options.minVersion, response);
      return;
    }
  }

  std::vector<Fault> active = faults.Take(path, IsAnswerFault);
  std::string version = options.minVersion;
  auto has = [&](FaultKind kind) {
    return std::any_of(active.begin(), active.end(), [kind](const Fault& fault) { return fault.kind == kind; });
  };
  // All active faults are looked at: several delays add up, and the last MinVersion wins. When the
  // service closes during a delay, Handle returns with the response untouched.
  for (const Fault& fault : active) {
    if (fault.kind == FaultKind::Delay && !Sleep(std::chrono::milliseconds(fault.delayMs))) return;
    if (fault.kind == FaultKind::MinVersion) version = fault.version;
  }
  // Route is skipped here, so a vote or rating sent under this fault is not stored. The faults in
  // the other branch let Route run first and replace only its answer, so there the vote is kept.
  // Of those, the first that matches in the order below decides.
  if (has(FaultKind::Http500)) {
    reply.status = 500;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = "<!DOCTYPE html><html><head><title>500 Internal Server Error</title></head>"
                 "<body><h1>Internal Server Error</h1><p>The server could not answer this request.</p></body></html>";
  } else {
    reply = Route(request);
    if (has(FaultKind::ErrorRecord)) {
      reply = ErrorPage(200, "fault", "an error record was asked for");
    } else if (has(FaultKind::MalformedJson)) {
      // The json has to go, or Write would put it over this body. After Home `bodyIsJsonObject` is
      // still set, but the cut text does not end in a brace, so no version is added. The status
      // and headers of the routed answer stay.
      reply.json.reset();
      reply.body = "{\"recipes\":[{\"uid\":1,\"name\":\"Appel";
      reply.contentType = "application/json; charset=utf-8";
    } else if (has(FaultKind::TinyPicture)) {
      reply = Reply{};
      reply.body.assign(reinterpret_cast<const char*>(kTinyPng), sizeof kTinyPng);
      reply.contentType = "image/png";
    } else if (has(FaultKind::UndecodablePicture)) {
      reply = Reply{};
      reply.body = std::string("\xFF\xD8\xFF\xE0", 4) + "this is not a picture";
      reply.contentType = "image/jpeg";
    }
  }
  if (has(FaultKind::DropConnection)) reply.dropMidBody = true;
  spdlog::debug("{} {} -> {}", request.method, path, reply.status);
  Write(std::move(reply), version, response);
}

ContentServer::ContentServer() : impl_(std::make_unique<Impl>()) {}

ContentServer::~ContentServer() { Stop(); }

// The steps depend on one another. The port is bound before the catalogue is loaded, because the
// addresses written into the catalogue contain it, and with port 0 it is known only then. The
// handlers are registered before the thread starts to listen, so no request meets a half-built
// Impl.
bool ContentServer::Start(const ContentServerOptions& options, std::string* error) {
  // A fresh Impl lets go of whatever was opened so far and leaves the object ready for another
  // Start.
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    impl_ = std::make_unique<Impl>();
    return false;
  };
  Stop();
  impl_ = std::make_unique<Impl>();
  Impl& impl = *impl_;
  impl.options = options;
  if (options.dataDir.empty()) return fail("a data folder is needed for the votes and ratings");
  std::string storeError;
  if (!impl.store.Open(options.dataDir, &storeError)) return fail(storeError);
  if (!impl.hits.Open(options.dataDir, &storeError)) return fail(storeError);

  ConnectionLimits limits = options.connections;
  // `keepAliveTimeout` takes the place of the idle timeout in `options.connections`; zero or less
  // is raised to one millisecond.
  limits.idleTimeout = std::max<std::chrono::milliseconds>(options.keepAliveTimeout, std::chrono::milliseconds(1));
  // Refusals made before a handler runs get the same JSON error record as the rest of the service;
  // a status other than 408 or 503 is reported as a bad request.
  impl.http = std::make_unique<GuardedServer>(limits, [](int status, const std::string& reason) {
    return ErrorReply(status, status == 408 ? "request_timeout" : status == 503 ? "unavailable" : "bad_request", reason).body.Dump();
  });
  bool tls = !options.tlsCert.empty() || !options.tlsKey.empty();
  std::string tlsError;
  if (tls && !impl.http->UseTls(options.tlsCert, options.tlsKey, &tlsError)) return fail(tlsError);
  GuardedServer& http = *impl.http;
  // Headers and body go out in separate writes; without TCP_NODELAY a small answer waits for the
  // client's delayed acknowledgement. Set on the listening socket, accepted sockets inherit it.
  http.set_socket_options([](socket_t socket) {
    int on = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  });
  // Port 0 lets the system choose, and the number it chose is kept. A failed bind gives -1 in both
  // branches and is caught by the check below.
  if (options.port == 0) {
    impl.port = http.bind_to_any_port(options.host);
  } else {
    impl.port = http.bind_to_port(options.host, options.port) ? options.port : -1;
  }
  if (impl.port <= 0) return fail("cannot listen on " + options.host + ":" + std::to_string(options.port));
  http.WidenAcceptQueue();

  std::string host = options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host;
  impl.base = std::string(tls ? "https://" : "http://") + host + ":" + std::to_string(impl.port);
  CatalogueAddresses addresses{impl.base + "/qamapi/ovf/1.0.0/media", impl.base + "/content/public/interactivevideo",
                               impl.base};
  impl.catalogue = Catalogue::Load(options.contentDir, addresses, impl.Now(), &impl.problems);
  if (options.newestPagesAfterStart) {
    const double start = std::chrono::duration<double>(impl.Now().time_since_epoch()).count();
    impl.catalogue.PublishNewestPagesAt(start + static_cast<double>(options.newestPagesAfterStart->count()));
  }
  for (const auto& problem : impl.problems) spdlog::warn("catalogue: {}", problem);
  impl.api = std::make_unique<ContentApi>(impl.catalogue, impl.store, options.clock);
  impl.digest = std::make_unique<DigestAuthenticator>(
      DigestAuthenticator::Settings{options.realm, options.user, options.password, options.nonceLifetime},
      options.clock);
  impl.faults.Set(options.faults);

  http.set_payload_max_length(limits.maxBodyBytes);
  // CompressAnswer needs the finished response, so it follows Handle. An answer that is to be
  // dropped halfway has a content provider and an empty body, which is below the smallest size to
  // compress, so its announced length stays right.
  auto handler = [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.Handle(request, response);
    CompressAnswer(request, response);
  };
  // The editorial push channel: long-lived streams, routed before the catch-all handlers.
  impl.push = std::make_unique<PushChannel>(limits.workers / 2, [&http] { return http.closing(); });
  // httplib tries the handlers of a method in the order they were added, so this one must stay
  // above ".*". Its requests do not pass through Handle, so faults, the version member and
  // compression do not apply to them.
  http.Get(R"(/push/v1/apps/([^/]+)/stream)", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.push->HandleStream(request, response, request.matches[1]);
  });
  // This route takes the POST before Admin could see it, which is why the loopback check is
  // repeated here. The empty version keeps Write from adding one.
  http.Post("/admin/push", [&impl](const httplib::Request& request, httplib::Response& response) {
    if (!IsLoopback(request.remote_addr)) {
      impl.Write(ErrorPage(403, "forbidden", "the admin endpoint answers loopback only"), {}, response);
      return;
    }
    impl.push->HandlePublish(request, response);
  });
  http.Get(".*", handler);
  http.Post(".*", handler);
  http.Put(".*", handler);
  http.Delete(".*", handler);
  // Rethrowing is the way to read an exception_ptr; what is not a std::exception is logged as
  // "unknown". The exception's text goes to the log, and the client gets a general message.
  http.set_exception_handler([](const httplib::Request& request, httplib::Response& response, std::exception_ptr e) {
    std::string what = "unknown";
    try {
      if (e) std::rethrow_exception(e);
    } catch (const std::exception& exception) {
      what = exception.what();
    } catch (...) {
    }
    spdlog::error("{} {} failed: {}", request.method, request.path, what);
    response.status = 500;
    response.set_content(ErrorReply(500, "internal_error", "the request could not be answered").body.Dump(),
                         "application/json; charset=utf-8");
  });
  // The lambda refers to the server owned by the Impl, which Stop frees only after joining this
  // thread.
  impl.thread = std::thread([&http] { http.listen_after_bind(); });
  // Stop only takes effect on a running server, so Start returns once the loop runs.
  while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  spdlog::info("content service at {}", impl.base);
  return true;
}

void ContentServer::Stop() {
  if (!impl_ || !impl_->http) return;
  // No connection is accepted after stop(); closing the gate then ends every open connection, idle
  // or mid-request, and refuses the writes of handlers still running, so nothing more is answered.
  if (impl_->push) impl_->push->Close();
  impl_->http->stop();
  impl_->http->Close();
  // The server is freed only after the join, since the listening loop uses it until it ends. The
  // rest of the Impl stays, so Port and BaseAddress still answer after a Stop, and a second Stop
  // returns at the first check.
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_->http.reset();
}

bool ContentServer::IsRunning() const { return impl_ && impl_->http != nullptr; }
int ContentServer::Port() const { return impl_->port; }
std::string ContentServer::BaseAddress() const { return impl_->base; }
std::string ContentServer::InteractiveVideoBase() const { return impl_->base + "/content/public/interactivevideo"; }
std::vector<std::string> ContentServer::CatalogueProblems() const { return impl_->problems; }
// The table belongs to the current Impl, and Start builds a new one, so a reference kept from
// before a Start must not be used after it.
FaultTable& ContentServer::Faults() { return impl_->faults; }

}  // namespace ovf::server
