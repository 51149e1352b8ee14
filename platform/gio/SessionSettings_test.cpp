/*
 * Tests SessionSettings against a GIO settings session that giotesting sets up. Each test installs
 * a schema, then writes and reads a key through a SessionSettings bound to the fixture's
 * GioThread. Stored values are checked with the gsettings command, run as a separate process in
 * the same session. The tests cover refused values and keys, a change made by another process, and
 * a schema installed after the object exists.
 */
#include "platform/gio/SessionSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/gio/GioTesting.h"
#include "platform/gio/GioThread.h"
#include "tests/fixtures/RunProcess.h"

namespace {

using platform::GioThread;
using platform::SessionSettings;
namespace giotesting = platform::giotesting;

// Checks every 20 ms for at most ten seconds.
template <typename Condition>
bool eventually(Condition condition) {
  // 500 attempts with a 20 ms pause after each failed one make the ten seconds: 500 × 20 ms = 10
  // 000 ms.
  for (int attempt = 0; attempt < 500; ++attempt) {
    if (condition()) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

class SessionSettingsTest : public testing::Test {
 protected:
  // session() is called only for its effect, before the schema is installed. An ASSERT failure
  // here ends the test before its body runs.
  void SetUp() override {
    (void)giotesting::session();
    ASSERT_TRUE(giotesting::installSchema(giotesting::LevelSchema));
  }
  // Built before SetUp and passed to every SessionSettings the tests make.
  GioThread thread;
};

TEST_F(SessionSettingsTest, StoresAllowedValuesAndRefusesOthers) {
  SessionSettings settings(thread, giotesting::LevelSchema);
  ASSERT_TRUE(settings.hasSchema());
  // Nothing has been written yet, so the value comes from the schema.
  EXPECT_EQ(settings.stringFor("level"), "high") << "the schema's default";

  EXPECT_TRUE(settings.setString("level", "low"));
  EXPECT_EQ(settings.stringFor("level"), "low");
  // Another process of the session sees the stored value.
  auto seen =
      fixtures::runProcess({"gsettings", "get", giotesting::LevelSchema, "level"}, giotesting::sessionProcess());
  // gsettings prints the value as a quoted string followed by a newline, so the whole output is
  // matched; stderr is shown on failure.
  EXPECT_EQ(seen.output, "'low'\n") << seen.errors;

  struct Refused {
    const char* key;
    const char* value;
  };
  // A value the schema does not allow, the empty string, and a key the schema lacks; each must be
  // refused and leave "level" at "low".
  for (const Refused& refused : {Refused{"level", "loud"}, Refused{"level", ""}, Refused{"volume", "low"}}) {
    EXPECT_FALSE(settings.setString(refused.key, refused.value)) << refused.key << "=" << refused.value;
    EXPECT_EQ(settings.stringFor("level"), "low") << "unchanged after " << refused.value;
  }
  EXPECT_EQ(settings.stringFor("volume"), std::nullopt);
}

// GIO's key-file backend learns of another process's write only while its context runs.
TEST_F(SessionSettingsTest, SeesAChangeMadeByAnotherProcess) {
  SessionSettings settings(thread, giotesting::LevelSchema);
  ASSERT_TRUE(settings.setString("level", "high"));
  auto changed =
      fixtures::runProcess({"gsettings", "set", giotesting::LevelSchema, "level", "low"}, giotesting::sessionProcess());
  ASSERT_EQ(changed.exitStatus, 0) << changed.errors;
  // Polls because the other process's change arrives later; the test fails only if ten seconds
  // pass without seeing it.
  EXPECT_TRUE(eventually([&] { return settings.stringFor("level") == "low"; }));
}

TEST_F(SessionSettingsTest, ASchemaInstalledLaterIsFound) {
  SessionSettings settings(thread, giotesting::LateSchema);
  // Before installation, every call reports absence: no schema, no value and a refused write.
  EXPECT_FALSE(settings.hasSchema());
  EXPECT_EQ(settings.stringFor("level"), std::nullopt);
  EXPECT_FALSE(settings.setString("level", "low"));

  ASSERT_TRUE(giotesting::installSchema(giotesting::LateSchema));
  // The same object finds the schema once it is installed, without being rebuilt.
  EXPECT_TRUE(settings.hasSchema());
  EXPECT_TRUE(settings.setString("level", "low"));
  EXPECT_EQ(settings.stringFor("level"), "low");
}

}  // namespace
