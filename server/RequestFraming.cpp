/*
 * Decides from the bytes received so far whether they hold one whole HTTP request, need more, or
 * must be refused with a status. Header lines are read first; the body's end then follows from
 * Content-Length or from walking the chunks. Nothing is kept between calls, so the data must start
 * at the request's first byte each time. While bytes are missing the state is left as constructed.
 * Requests whose length could be read in two ways are refused rather than interpreted.
 */
#include "server/RequestFraming.h"

#include <optional>

#include "server/HttpText.h"

namespace ovf::server {
namespace {

Framing Refuse(int status, std::string reason) {
  Framing framing;
  framing.state = Framing::State::Refused;
  framing.status = status;
  framing.reason = std::move(reason);
  return framing;
}

// A decimal length without sign or spaces inside, below the overflow point.
std::optional<std::size_t> Decimal(std::string_view text) {
  // Fifteen digits reach at most 999999999999999, which a 64-bit size_t holds, so the loop needs
  // no overflow test.
  if (text.empty() || text.size() > 15) return std::nullopt;
  std::size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The next line from `at`, ending in CRLF; nothing while it is incomplete. A bare LF is malformed.
struct Line {
  // A view into the caller's buffer, valid as long as that buffer is.
  std::string_view text;  // without its CRLF
  std::size_t next = 0;
  bool malformed = false;
};
std::optional<Line> NextLine(std::string_view data, std::size_t at) {
  std::size_t end = data.find('\n', at);
  if (end == std::string_view::npos) return std::nullopt;
  // end == at comes first, because data[end - 1] would then belong to the previous line or lie
  // before the data. For "\r\n" at 0, end is 1, the text is empty and next is 2.
  if (end == at || data[end - 1] != '\r') return Line{{}, end + 1, true};
  return Line{data.substr(at, end - 1 - at), end + 1, false};
}

// The end of a chunked body starting at `at`: chunk sizes, data and trailer lines up to the empty line.
Framing FrameChunked(std::string_view data, std::size_t at, const FramingLimits& limits, Framing framing) {
  // Sum of the chunk lengths, without size lines and line ends.
  std::size_t body = 0;
  for (;;) {
    auto line = NextLine(data, at);
    if (!line) {
      if (data.size() - at > 1024) return Refuse(400, "a chunk size line is too long");
      return framing;
    }
    if (line->malformed) return Refuse(400, "a chunk size line does not end in CRLF");
    // Anything after a semicolon is a chunk extension and is ignored: "1A;x=y" gives "1A", or 26
    // bytes.
    std::string_view size = line->text.substr(0, line->text.find(';'));
    size = Trim(size);
    // Eight hex digits stay within 32 bits, so length cannot overflow.
    if (size.empty() || size.size() > 8) return Refuse(400, "a chunk size is not a hexadecimal number");
    std::size_t length = 0;
    for (char c : size) {
      int digit = HexDigit(c);
      if (digit < 0) return Refuse(400, "a chunk size is not a hexadecimal number");
      length = length * 16 + static_cast<std::size_t>(digit);
    }
    body += length;
    // Tested on the declared size, so an oversized chunk is refused before its data arrives.
    if (body > limits.maxBodyBytes) return Refuse(413, "the body is too large");
    at = line->next;
    // The zero chunk has no data and no CRLF of its own; the trailer follows directly.
    if (length == 0) break;
    // The 2 is the CRLF after the data. For "5\r\nhello\r\n" from offset 0, at is 3, 10 bytes are
    // needed, and the next size line starts at 10.
    if (data.size() < at + length + 2) return framing;
    if (data.substr(at + length, 2) != "\r\n") return Refuse(400, "a chunk does not end in CRLF");
    at += length + 2;
  }
  // Trailer lines, then the empty line that ends the body.
  for (;;) {
    auto line = NextLine(data, at);
    if (!line) {
      if (data.size() - at > limits.maxHeaderBytes) return Refuse(431, "the trailer is too large");
      return framing;
    }
    if (line->malformed) return Refuse(400, "a trailer line does not end in CRLF");
    at = line->next;
    if (line->text.empty()) break;
  }
  framing.state = Framing::State::Complete;
  framing.length = at;
  // The body is already here, so the flag set by FrameRequest no longer applies.
  framing.expectsContinue = false;
  return framing;
}

}  // namespace

Framing FrameRequest(std::string_view data, const FramingLimits& limits) {
  Framing framing;
  std::size_t at = 0;
  bool requestLine = true;
  std::optional<std::size_t> contentLength;
  int transferEncodings = 0;
  bool chunked = false;
  bool expect = false;
  for (;;) {
    auto line = NextLine(data, at);
    if (!line) {
      // Until the empty line arrives, every byte so far counts as header, so the whole buffer is
      // measured.
      if (data.size() > limits.maxHeaderBytes) return Refuse(431, "the request headers are too large");
      return framing;
    }
    // Needed as well for complete lines, since a single read may bring in a header block beyond
    // the limit.
    if (line->next > limits.maxHeaderBytes) return Refuse(431, "the request headers are too large");
    if (line->malformed) return Refuse(400, "a header line does not end in CRLF");
    at = line->next;
    if (requestLine) {
      if (line->text.empty()) return Refuse(400, "the request line is empty");
      requestLine = false;
      continue;
    }
    if (line->text.empty()) break;
    std::size_t colon = line->text.find(':');
    if (colon == std::string_view::npos || colon == 0) return Refuse(400, "a header line has no name");
    std::string_view name = line->text.substr(0, colon);
    // Also refuses "Content-Length : 5", which parsers may read differently.
    if (name.find_first_of(" \t") != std::string_view::npos) return Refuse(400, "a header name holds a space");
    std::string_view value = Trim(line->text.substr(colon + 1));
    if (EqualsNoCase(name, "content-length")) {
      // A list of the same length is one length; any two that differ make the request ambiguous.
      std::size_t start = 0;
      // "5, 5" gives 5, then 5 again, and start becomes 5, past the size of 4, which ends the
      // loop. For "5," start equals the size, so one more round meets an empty item and refuses
      // it.
      do {
        std::size_t comma = value.find(',', start);
        auto length = Decimal(Trim(value.substr(start, comma == std::string_view::npos ? value.npos : comma - start)));
        if (!length) return Refuse(400, "Content-Length is not a number");
        // contentLength lives outside the header loop, so this compares repeated headers as well
        // as items of one list.
        if (contentLength && *contentLength != *length) return Refuse(400, "two different Content-Length headers");
        contentLength = length;
        start = comma == std::string_view::npos ? value.size() + 1 : comma + 1;
      } while (start <= value.size());
    } else if (EqualsNoCase(name, "transfer-encoding")) {
      ++transferEncodings;
      chunked = EqualsNoCase(value, "chunked");
      // A list such as "gzip, chunked" is refused too, as the whole value is compared.
      if (!chunked) return Refuse(501, "only the chunked transfer encoding is understood");
    } else if (EqualsNoCase(name, "expect")) {
      expect = EqualsNoCase(value, "100-continue");
    }
  }
  // Each repeated "chunked" passes the test above, so the count is checked once all headers are
  // read.
  if (transferEncodings > 1) return Refuse(400, "more than one Transfer-Encoding header");
  if (chunked && contentLength) return Refuse(400, "Content-Length beside a chunked body");
  framing.headerLength = at;
  if (chunked) {
    framing.expectsContinue = expect;
    return FrameChunked(data, at, limits, framing);
  }
  // With neither header there is no body, and the request ends with its headers.
  std::size_t body = contentLength.value_or(0);
  if (body > limits.maxBodyBytes) return Refuse(413, "the body is too large");
  // at never exceeds data.size(), so the subtraction cannot wrap. The expectation is passed on
  // while body bytes are still missing.
  if (data.size() - at < body) {
    framing.expectsContinue = expect;
    return framing;
  }
  framing.state = Framing::State::Complete;
  // Counted from the first byte of data: 40 bytes of headers and a Content-Length of 10 give 50.
  // Bytes beyond that are not part of this request.
  framing.length = at + body;
  return framing;
}

}  // namespace ovf::server
