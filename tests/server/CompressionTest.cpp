// Compressed answers: which encoding a client gets for its Accept-Encoding, that the bodies come back
// whole, and over HTTP that JSON answers go out compressed to a client that asks (the app's libcurl
// among them, which decodes them) while pictures and clients that do not ask get the bytes as they are.
#include <brotli/decode.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "server/Compression.h"
#include "tests/server/TestSupport.h"

namespace ovf::server::testing {
namespace {

// Failures come back as marker text instead of an exception, so a failed comparison shows what
// went wrong. The output buffer is 1 MiB: a body that decodes to more does not reach the end of
// its stream and gives the marker as well.
std::string Gunzip(const std::string& bytes) {
  z_stream stream{};
  // 15 is the largest window; adding 16 makes zlib expect a gzip header and trailer, so a bare
  // zlib stream is refused.
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return "<inflate failed>";
  std::string out(1 << 20, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  // Z_STREAM_END comes only after the checksum and length in the trailer have matched, so a stream
  // cut short does not pass as whole.
  return status == Z_STREAM_END ? out : "<not a whole gzip stream>";
}

std::string Unbrotli(const std::string& bytes) {
  std::string out(1 << 20, '\0');
  std::size_t size = out.size();
  // The size goes in as the room available and comes out as the number of bytes decoded, which the
  // resize below relies on.
  if (BrotliDecoderDecompress(bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                              reinterpret_cast<std::uint8_t*>(out.data())) != BROTLI_DECODER_RESULT_SUCCESS)
    return "<not a whole brotli stream>";
  out.resize(size);
  return out;
}

TEST(ServerCompression, TheEncodingFollowsWhatTheClientAccepts) {
  // Brotli wins over gzip when both are accepted, whatever their order. A weight of zero refuses
  // an encoding: "br;q=0, gzip;q=0.5" leaves gzip, and "gzip;q=0" leaves nothing but the plain
  // body. A weight that is no number counts as a refusal too. Names match in either case, and a
  // star accepts brotli.
  const std::pair<const char*, Encoding> cases[] = {
      {"", Encoding::Identity},
      {"identity", Encoding::Identity},
      {"gzip", Encoding::Gzip},
      {"GZip", Encoding::Gzip},
      {"x-gzip", Encoding::Gzip},
      {"deflate, gzip, br, zstd", Encoding::Brotli},  // what libcurl offers
      {"br;q=0, gzip;q=0.5", Encoding::Gzip},
      {"gzip;q=0", Encoding::Identity},
      {"gzip ; q=0.000", Encoding::Identity},
      {" br ", Encoding::Brotli},
      {"*", Encoding::Brotli},
      {"deflate", Encoding::Identity},
      {"gzip;q=junk", Encoding::Identity},
  };
  for (const auto& [header, expected] : cases) EXPECT_EQ(ChooseEncoding(header), expected) << header;
}

TEST(ServerCompression, CompressedBodiesComeBackWhole) {
  std::string body;
  // About 140,000 bytes with only 17 different names: repetitive enough to shrink below a quarter,
  // and small enough for the 1 MiB buffers of the decoders above.
  for (int i = 0; i < 4000; ++i) body += "{\"uid\":" + std::to_string(i) + ",\"name\":\"Appeltaart " + std::to_string(i % 17) + "\"},";
  const std::string gzip = GzipCompress(body);
  const std::string brotli = BrotliCompress(body);
  EXPECT_LT(gzip.size(), body.size() / 4);
  EXPECT_LT(brotli.size(), body.size() / 4);
  EXPECT_EQ(Gunzip(gzip), body);
  EXPECT_EQ(Unbrotli(brotli), body);
  // An empty body still becomes a gzip stream with header and trailer; without them this would
  // give the marker text.
  EXPECT_EQ(Gunzip(GzipCompress("")), "");
}

using ServerCompressionHttp = ServerTest;

// An authenticated GET with the given Accept-Encoding, its body left as it came.
httplib::Result GetWithEncoding(DigestClient& client, const std::string& base, const std::string& target,
                                const std::string& acceptEncoding) {
  // A new challenge before each request lets the header use count 1 every time; the same count on
  // a nonce already used would be refused as a replay.
  EXPECT_TRUE(client.FetchChallenge());
  httplib::Client raw(base);
  // Otherwise httplib would decode the body itself and the tests could not see what was sent.
  raw.set_decompress(false);
  httplib::Headers headers{{"Authorization", client.Header("GET", target, 1)}};
  if (!acceptEncoding.empty()) headers.emplace("Accept-Encoding", acceptEncoding);
  return raw.Get(target, headers);
}

TEST_F(ServerCompressionHttp, JsonAnswersAreCompressedForClientsThatAskPicturesNever) {
  const std::string home = kApi + "home";
  auto plain = client->Get(home);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->has_header("Content-Encoding"));
  // The plain answer needs this header as well, or a cache could hand it on without regard to what
  // the next client accepts.
  EXPECT_EQ(plain->get_header_value("Vary"), "Accept-Encoding");
  const std::string original = plain->body;
  // A home answer that is too short might not be worth compressing, and the checks below would
  // then fail for the wrong reason.
  ASSERT_GT(original.size(), 1024u);

  auto gzip = GetWithEncoding(*client, server.BaseAddress(), home, "gzip");
  ASSERT_TRUE(gzip);
  ASSERT_EQ(gzip->status, 200);
  EXPECT_EQ(gzip->get_header_value("Content-Encoding"), "gzip");
  EXPECT_LT(gzip->body.size(), original.size());
  EXPECT_EQ(Gunzip(gzip->body), original);

  auto brotli = GetWithEncoding(*client, server.BaseAddress(), home, "gzip, br");
  ASSERT_TRUE(brotli);
  EXPECT_EQ(brotli->get_header_value("Content-Encoding"), "br");
  EXPECT_EQ(Unbrotli(brotli->body), original);

  // A picture large enough to be worth compressing still goes out byte for byte.
  const std::string picture = "\xFF\xD8\xFF\xE0" + std::string(8000, 'a');
  // The 8000 equal letters would shrink to almost nothing, so an unchanged body shows that the
  // picture was left alone for what it is and not for its size.
  WriteFile(dir.path() / "media" / "pictures" / "recipes" / "large.jpg", picture);
  auto image = GetWithEncoding(*client, server.BaseAddress(), kApi + "media/recipes/large.jpg", "gzip, br");
  ASSERT_TRUE(image);
  ASSERT_EQ(image->status, 200);
  EXPECT_FALSE(image->has_header("Content-Encoding"));
  EXPECT_EQ(image->body, picture);
}

// libcurl as the app sets it up (every encoding it knows offered, digest authentication) gets the
// home answer compressed on the wire and hands over the decoded text.
TEST_F(ServerCompressionHttp, TheAppsHttpLibraryDecodesTheCompressedAnswer) {
  const std::string original = client->Get(kApi + "home")->body;
  CURL* curl = curl_easy_init();
  ASSERT_NE(curl, nullptr);
  std::string body, headers;
  // The plus turns the lambda into a plain function pointer, which the variadic curl_easy_setopt
  // needs. The callback must return the full byte count, since libcurl takes any other number as a
  // failed write and ends the transfer.
  auto append = +[](char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
  };
  const std::string url = server.BaseAddress() + kApi + "home";
  const ContentServerOptions options = FixtureOptions(dir, clock);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_DIGEST);
  curl_easy_setopt(curl, CURLOPT_USERNAME, options.user.c_str());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, options.password.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, append);
  // Digest takes two rounds, a 401 with the challenge and then the real answer, and the header
  // lines of both land in this one string. That is why the check below searches it instead of
  // comparing it whole.
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &headers);
  ASSERT_EQ(curl_easy_perform(curl), CURLE_OK);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_off_t onTheWire = 0;
  // This counts the bytes received before decoding, while body holds the decoded text; the gap
  // between them proves the compression.
  curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &onTheWire);
  curl_easy_cleanup(curl);
  EXPECT_EQ(status, 200);
  // Holds only with a libcurl built with brotli, as it offers just the encodings it was built
  // with.
  EXPECT_NE(headers.find("Content-Encoding: br"), std::string::npos) << headers;
  EXPECT_EQ(body, original);
  EXPECT_LT(static_cast<std::size_t>(onTheWire), original.size() / 2);
}

}  // namespace
}  // namespace ovf::server::testing
