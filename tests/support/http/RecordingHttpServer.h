#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/TempDirectory.h"

namespace platform {
class TestProcess;
}

// One request the recording server answered.
struct RecordedRequest {
  std::string method;
  std::string path;
  // The query as sent, and its values decoded.
  std::string rawQuery;
  std::map<std::string, std::string> query;
  // Header names in lower case.
  std::map<std::string, std::string> headers;
  std::string body;
  bool isUtf8 = true;
  long long length = 0;

  std::string file() const { return query.contains("file") ? query.at("file") : ""; }
};

// An HTTP server on an ephemeral port of 127.0.0.1, run by python3 for as long as this object
// lives. It answers 200, or the statuses given per value of the query's "file" (for example
// {"settings", {500}} or {"SystemInfo", {500, 200}}: in turn, the last repeating).
class RecordingHttpServer {
 public:
  explicit RecordingHttpServer(const std::map<std::string, std::vector<int>>& answers = {});
  ~RecordingHttpServer();

  bool isRunning() const { return port_.has_value(); }
  // "http://127.0.0.1:PORT".
  std::string address() const;
  // Every request answered so far, in order.
  std::vector<RecordedRequest> requests() const;
  // Ends the server; its port then has no listener (until someone else takes it).
  void stop();

 private:
  platform::TempDirectory directory_{"hushwell-http"};
  std::unique_ptr<platform::TestProcess> process_;
  std::optional<int> port_;
};
