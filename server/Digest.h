#pragma once

#include <bitset>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ovf::server {

using Clock = std::function<std::chrono::system_clock::time_point()>;

// The MD5 digest of the text as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view text);

// Random bytes written as lower-case hexadecimal digits (2 per byte).
std::string RandomHex(std::size_t bytes);

// Compares two texts in time that depends only on their lengths.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

// The name=value pairs of an Authorization or WWW-Authenticate header after its scheme word; values
// may be quoted (with backslash escapes) or bare tokens. Names are lower-cased.
std::map<std::string, std::string> ParseAuthParams(std::string_view header);

// How a challenge is written. The two faulty forms exist so that a client's refusal can be tested.
enum class ChallengeForm { Proper, UnquotedQop, MissingNonce };

enum class DigestVerdict {
  Accepted,
  Missing,           // no Authorization header, or not the Digest scheme
  Malformed,         // a required value is missing or has the wrong form
  WrongCredentials,  // user, realm or response do not match
  UnknownNonce,      // a nonce this service never issued (or forgot)
  ExpiredNonce,
  ReplayedCount,     // this nonce count was already used with this nonce
  UriMismatch,       // the digest's uri is not the request's target
};

const char* ToString(DigestVerdict verdict);

// HTTP digest authentication (RFC 2617, qop=auth, MD5) on the service's side: it issues nonces,
// checks responses, refuses repeated nonce counts and lets nonces expire. Safe for concurrent use.
class DigestAuthenticator {
 public:
  struct Settings {
    std::string realm;
    std::string user;
    std::string password;
    std::chrono::seconds nonceLifetime{3600};
  };

  DigestAuthenticator(Settings settings, Clock clock);

  // A new WWW-Authenticate value with a fresh nonce.
  std::string Challenge(ChallengeForm form = ChallengeForm::Proper);

  // Checks one request. `target` is the request line's target (path and query as sent), `host` the
  // Host header, used to accept an absolute uri that names this service.
  DigestVerdict Verify(std::string_view method, std::string_view target, std::string_view host,
                       std::string_view authorization);

 private:
  // Which nonce counts were used: the highest one and a window below it, so that requests sent
  // concurrently may arrive out of order without a replay slipping through. A screen full of pictures
  // puts well over a hundred requests in flight at once, so the window is wide.
  static constexpr std::size_t kCountWindow = 512;
  struct NonceState {
    std::chrono::system_clock::time_point issued;
    std::uint64_t highest = 0;
    std::bitset<kCountWindow> window;  // bit i: highest - i was used
  };

  static constexpr std::size_t kMaxLiveNonces = 8192;

  // The uri the client hashed, when the header's uri names this request; nothing otherwise.
  std::optional<std::string> HashedUri(std::string_view uri, std::string_view target, std::string_view host) const;
  void ForgetExpiredLocked(std::chrono::system_clock::time_point now);

  Settings settings_;
  Clock clock_;
  std::string ha1_;
  std::mutex mutex_;
  std::unordered_map<std::string, NonceState> nonces_;
  std::deque<std::string> issueOrder_;
};

}  // namespace ovf::server
