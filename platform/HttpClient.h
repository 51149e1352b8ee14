#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Synchronous HTTP requests, the one place that sees libcurl.
namespace platform {

struct HttpRequest {
  // Only "http://" and "https://" addresses are sent; redirects are never followed.
  std::string url;
  std::string method = "GET";
  // Sent as given, in order, after the ones the client adds itself.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The whole exchange, connection included, ends after this many seconds.
  long timeoutSeconds = 30;
  // Asks every cache between here and the server for a fresh answer.
  bool isCacheAllowed = true;
};

// Sends the request and waits for the answer. Gives the HTTP status of the answer; none when no
// HTTP answer came (no connection, a refused address, a failed certificate check, the time-out).
// Nothing of the request or the answer is written anywhere.
std::optional<int> sendSynchronousRequest(const HttpRequest& request);

// The text with every byte outside the unreserved characters (letters, digits, "-._~") written as
// %XX, so that it stands as one value of a query.
std::string percentEncoded(std::string_view text);

}  // namespace platform
