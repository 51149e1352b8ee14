/*
 * Checks that each deployment setting read from the property list is kept only when it has the
 * expected shape, and that everything else reads as no setting. The fixture points the handset
 * root at a temporary directory, so files written through handsetPath land where
 * ReadDeploymentSettings looks without reaching the real bundle. readWith writes a file holding
 * one key and reads it back.
 */
#include "app/screens/DeploymentSettings.h"

#include <gtest/gtest.h>

#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"
#include "platform/TempDirectory.h"

namespace {

using platform::PlistValue;

class DeploymentSettingsTest : public ::testing::Test {
 protected:
  DeploymentSettings readWith(const std::string& key, const std::string& value) {
    PlistValue file;
    file.set(key, value);
    // The file is written at its resolved path under the temporary root, while the reader is given
    // the handset path.
    EXPECT_TRUE(platform::writePlistAtomically(platform::handsetPath("/Deployment.plist"), file));
    return ReadDeploymentSettings("/Deployment.plist");
  }

  // Declared before scoped, so the directory exists before the root points at it and is removed
  // only after scoped has been destroyed.
  platform::TempDirectory root{"hushwell-deployment"};
  platform::ScopedHandsetRoot scoped{root.path()};
};

TEST_F(DeploymentSettingsTest, LogServerIsReachedOverHttpsUnlessPlainHttpIsNamed) {
  const struct {
    std::string setting;
    std::optional<std::string> server;
  } cases[] = {
      {"logs.example.org", "https://logs.example.org"},
      {"logs.example.org:8443/", "https://logs.example.org:8443"},
      {"https://logs.example.org", "https://logs.example.org"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      // Anything but a host and a port could send the logs elsewhere or downgrade them.
      {"https://http://logs.example.org", std::nullopt},
      {"ftp://logs.example.org", std::nullopt},
      {"logs.example.org/upload?x=1", std::nullopt},
      {"user@logs.example.org", std::nullopt},
      {"logs.example.org evil.example", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(readWith(LogServerKey, testCase.setting).logServer, testCase.server) << testCase.setting;
  }
}

TEST_F(DeploymentSettingsTest, AddressesAreCheckedEachOnItsOwn) {
  EXPECT_EQ(readWith(SupportMailAddressKey, "help@example.org").supportMailAddress, "help@example.org");
  // Refused in turn by '?', by ':', by the blank, and by having no '@'.
  for (const char* refused : {"help@example.org?cc=x@y.org", "mailto:help@example.org", "help example.org", "help"}) {
    EXPECT_EQ(readWith(SupportMailAddressKey, refused).supportMailAddress, std::nullopt) << refused;
  }
  EXPECT_EQ(readWith(QuestionsPageKey, "https://example.org/faq").questionsPage, "https://example.org/faq");
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "-https://x.org", "https://x.org/a b"}) {
    EXPECT_EQ(readWith(ShortMessagePageKey, refused).shortMessagePage, std::nullopt) << refused;
  }

  // A missing file, or a file of another kind, names nothing.
  DeploymentSettings missing = ReadDeploymentSettings("/Nothing.plist");
  EXPECT_FALSE(missing.supportMailAddress || missing.shortMessagePage || missing.questionsPage || missing.logServer);
  PlistValue wrongTypes;
  // A number under the key must read as no setting, not as a host.
  wrongTypes.set(LogServerKey, std::int64_t{8080});
  ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath("/Deployment.plist"), wrongTypes));
  EXPECT_EQ(ReadDeploymentSettings("/Deployment.plist").logServer, std::nullopt);
}

}  // namespace
