/*
 * Gives the server tests their surroundings and two kinds of client. TempDir and FixtureOptions
 * set up a service with fixture content and a few small media files in a directory that is deleted
 * afterwards. DigestClient sends whole requests through httplib and answers Digest challenges,
 * keeping the current nonce and its use count between calls. RawConnection writes bytes straight
 * to a socket, so that a test can send partial or malformed requests, and keeps unread answer
 * bytes for the next read.
 */
#include "tests/server/TestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <stdexcept>

#include "server/Digest.h"

namespace ovf::server::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ovf-server-test.XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real name afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // With the error code a failed delete is ignored instead of throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

std::filesystem::path FixtureContentDir() {
  return std::filesystem::path(OVF_SOURCE_DIR) / "tests" / "server" / "fixtures" / "content";
}

// The media files live under dir, so dir must outlive a server started with these options.
ContentServerOptions FixtureOptions(const TempDir& dir, ManualClock& clock) {
  ContentServerOptions options;
  options.contentDir = FixtureContentDir();
  options.mediaDir = dir.path() / "media";
  options.dataDir = dir.path() / "data";
  options.clock = clock.clock();
  WriteFile(options.mediaDir / "pictures" / "recipes" / "r1.jpg", "\xFF\xD8\xFF\xE0 picture of an apple pie");
  WriteFile(options.mediaDir / "clips" / "0a1b2c3d-0000-4000-8000-000000000001" / "segment1.mp4", "clip bytes");
  WriteFile(options.mediaDir / "clips" / "page-clips" / "b.mp4", "page clip b");
  WriteFile(options.mediaDir / "clips" / "page-clips" / "a.mp4", "page clip a");
  return options;
}

std::optional<Challenge> ParseChallenge(const std::string& header) {
  // Read exactly as the app reads it: each value as name="value".
  auto grab = [&](const std::string& name) -> std::optional<std::string> {
    std::smatch match;
    // Only quoted values match: realm="r", nonce="n", qop="auth" is accepted, while an unquoted
    // qop=auth makes the whole challenge unreadable.
    if (std::regex_search(header, match, std::regex(name + "=\"([^\"]*)\""))) return match[1].str();
    return std::nullopt;
  };
  auto realm = grab("realm"), nonce = grab("nonce"), qop = grab("qop");
  if (!realm || !nonce || !qop) return std::nullopt;
  return Challenge{*realm, *nonce, *qop};
}

DigestClient::DigestClient(std::string base, std::string user, std::string password)
    : base_(std::move(base)), user_(std::move(user)), password_(std::move(password)) {}

httplib::Result DigestClient::Send(const std::string& method, const std::string& target, const std::string& body,
                                   const std::string& authorization) {
  httplib::Client client(base_);
  // The target must go out exactly as written, because Header hashes that same text as the uri.
  client.set_url_encode(false);
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  httplib::Headers headers;
  if (!authorization.empty()) headers.emplace("Authorization", authorization);
  if (method == "POST") return client.Post(target, headers, body, "application/json");
  return client.Get(target, headers);
}

bool DigestClient::FetchChallenge(const std::string& target) {
  auto result = Send("GET", target, "", "");
  if (!result || result->status != 401) return false;
  auto challenge = ParseChallenge(result->get_header_value("WWW-Authenticate"));
  if (!challenge) return false;
  // Header reads challenge_, while Authenticated tests current_ to see whether there is one, so
  // both are set together. The count restarts because it belongs to the nonce.
  challenge_ = *challenge;
  current_ = challenge_;
  nc_ = 0;
  return true;
}

std::string DigestClient::Header(const std::string& method, const std::string& uri, int nc,
                                 const std::string& password) const {
  char count[16];
  // The same padded text, 00000001 for the first use, goes into the hash and into the nc field;
  // the two must agree.
  std::snprintf(count, sizeof count, "%08d", nc);
  std::string ha1 = Md5Hex(user_ + ":" + challenge_.realm + ":" + password);
  std::string ha2 = Md5Hex(method + ":" + uri);
  std::string response = Md5Hex(ha1 + ":" + challenge_.nonce + ":" + count + ":" + cnonce_ + ":" + challenge_.qop + ":" + ha2);
  return "Digest username=\"" + user_ + "\", realm=\"" + challenge_.realm + "\", nonce=\"" + challenge_.nonce +
         "\", uri=\"" + uri + "\", algorithm=MD5, response=\"" + response + "\", qop=" + challenge_.qop +
         ", nc=" + count + ", cnonce=\"" + cnonce_ + "\"";
}

// Uses the stored challenge or fetches one first; if none can be had, the request goes out without
// authorization. A second 401, after the retry, is returned to the caller.
httplib::Result DigestClient::Authenticated(const std::string& method, const std::string& target,
                                            const std::string& body) {
  if (!current_ && !FetchChallenge(target)) return Send(method, target, body, "");
  auto result = Send(method, target, body, Header(method, target, ++nc_));
  if (result && result->status == 401) {
    // The nonce may have expired: one new challenge and one retry, as the app does.
    auto challenge = ParseChallenge(result->get_header_value("WWW-Authenticate"));
    if (!challenge) return result;
    challenge_ = *challenge;
    current_ = challenge_;
    // Back to 0, so that the retry counts as use 1 of the new nonce.
    nc_ = 0;
    result = Send(method, target, body, Header(method, target, ++nc_));
  }
  return result;
}

httplib::Result DigestClient::Get(const std::string& target) { return Authenticated("GET", target, ""); }

httplib::Result DigestClient::Post(const std::string& target, const std::string& body) {
  return Authenticated("POST", target, body);
}

// The status is not looked at, so the JSON object of an error answer is returned too.
std::optional<Json> JsonBody(const httplib::Result& result) {
  if (!result) return std::nullopt;
  auto json = Json::Parse(result->body);
  if (!json || !json->IsObject()) return std::nullopt;
  return json;
}

RawConnection::RawConnection(int port, const std::string& from) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
  if (fd_ < 0) return;
  // A read gives up after ten seconds without data, so a silent service cannot hang the test.
  timeval patience{10, 0};
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  // Binding the local end to `from` decides which client address the service sees; the port stays
  // 0, so the system picks a free one.
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connected_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
               ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::Send(const std::string& bytes) {
  // True means the system took all the bytes, not that the service read them. MSG_NOSIGNAL turns a
  // write to a closed connection into a false result; otherwise SIGPIPE would end the test
  // process.
  return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

void RawConnection::ShutDownWriting() { ::shutdown(fd_, SHUT_WR); }

// Takes one answer off the front of received_, reading more as needed. An empty string means that
// the read ended or failed first, or that a final answer had no Content-Length header.
std::string RawConnection::ReadAnswer(std::string* body) {
  std::size_t headerEnd = std::string::npos;
  std::size_t total = std::string::npos;
  for (;;) {
    if (headerEnd == std::string::npos && (headerEnd = received_.find("\r\n\r\n")) != std::string::npos) {
      auto at = received_.find("Content-Length: ");
      // An interim answer such as 100 Continue ends at its blank line; setting `at` to headerEnd
      // gets it past the next check.
      if (received_.rfind("HTTP/1.1 1", 0) == 0) at = headerEnd, total = headerEnd + 4;  // interim: no body
      if (at == std::string::npos || at > headerEnd) return "";
      // The name, colon and space take 16 characters. With headerEnd at 60 and a length of 13,
      // total is 60 + 4 + 13 = 77.
      if (total == std::string::npos) total = headerEnd + 4 + std::stoul(received_.substr(at + 16));
    }
    if (total != std::string::npos && received_.size() >= total) break;
    char buffer[4096];
    ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return "";
    received_.append(buffer, static_cast<std::size_t>(n));
  }
  std::string status = received_.substr(0, received_.find("\r\n"));
  if (body) *body = received_.substr(headerEnd + 4, total - headerEnd - 4);
  // Later bytes stay: a final answer that arrived together with an interim one is found by the
  // next call.
  received_.erase(0, total);
  return status;
}

std::string RawConnection::Get(const std::string& target) {
  if (!Send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n")) return "";
  return ReadAnswer();
}

// Reads from the socket and not from received_. A byte that arrives gives false and is lost, so
// read the expected answers first.
bool RawConnection::SeenClosed() {
  char byte;
  return ::recv(fd_, &byte, 1, 0) <= 0;
}

}  // namespace ovf::server::testing
