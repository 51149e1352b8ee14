#include "platform/HttpClient.h"

#include <curl/curl.h>
#include <memory>

namespace platform {
namespace {

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

bool isSentScheme(std::string_view url) { return url.starts_with("https://") || url.starts_with("http://"); }

// The answer's body is not wanted: it is read and dropped.
size_t discardBody(char*, size_t size, size_t count, void*) { return size * count; }

bool appendHeader(HeaderList& list, const std::string& line) {
  curl_slist* grown = curl_slist_append(list.get(), line.c_str());
  if (grown == nullptr) {
    return false;
  }
  (void)list.release();
  list.reset(grown);
  return true;
}

// The library's process-wide set-up, once, before the first handle.
bool initializeOnce() {
  static const bool isInitialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return isInitialized;
}

}  // namespace

std::optional<int> sendSynchronousRequest(const HttpRequest& request) {
  if (!isSentScheme(request.url) || !initializeOnce()) {
    return std::nullopt;
  }
  EasyHandle handle(curl_easy_init());
  if (!handle) {
    return std::nullopt;
  }
  HeaderList headers;
  // Without this the library waits for a "100 Continue" before larger bodies, which many small
  // servers never send.
  bool isBuilt = appendHeader(headers, "Expect:");
  if (!request.isCacheAllowed) {
    isBuilt = isBuilt && appendHeader(headers, "Cache-Control: no-cache") && appendHeader(headers, "Pragma: no-cache");
  }
  for (const auto& [name, value] : request.headers) {
    isBuilt = isBuilt && appendHeader(headers, name + ": " + value);
  }
  if (!isBuilt) {
    return std::nullopt;
  }
  CURL* easy = handle.get();
  (void)curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  // Neither the address given nor a redirect may reach another protocol (a file, a mail server).
  (void)curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  (void)curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  (void)curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  if (!request.body.empty() || request.method == "POST") {
    (void)curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    (void)curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
  }
  (void)curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
  (void)curl_easy_setopt(easy, CURLOPT_TIMEOUT, request.timeoutSeconds);
  // The caller's thread waits; signals would be the library's only other way to time out.
  (void)curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  (void)curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discardBody);
  if (curl_easy_perform(easy) != CURLE_OK) {
    return std::nullopt;
  }
  long status = 0;
  if (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status <= 0) {
    return std::nullopt;
  }
  return static_cast<int>(status);
}

std::string percentEncoded(std::string_view text) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string encoded;
  for (char character : text) {
    auto byte = static_cast<unsigned char>(character);
    bool isUnreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                        byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (isUnreserved) {
      encoded += character;
    } else {
      encoded += '%';
      encoded += Digits[byte >> 4];
      encoded += Digits[byte & 0x0F];
    }
  }
  return encoded;
}

}  // namespace platform
