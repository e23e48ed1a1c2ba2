/*
 * Feeds raw HTTP/1.1 bytes to FrameRequest and checks where it puts the end of the first request,
 * whether it asks for more bytes, or which status it refuses with. No socket is involved: a call
 * gets all the bytes received so far as one string. A table covers body lengths, chunked bodies
 * and malformed headers; a second test covers the Expect header and the header length.
 */
#include <gtest/gtest.h>

#include "server/RequestFraming.h"

namespace ovf::server {
namespace {

using State = Framing::State;

TEST(RequestFraming, FindsTheEndOfEachRequestOrRefusesAmbiguity) {
  const std::string get = "GET /a HTTP/1.1\r\nHost: x\r\n\r\n";
  // A length counts up to the request's last byte. With abcdeGET that is 18 bytes of request line,
  // 19 of Content-Length line, 2 of blank line and 5 of body, so 44, and GET is left over.
  struct Case {
    std::string bytes;
    State state;
    std::size_t length;  // Complete: the request's length; Refused: the status
  } cases[] = {
      {get, State::Complete, get.size()},
      {get + "GET /b HTTP/1.1\r\n", State::Complete, get.size()},  // a pipelined next request stays
      {"GET /a HTTP/1.1\r\nHost: x\r\n", State::Incomplete, 0},
      {"POST /p HTTP/1.1\r\nContent-Length: 5\r\n\r\nabc", State::Incomplete, 0},
      {"POST /p HTTP/1.1\r\nContent-Length: 5\r\n\r\nabcdeGET", State::Complete, 44},
      {"POST /p HTTP/1.1\r\ncontent-length: 3\r\nContent-Length: 3\r\n\r\nabc", State::Complete, 61},
      {"POST /p HTTP/1.1\r\nContent-Length: 3, 3\r\n\r\nabc", State::Complete, 45},
      {"POST /p HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", State::Refused, 400},
      {"POST /p HTTP/1.1\r\nContent-Length: 3, 4\r\n\r\nabcd", State::Refused, 400},
      {"POST /p HTTP/1.1\r\nContent-Length: -3\r\n\r\n", State::Refused, 400},
      {"POST /p HTTP/1.1\r\nContent-Length: 3x\r\n\r\n", State::Refused, 400},
      {"POST /p HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", State::Refused, 400},
      {"POST /p HTTP/1.1\r\nContent-Length: 5000000\r\n\r\n", State::Refused, 413},
      {"POST /p HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", State::Complete, 61},
      {"POST /p HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3;x=1\r\nabc\r\n0\r\nT: 1\r\n\r\n", State::Complete, 71},
      {"POST /p HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n", State::Incomplete, 0},
      {"POST /p HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcX\r\n0\r\n\r\n", State::Refused, 400},
      {"POST /p HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", State::Refused, 400},
      {"POST /p HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\nabc", State::Refused, 400},
      {"POST /p HTTP/1.1\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", State::Refused, 501},
      {"POST /p HTTP/1.1\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", State::Refused, 400},
      {"GET /a HTTP/1.1\nHost: x\r\n\r\n", State::Refused, 400},  // a bare line feed
      {"GET /a HTTP/1.1\r\nHost : x\r\n\r\n", State::Refused, 400},
      {"GET /a HTTP/1.1\r\nno colon\r\n\r\n", State::Refused, 400},
      {"\r\n", State::Refused, 400},
      {"GET /a HTTP/1.1\r\nX: " + std::string(20000, 'a'), State::Refused, 431},
  };
  for (const Case& c : cases) {
    Framing framing = FrameRequest(c.bytes);
    // Ends the test at the first wrong state, because the meaning of the number compared next
    // depends on it.
    ASSERT_EQ(framing.state, c.state) << c.bytes << " " << framing.reason;
    // An incomplete request has no number to check, so it gives 0 and matches the 0 in its row.
    std::size_t expected = c.state == State::Complete ? framing.length : c.state == State::Refused ? framing.status : 0;
    EXPECT_EQ(expected, c.length) << c.bytes << " " << framing.reason;
  }
}

TEST(RequestFraming, AnnouncesAWaitForContinueOnlyWhileTheBodyIsMissing) {
  std::string head = "POST /p HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n";
  EXPECT_TRUE(FrameRequest(head).expectsContinue);
  // The header length is known once the blank line is in, even though the two body bytes are not;
  // without a blank line, as in the last check, it stays 0.
  EXPECT_GT(FrameRequest(head).headerLength, 0u);
  EXPECT_FALSE(FrameRequest(head + "ab").expectsContinue);
  EXPECT_EQ(FrameRequest(head + "ab").state, Framing::State::Complete);
  EXPECT_EQ(FrameRequest("GET / HTTP/1.1\r\n").headerLength, 0u);
}

}  // namespace
}  // namespace ovf::server
