// Digest verification on the content service's side. The input is three lines, method, target and
// Authorization header, in which "{nonce}" stands for a nonce the service issued, so that the
// fuzzer reaches the checks behind the nonce lookup.
#include <cstdint>
#include <string>
#include <string_view>

#include "server/Digest.h"

namespace {

std::string NonceOf(const std::string& challenge) {
  auto params = ovf::server::ParseAuthParams(challenge);
  return params["nonce"];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ovf::server::DigestAuthenticator digest({"Ovenfeest", "bakker", "geheim", std::chrono::seconds(3600)}, {});
  static const std::string nonce = NonceOf(digest.Challenge());
  std::string input(reinterpret_cast<const char*>(data), size);
  for (std::size_t at; (at = input.find("{nonce}")) != std::string::npos;) input.replace(at, 7, nonce);
  std::string_view rest = input;
  auto line = [&rest] {
    auto end = rest.find('\n');
    std::string_view taken = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return taken;
  };
  std::string_view method = line();
  std::string_view target = line();
  ovf::server::ParseAuthParams(rest);
  digest.Verify(method, target, "127.0.0.1:8080", rest);
  return 0;
}
