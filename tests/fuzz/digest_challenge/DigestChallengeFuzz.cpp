// A 401 challenge as the client reads it: the quoted variables of the WWW-Authenticate header.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/backend/digest/DigestRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view header(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"realm", "nonce", "qop", "opaque", "algorithm"}) {
    try {
      std::string value = ovf::DigestRequest::GrabHeaderVar(name, header);
      // What is found lies inside the header.
      if (value.size() > header.size()) __builtin_trap();
    } catch (const ovf::DigestRequestError&) {
      // A header without the variable: the request's routine ends with this error.
    }
  }
  return 0;
}
