/*
 * Issues and checks HTTP digest credentials based on MD5, with replay protection per nonce. A
 * challenge creates a random nonce and records when it was issued; a later request must name that
 * nonce in its authorization header, so a challenge has to come before a request can be accepted.
 * Verification parses the header, settles which form of the uri was hashed, recomputes the
 * response and only then looks at the nonce's age and count. The nonce table and its issue-order
 * queue are shared between calls and guarded by one mutex.
 */
#include "server/Digest.h"

#include "server/HttpText.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace ovf::server {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Writes two lower-case digits per byte, high half first, so 0xAF becomes "af". Verify compares a
// client's response with this output as text, so the letter case matters.
std::string ToHex(const unsigned char* bytes, std::size_t count) {
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0xF]);
  }
  return out;
}

// A nonce count is eight hexadecimal digits. A client that writes it in decimal with eight digits
// still counts upwards when read this way, which is all the replay check needs.
bool ParseNonceCount(std::string_view text, std::uint64_t& out) {
  // Exactly eight digits bounds the value at 0xFFFFFFFF, so the 64-bit total cannot overflow.
  if (text.size() != 8) return false;
  out = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    out = out * 16 + static_cast<std::uint64_t>(digit);
  }
  // Zero is refused, so a usable count starts at 1. For a client counting in decimal, "00000009"
  // reads as 9 and "00000010" as 16: a jump, but still upwards.
  return out > 0;
}

// Decodes %XX pairs and copies everything else unchanged, including a '%' that lacks two
// hexadecimal digits after it. "/a%20b" becomes "/a b", while "50%" stays as it is. A '+' is not
// turned into a space.
std::string PercentDecode(std::string_view text) {
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

// Returns 32 lower-case digits. Throws when the library refuses MD5, so callers never go on with
// an empty hash.
std::string Md5Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("MD5 is not available");
  }
  return ToHex(digest, length);
}

// The result is twice as long as the number of bytes asked for: 16 bytes give 32 digits. Throws
// rather than returning predictable text when the generator fails.
std::string RandomHex(std::size_t bytes) {
  std::string raw(bytes, '\0');
  auto* data = reinterpret_cast<unsigned char*>(raw.data());
  if (RAND_bytes(data, static_cast<int>(bytes)) != 1) throw std::runtime_error("no random bytes");
  return ToHex(data, bytes);
}

// Different lengths return at once; for equal lengths the time taken does not depend on where the
// first difference lies.
bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Splits "Scheme name=value, name="value"" into a map with lower-cased names. The scheme word is
// skipped without being checked, which Verify does beforehand. A header without a space gives an
// empty map.
std::map<std::string, std::string> ParseAuthParams(std::string_view header) {
  std::map<std::string, std::string> params;
  header = Trim(header);
  auto space = header.find(' ');
  if (space == std::string_view::npos) return params;
  std::string_view rest = header.substr(space + 1);
  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == ',' || rest[i] == '\t')) ++i;
    auto equals = rest.find('=', i);
    if (equals == std::string_view::npos) break;
    std::string name(Trim(rest.substr(i, equals - i)));
    for (char& c : name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    i = equals + 1;
    while (i < rest.size() && rest[i] == ' ') ++i;
    std::string value;
    if (i < rest.size() && rest[i] == '"') {
      ++i;
      // Commas and equals signs inside quotes belong to the value, and a backslash makes the next
      // character literal. Without a closing quote the value runs to the end of the header and the
      // outer loop then stops.
      while (i < rest.size() && rest[i] != '"') {
        if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
        value.push_back(rest[i++]);
      }
      ++i;  // the closing quote
    } else {
      auto end = rest.find(',', i);
      if (end == std::string_view::npos) end = rest.size();
      value = std::string(Trim(rest.substr(i, end - i)));
      i = end;
    }
    // emplace keeps the first value when a name is repeated.
    params.emplace(std::move(name), std::move(value));
  }
  return params;
}

const char* ToString(DigestVerdict verdict) {
  switch (verdict) {
    case DigestVerdict::Accepted: return "accepted";
    case DigestVerdict::Missing: return "missing credentials";
    case DigestVerdict::Malformed: return "malformed credentials";
    case DigestVerdict::WrongCredentials: return "wrong credentials";
    case DigestVerdict::UnknownNonce: return "unknown nonce";
    case DigestVerdict::ExpiredNonce: return "expired nonce";
    case DigestVerdict::ReplayedCount: return "repeated nonce count";
    case DigestVerdict::UriMismatch: return "uri does not match the request";
  }
  return "unknown";
}

DigestAuthenticator::DigestAuthenticator(Settings settings, Clock clock)
    : settings_(std::move(settings)), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
  // This hash is computed once and reused for every request, so user, realm and password must not
  // change after construction.
  ha1_ = Md5Hex(settings_.user + ":" + settings_.realm + ":" + settings_.password);
}

std::string DigestAuthenticator::Challenge(ChallengeForm form) {
  std::string nonce = RandomHex(16);
  {
    // The clock is read under the lock so that the queue order matches the issue times, which
    // ForgetExpiredLocked relies on. Forgetting comes before inserting, which leaves room for the
    // new nonce under the cap.
    std::lock_guard lock(mutex_);
    auto now = clock_();
    ForgetExpiredLocked(now);
    nonces_[nonce] = NonceState{now};
    issueOrder_.push_back(nonce);
  }
  std::string realm = "realm=\"" + settings_.realm + "\"";
  switch (form) {
    case ChallengeForm::Proper:
      return "Digest " + realm + ", nonce=\"" + nonce + "\", qop=\"auth\", algorithm=MD5";
    case ChallengeForm::UnquotedQop:
      return "Digest " + realm + ", nonce=\"" + nonce + "\", qop=auth, algorithm=MD5";
    case ChallengeForm::MissingNonce:
      return "Digest " + realm + ", qop=\"auth\", algorithm=MD5";
  }
  return {};
}

void DigestAuthenticator::ForgetExpiredLocked(std::chrono::system_clock::time_point now) {
  // Nonces are issued in time order, so the expired ones sit at the front. Beyond the cap the
  // oldest are forgotten too; their clients simply get a new challenge.
  while (!issueOrder_.empty()) {
    auto found = nonces_.find(issueOrder_.front());
    // A queue entry with no nonce in the table counts as expired, so it is dropped and the loop
    // moves on.
    bool expired = found == nonces_.end() || now - found->second.issued >= settings_.nonceLifetime;
    if (!expired && nonces_.size() < kMaxLiveNonces) break;
    if (found != nonces_.end()) nonces_.erase(found);
    issueOrder_.pop_front();
  }
}

std::optional<std::string> DigestAuthenticator::HashedUri(std::string_view uri, std::string_view target,
                                                          std::string_view host) const {
  // The uri is the request target, or the full address when a client asks for one by its full
  // address. The HTTP library hands header values over percent-decoded, so a uri that equals the
  // decoded target stands for the target as sent, which is what the client hashed.
  std::vector<std::string> sent{std::string(target)};
  if (!host.empty()) {
    sent.push_back("http://" + std::string(host) + std::string(target));
    sent.push_back("https://" + std::string(host) + std::string(target));
  }
  for (const auto& form : sent) {
    // Returns the form as sent, not the uri received: for target "/a%20b" and uri "/a b" the
    // result is "/a%20b", the text that goes into the hash.
    if (uri == form || uri == PercentDecode(form)) return form;
  }
  return std::nullopt;
}

DigestVerdict DigestAuthenticator::Verify(std::string_view method, std::string_view target,
                                          std::string_view host, std::string_view authorization) {
  if (!StartsWithNoCase(Trim(authorization), "digest ")) return DigestVerdict::Missing;
  auto params = ParseAuthParams(authorization);
  auto value = [&](const char* name) -> const std::string* {
    auto found = params.find(name);
    return found == params.end() ? nullptr : &found->second;
  };
  const std::string* username = value("username");
  const std::string* realm = value("realm");
  const std::string* nonce = value("nonce");
  const std::string* uri = value("uri");
  const std::string* response = value("response");
  const std::string* qop = value("qop");
  const std::string* nc = value("nc");
  const std::string* cnonce = value("cnonce");
  if (!username || !realm || !nonce || !uri || !response || !qop || !nc || !cnonce) {
    return DigestVerdict::Malformed;
  }
  // The algorithm may be left out, but when given it must be exactly "MD5", in capitals.
  if (const std::string* algorithm = value("algorithm"); algorithm && *algorithm != "MD5") {
    return DigestVerdict::Malformed;
  }
  std::uint64_t count = 0;
  if (*qop != "auth" || !ParseNonceCount(*nc, count) || cnonce->empty()) return DigestVerdict::Malformed;
  auto hashedUri = HashedUri(*uri, target, host);
  if (!hashedUri) return DigestVerdict::UriMismatch;
  if (*username != settings_.user || *realm != settings_.realm) return DigestVerdict::WrongCredentials;

  std::string ha2 = Md5Hex(std::string(method) + ":" + *hashedUri);
  std::string expected = Md5Hex(ha1_ + ":" + *nonce + ":" + *nc + ":" + *cnonce + ":" + *qop + ":" + ha2);
  // Nonce state is untouched until the response matches, so a request with a wrong password cannot
  // use up a count.
  if (!ConstantTimeEquals(expected, *response)) return DigestVerdict::WrongCredentials;

  std::lock_guard lock(mutex_);
  auto found = nonces_.find(*nonce);
  if (found == nonces_.end()) return DigestVerdict::UnknownNonce;
  NonceState& state = found->second;
  // An expired nonce stays in the table until a later Challenge clears it; from then on the answer
  // is UnknownNonce.
  if (clock_() - state.issued >= settings_.nonceLifetime) return DigestVerdict::ExpiredNonce;
  // Bit n of the window stands for the count highest - n. If highest is 5 and 8 arrives, the bits
  // move up by 3, so 5 is now at bit 3, and bit 0 marks 8.
  if (count > state.highest) {
    std::uint64_t shift = count - state.highest;
    if (shift >= kCountWindow) state.window.reset();
    else state.window <<= shift;
    state.window.set(0);
    state.highest = count;
    return DigestVerdict::Accepted;
  }
  // Parallel requests may arrive out of order, so a lower count is accepted once while it is
  // inside the window. With highest at 8, a late 6 has age 2: it passes if bit 2 is clear, and a
  // second 6 is refused.
  std::uint64_t age = state.highest - count;
  if (age >= kCountWindow || state.window.test(age)) return DigestVerdict::ReplayedCount;
  state.window.set(age);
  return DigestVerdict::Accepted;
}

}  // namespace ovf::server
