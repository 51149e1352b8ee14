/*
 * Lays out files of a simulated handset under the handset root. Each function turns a handset path
 * into its real path with platform::handsetPath and makes any missing parent directories first. On
 * failure it sets `failure` to a short phrase followed by the handset path. Plists are serialised
 * as XML or binary and written atomically. Other files are created new with exact permission bits,
 * and are removed again when writing them fails.
 */
#include "handset/core/LayoutFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistCodec.h"

namespace handset {
namespace {

// Returns false so callers can end with return fail(...); the message reads, for example, "could
// not write /x/y.plist".
bool fail(std::string& failure, std::string_view what, std::string_view handsetPath) {
  failure = std::string(what) + " " + std::string(handsetPath);
  return false;
}

bool makeParentDirectory(std::string_view handsetFile, std::string& failure) {
  std::string parent = platform::parentDirectory(platform::handsetPath(handsetFile));
  if (!platform::makeDirectories(parent)) {
    return fail(failure, "could not make the directory of", handsetFile);
  }
  return true;
}

}  // namespace

bool makeHandsetDirectory(std::string_view handsetDirectory, std::string& failure) {
  if (!platform::makeDirectories(platform::handsetPath(handsetDirectory))) {
    return fail(failure, "could not make the directory", handsetDirectory);
  }
  return true;
}

bool writeHandsetPlist(std::string_view handsetFile, const platform::PlistValue& value, PlistFormat format,
                       std::string& failure) {
  if (!makeParentDirectory(handsetFile, failure)) {
    return false;
  }
  std::string content =
      format == PlistFormat::Binary ? platform::serializePlistBinary(value) : platform::serializePlistXml(value);
  // An empty serialisation counts as a failure, so nothing is written for it.
  if (content.empty() || !platform::writeFileAtomically(platform::handsetPath(handsetFile), content)) {
    return fail(failure, "could not write", handsetFile);
  }
  return true;
}

bool writeNewHandsetFile(std::string_view handsetFile, const std::string& content, unsigned mode,
                         std::string& failure) {
  if (!makeParentDirectory(handsetFile, failure)) {
    return false;
  }
  std::string path = platform::handsetPath(handsetFile);
  // O_EXCL refuses a file that already exists and O_NOFOLLOW refuses a link in the last component.
  // The umask cuts down the mode given to open, which is why fchmod sets the exact bits next.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) {
    return fail(failure, "could not create", handsetFile);
  }
  bool isWritten = ::fchmod(fd, mode) == 0;
  std::size_t done = 0;
  // A short write carries on from where it stopped and EINTR retries it. A write of zero bytes
  // ends the loop as a failure rather than spinning.
  while (isWritten && done < content.size()) {
    ssize_t written = ::write(fd, content.data() + done, content.size() - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
    } else if (written == 0 || errno != EINTR) {
      isWritten = false;
    }
  }
  isWritten = ::close(fd) == 0 && isWritten;
  // close has run even after a failed write. Removing the partial file lets a later call create it
  // again despite O_EXCL.
  if (!isWritten) {
    (void)::unlink(path.c_str());
    return fail(failure, "could not write", handsetFile);
  }
  return true;
}

}  // namespace handset
