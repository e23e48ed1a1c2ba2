#include "server/Compression.h"

#include <brotli/encode.h>
#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>

#include "server/HttpText.h"

namespace ovf::server {
namespace {

// Below this a compressed body saves less than the headers that announce it.
constexpr std::size_t kSmallestCompressed = 1024;
// Brotli's quality 5 compresses a home answer better than gzip's best in about the time gzip takes;
// the highest qualities take a hundred times longer for a few per cent.
constexpr int kBrotliQuality = 5;


// The weight of one "name;q=0.5" element: 1 unless a q parameter says otherwise.
double WeightOf(std::string_view parameters) {
  while (!parameters.empty()) {
    const std::size_t semicolon = parameters.find(';');
    std::string_view parameter = Trim(parameters.substr(0, semicolon));
    parameters = semicolon == std::string_view::npos ? std::string_view() : parameters.substr(semicolon + 1);
    if (parameter.size() >= 2 && (parameter[0] == 'q' || parameter[0] == 'Q') && parameter[1] == '=') {
      const std::string value(Trim(parameter.substr(2)));
      char* end = nullptr;
      const double weight = std::strtod(value.c_str(), &end);
      return end != value.c_str() ? weight : 0.0;
    }
  }
  return 1.0;
}

bool Compressible(const std::string& contentType) {
  return contentType.rfind("application/json", 0) == 0 || contentType.rfind("text/", 0) == 0;
}

}  // namespace

Encoding ChooseEncoding(std::string_view acceptEncoding) {
  bool gzip = false, brotli = false;
  while (!acceptEncoding.empty()) {
    const std::size_t comma = acceptEncoding.find(',');
    std::string_view element = acceptEncoding.substr(0, comma);
    acceptEncoding = comma == std::string_view::npos ? std::string_view() : acceptEncoding.substr(comma + 1);
    const std::size_t semicolon = element.find(';');
    const std::string_view name = Trim(element.substr(0, semicolon));
    const bool wanted = WeightOf(semicolon == std::string_view::npos ? std::string_view() : element.substr(semicolon + 1)) > 0;
    if (!wanted) continue;
    if (EqualsNoCase(name, "br") || name == "*") brotli = true;
    if (EqualsNoCase(name, "gzip") || EqualsNoCase(name, "x-gzip") || name == "*") gzip = true;
  }
  return brotli ? Encoding::Brotli : gzip ? Encoding::Gzip : Encoding::Identity;
}

std::string GzipCompress(std::string_view body) {
  z_stream stream{};
  // 15 window bits and 16 for the gzip wrapper.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::string out(deflateBound(&stream, static_cast<uLong>(body.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
  stream.avail_in = static_cast<uInt>(body.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return status == Z_STREAM_END ? out : std::string();
}

std::string BrotliCompress(std::string_view body) {
  std::size_t size = BrotliEncoderMaxCompressedSize(body.size());
  if (size == 0) return {};
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(kBrotliQuality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, body.size(),
                             reinterpret_cast<const std::uint8_t*>(body.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data())))
    return {};
  out.resize(size);
  return out;
}

void CompressAnswer(const httplib::Request& request, httplib::Response& response) {
  // Parts of a file asked for by range are counted in the file's own bytes: they stay as they are.
  if (response.body.size() < kSmallestCompressed || response.status == 206 || request.has_header("Range") ||
      response.has_header("Content-Encoding") || !Compressible(response.get_header_value("Content-Type")))
    return;
  // Whatever the choice, the answer depends on the request's Accept-Encoding.
  response.set_header("Vary", "Accept-Encoding");
  const Encoding encoding = ChooseEncoding(request.get_header_value("Accept-Encoding"));
  if (encoding == Encoding::Identity) return;
  std::string compressed = encoding == Encoding::Brotli ? BrotliCompress(response.body) : GzipCompress(response.body);
  if (compressed.empty() || compressed.size() >= response.body.size()) return;
  response.body = std::move(compressed);
  response.set_header("Content-Encoding", encoding == Encoding::Brotli ? "br" : "gzip");
}

}  // namespace ovf::server
