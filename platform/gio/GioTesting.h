#pragma once

#include <cstdlib>
#include <string>

#include "platform/FileSystem.h"
#include "platform/TempDirectory.h"
#include "tests/fixtures/RunProcess.h"

// The session of the GIO tests: settings in a key file of a private home, and a schema directory
// the tests install their schemas into. GIO reads its environment once per process, so this is
// set up once, before the first GIO use, and kept until the process ends.
namespace platform::giotesting {

// A string key "level" with the choices "high" and "low" (default "high").
inline constexpr const char* LevelSchema = "net.hushwell.test.level";
// The same, installed by the test that needs it only while it runs.
inline constexpr const char* LateSchema = "net.hushwell.test.late";

struct Session {
  TempDirectory directory{"hushwell-gio"};
  std::string schemas = directory.file("schemas");
  std::string config = directory.file("config");
};

inline Session& session() {
  static Session* instance = [] {
    auto* fresh = new Session;
    (void)makeDirectories(fresh->schemas);
    ::setenv("GSETTINGS_BACKEND", "keyfile", 1);
    ::setenv("GSETTINGS_SCHEMA_DIR", fresh->schemas.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", fresh->config.c_str(), 1);
    ::setenv("HOME", fresh->directory.path().c_str(), 1);
    return fresh;
  }();
  return *instance;
}

// The environment of another process of the same session.
inline fixtures::ProcessOptions sessionProcess() {
  Session& current = session();
  return {.environment = {"GSETTINGS_BACKEND=keyfile", "GSETTINGS_SCHEMA_DIR=" + current.schemas,
                          "XDG_CONFIG_HOME=" + current.config, "HOME=" + current.directory.path()}};
}

// Writes the schema's source beside the others and compiles them all; whether that worked.
inline bool installSchema(const std::string& schemaId) {
  Session& current = session();
  std::string path = "/" + schemaId;
  for (char& character : path) {
    character = character == '.' ? '/' : character;
  }
  std::string source = "<schemalist><schema id=\"" + schemaId + "\" path=\"" + path +
                       "/\"><key name=\"level\" type=\"s\"><choices><choice value=\"high\"/>"
                       "<choice value=\"low\"/></choices><default>'high'</default></key></schema></schemalist>\n";
  if (!writeFileAtomically(current.schemas + "/" + schemaId + ".gschema.xml", source)) {
    return false;
  }
  return fixtures::runProcess({"glib-compile-schemas", current.schemas}).exitStatus == 0;
}

}  // namespace platform::giotesting
