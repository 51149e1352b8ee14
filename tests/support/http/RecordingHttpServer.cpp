/*
 * Drives a python3 recording HTTP server as a child process. The constructor passes the script a
 * records file in a private temporary directory, plus one "name=statuses" argument per answer
 * rule. The first line the child prints is taken as its port. requests() rereads the records file
 * the script keeps and turns each record into a RecordedRequest, using fallbacks for missing
 * fields.
 */
#include "tests/support/http/RecordingHttpServer.h"

#include <csignal>

#include "platform/PlistFile.h"
#include "tests/support/bus/TestProcess.h"

namespace {

// How long python3 may take to start listening.
constexpr double StartWatchdog = 20;

// A null pointer or a non-dictionary gives an empty map, and a value that is not a string becomes
// "".
std::map<std::string, std::string> textsOf(const platform::PlistValue* dictionary) {
  std::map<std::string, std::string> texts;
  if (dictionary != nullptr && dictionary->isDictionary()) {
    for (const auto& [key, value] : dictionary->entries()) {
      texts[key] = value.asString().value_or("");
    }
  }
  return texts;
}

}  // namespace

RecordingHttpServer::RecordingHttpServer(const std::map<std::string, std::vector<int>>& answers) {
  std::vector<std::string> arguments = {RECORDING_HTTP_SERVER_PYTHON, RECORDING_HTTP_SERVER_SCRIPT,
                                        directory_.file("requests.plist")};
  // For example, {"SystemInfo", {500, 200}} becomes the argument "SystemInfo=500,200", and an
  // empty status list gives "SystemInfo=".
  for (const auto& [name, statuses] : answers) {
    std::string rule = name + "=";
    for (std::size_t index = 0; index < statuses.size(); ++index) {
      rule += (index == 0 ? "" : ",") + std::to_string(statuses[index]);
    }
    arguments.push_back(rule);
  }
  process_ = std::make_unique<platform::TestProcess>(arguments);
  std::optional<std::string> line = process_->readLine(StartWatchdog);
  // Only a non-empty line made of digits is taken as the port. Otherwise port_ stays empty,
  // isRunning() is false and address() ends in ":0".
  if (line && !line->empty() && line->find_first_not_of("0123456789") == std::string::npos) {
    port_ = std::stoi(*line);
  }
}

// Defaulted here, where TestProcess is a complete type, because unique_ptr needs that type to
// destroy it.
RecordingHttpServer::~RecordingHttpServer() = default;

std::string RecordingHttpServer::address() const { return "http://127.0.0.1:" + std::to_string(port_.value_or(0)); }

void RecordingHttpServer::stop() {
  // Does nothing when no process was made or it never started. The results of the signal and the
  // wait are ignored.
  if (process_ && process_->isStarted()) {
    (void)process_->sendSignal(SIGTERM);
    (void)process_->waitForExit(StartWatchdog);
  }
}

std::vector<RecordedRequest> RecordingHttpServer::requests() const {
  std::vector<RecordedRequest> requests;
  std::optional<platform::PlistValue> records = platform::readPlist(directory_.file("requests.plist"));
  // A missing records file, or one that is not an array, gives an empty list.
  if (!records || !records->isArray()) {
    return requests;
  }
  for (const platform::PlistValue& record : records->items()) {
    RecordedRequest request;
    request.method = record.stringFor("method").value_or("");
    request.path = record.stringFor("path").value_or("");
    request.rawQuery = record.stringFor("rawQuery").value_or("");
    request.query = textsOf(record.find("query"));
    request.headers = textsOf(record.find("headers"));
    request.body = record.stringFor("body").value_or("");
    request.isUtf8 = record.booleanFor("isUtf8").value_or(false);
    // The fallbacks here differ from the struct's defaults: a missing length gives -1 (not 0), and
    // a missing isUtf8 gives false (not true).
    request.length = record.integerFor("length").value_or(-1);
    requests.push_back(std::move(request));
  }
  return requests;
}
