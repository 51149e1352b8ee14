/*
 * Tests sendSynchronousRequest against a local recording server that keeps each request it
 * receives, and tests percentEncoded against fixed cases.
 */
#include "platform/HttpClient.h"

#include <gtest/gtest.h>

#include "tests/support/http/RecordingHttpServer.h"

namespace platform {
namespace {

TEST(HttpClient, PostsTheBodyWithItsHeadersAndGivesTheStatus) {
  // The server is set up so that the "broken" request is answered with 500, while the first
  // request expects 200.
  RecordingHttpServer server({{"broken", {500}}});
  ASSERT_TRUE(server.isRunning());
  // Text of more than one kilobyte, with characters of several bytes.
  std::string body = "<plist>\xc3\xa9t\xc3\xa9 \xe2\x9c\x93</plist>\n" + std::string(3000, 'x');
  HttpRequest request;
  request.url = server.address() + "/sln/logdia/?file=ok";
  request.method = "POST";
  request.headers = {{"Content-Type", "text/plain; charset=utf-8"}};
  request.body = body;
  // Turning caching off adds the no-cache headers that are checked below.
  request.isCacheAllowed = false;
  EXPECT_EQ(sendSynchronousRequest(request), 200);
  request.url = server.address() + "/sln/logdia/?file=broken";
  // An empty POST body still goes out with a Content-Length of zero, because the client sets the
  // post fields for every POST.
  request.body = "";
  EXPECT_EQ(sendSynchronousRequest(request), 500);

  std::vector<RecordedRequest> seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/sln/logdia/");
  EXPECT_EQ(seen[0].body, body);
  EXPECT_TRUE(seen[0].isUtf8);
  EXPECT_EQ(seen[0].headers["content-length"], std::to_string(body.size()));
  EXPECT_EQ(seen[0].headers["content-type"], "text/plain; charset=utf-8");
  EXPECT_EQ(seen[0].headers["cache-control"], "no-cache");
  // The client's blank "Expect:" line keeps the library from sending that header.
  EXPECT_FALSE(seen[0].headers.contains("expect"));
  EXPECT_EQ(seen[1].method, "POST");
  EXPECT_EQ(seen[1].headers["content-length"], "0");
}

TEST(HttpClient, NoHttpAnswerGivesNone) {
  RecordingHttpServer server;
  ASSERT_TRUE(server.isRunning());
  std::string address = server.address();
  // Once the server has stopped, its address has nothing listening.
  server.stop();
  const struct {
    const char* what;
    std::string url;
  } cases[] = {
      {"nothing listens", address + "/x"},
      {"another protocol", "file:///etc/hostname"},
      {"no scheme", "127.0.0.1/x"},
      {"empty", ""},
  };
  // Scheme-less, empty and non-http addresses are refused before any connection is made, so they
  // give none just as a dead server does.
  for (const auto& testCase : cases) {
    HttpRequest request;
    request.url = testCase.url;
    request.method = "POST";
    request.body = "b";
    EXPECT_EQ(sendSynchronousRequest(request), std::nullopt) << testCase.what;
  }
}

// Each byte of a multi-byte character becomes its own %XX in upper-case hex.
TEST(HttpClient, PercentEncodingKeepsOnlyUnreservedCharacters) {
  const struct {
    std::string text;
    std::string encoded;
  } cases[] = {
      {"Info1", "Info1"},
      {"A-b_c.d~e", "A-b_c.d~e"},
      {"a b&c=d", "a%20b%26c%3Dd"},
      {"\xc3\xa9/?#%", "%C3%A9%2F%3F%23%25"},
      {"", ""},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(percentEncoded(testCase.text), testCase.encoded) << testCase.text;
  }
}

}  // namespace
}  // namespace platform
