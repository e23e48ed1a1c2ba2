#pragma once

#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace ovf::server {

// The encodings an answer may go out in, best first among those the client named.
enum class Encoding { Identity, Gzip, Brotli };

// The encoding to use for a client that sent this Accept-Encoding: brotli, else gzip, when named with
// a weight above zero ("*" counts for both); identity otherwise.
Encoding ChooseEncoding(std::string_view acceptEncoding);

// Compressed bodies; empty when the library fails (the answer then goes out as it is).
std::string GzipCompress(std::string_view body);
std::string BrotliCompress(std::string_view body);

// The last step of every answer: a text or JSON body of some size goes out compressed when the
// request accepts it, with Content-Encoding and Vary set. Pictures, clips, answers sent in pieces and
// small bodies stay as they are.
void CompressAnswer(const httplib::Request& request, httplib::Response& response);

}  // namespace ovf::server
