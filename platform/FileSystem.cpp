#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

AtomicWriteFaultHook faultHook = nullptr;

void reachStep(AtomicWriteStep step) {
  if (faultHook != nullptr) {
    faultHook(step);
  }
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) {
      (void)::close(fd_);
    }
  }
  int get() const { return fd_; }
  bool closeNow() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool writeAll(int fd, const std::string& content) {
  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

std::string baseName(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr std::size_t UniqueSuffixLength = 6;

std::string temporaryPrefix(const std::string& path) { return "." + baseName(path) + "."; }

// mkstemp's replacement of "XXXXXX": six letters or digits.
bool isTemporaryNameOf(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + UniqueSuffixLength || name.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// A new temporary file beside the target, locked for as long as the write holds it, so that
// removeAtomicWriteLeftovers (in this or another process) never takes a live write's file.
// A file removed between its creation and the lock (it has no name any more) is made again.
int createLockedTemporary(std::string& temporary, const std::string& pattern) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    temporary = pattern;
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
      return -1;
    }
    struct stat info {};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 0) {
      return fd;
    }
    (void)::close(fd);
  }
  return -1;
}

// Removes one leftover if it is a regular file that no write holds; the entry is examined and
// removed through the directory's descriptor, never through a link.
bool removeLeftover(int directoryFd, const std::string& name) {
  struct stat entry {};
  if (::fstatat(directoryFd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(entry.st_mode)) {
    return false;
  }
  FileDescriptor fd(::openat(directoryFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat opened {};
  if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || opened.st_ino != entry.st_ino ||
      opened.st_dev != entry.st_dev) {
    return false;
  }
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    return false;
  }
  // Removed while locked: a writer that created it and has not locked it yet finds it gone.
  return ::unlinkat(directoryFd, name.c_str(), 0) == 0;
}

}  // namespace

void setAtomicWriteFaultHook(AtomicWriteFaultHook hook) { faultHook = hook; }

bool fileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<double> modificationTime(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
}

std::optional<FileOwner> ownerOf(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return FileOwner{info.st_uid, info.st_gid};
}

std::string parentDirectory(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  if (slash == 0) {
    return "/";
  }
  return path.substr(0, slash);
}

namespace {

bool isSymbolicLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool isDirectoryItself(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool removeSymbolicLink(const std::string& path) { return isSymbolicLink(path) && ::unlink(path.c_str()) == 0; }

bool makeDirectories(const std::string& path) {
  if (path.empty() || isDirectoryItself(path)) {
    return !path.empty();
  }
  if (isSymbolicLink(path)) {
    return false;
  }
  std::string parent = parentDirectory(path);
  if (parent != path && !isDirectory(parent)) {
    (void)makeDirectories(parent);
  }
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
    return false;
  }
  return isDirectoryItself(path);
}

std::optional<std::vector<std::string>> listDirectory(const std::string& path) {
  DIR* directory = ::opendir(path.c_str());
  if (directory == nullptr) {
    return std::nullopt;
  }
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(directory)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") {
      names.push_back(std::move(name));
    }
  }
  ::closedir(directory);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> readFile(const std::string& path, LinkPolicy links, std::size_t maxBytes) {
  int flags = O_RDONLY | O_CLOEXEC | (links == LinkPolicy::Refuse ? O_NOFOLLOW : 0);
  FileDescriptor fd(::open(path.c_str(), flags));
  if (fd.get() < 0) {
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  std::string content;
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return std::nullopt;
    }
    if (got == 0) {
      break;
    }
    content.append(buffer, static_cast<std::size_t>(got));
    if (content.size() > maxBytes) {
      return std::nullopt;
    }
  }
  return content;
}

bool writeFileAtomically(const std::string& path, const std::string& content, std::optional<FileOwner> owner) {
  std::string directory = parentDirectory(path);
  // A hidden, unpredictable name beside the target: mkstemp creates it exclusively (O_EXCL), so a
  // link planted under any name can never be opened through.
  std::string temporary;
  FileDescriptor fd(createLockedTemporary(temporary, directory + "/" + temporaryPrefix(path) + "XXXXXX"));
  if (fd.get() < 0) {
    return false;
  }
  // Holds the lock past the close of fd, until the file has taken the target's place.
  FileDescriptor lockHolder(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
  if (lockHolder.get() < 0) {
    (void)::unlink(temporary.c_str());
    return false;
  }
  reachStep(AtomicWriteStep::Created);
  auto discard = [&] {
    (void)::unlink(temporary.c_str());
    return false;
  };
  if (!writeAll(fd.get(), content)) {
    return discard();
  }
  reachStep(AtomicWriteStep::Written);
  if (::fchmod(fd.get(), 0644) != 0 || ::fsync(fd.get()) != 0) {
    return discard();
  }
  reachStep(AtomicWriteStep::Synced);
  // Only a privileged writer may give a file away; without the privilege the file keeps the
  // writer as its owner rather than not being written at all.
  if (owner && ::fchown(fd.get(), owner->user, owner->group) != 0 && errno != EPERM) {
    return discard();
  }
  reachStep(AtomicWriteStep::Owned);
  if (!fd.closeNow()) {
    return discard();
  }
  // rename() replaces a symbolic link at the target rather than writing through it.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    return discard();
  }
  reachStep(AtomicWriteStep::Renamed);
  // Make the rename itself durable.
  FileDescriptor directoryFd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directoryFd.get() >= 0) {
    (void)::fsync(directoryFd.get());
  }
  return true;
}

std::size_t removeAtomicWriteLeftovers(const std::string& targetPath) {
  int directoryFd = ::open(parentDirectory(targetPath).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (directoryFd < 0) {
    return 0;
  }
  DIR* directory = ::fdopendir(directoryFd);
  if (directory == nullptr) {
    (void)::close(directoryFd);
    return 0;
  }
  std::string prefix = temporaryPrefix(targetPath);
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(directory)) {
    if (isTemporaryNameOf(entry->d_name, prefix)) {
      names.emplace_back(entry->d_name);
    }
  }
  std::size_t removed = 0;
  for (const std::string& name : names) {
    removed += removeLeftover(::dirfd(directory), name) ? 1 : 0;
  }
  ::closedir(directory);
  return removed;
}

bool writeFileInPlace(const std::string& path, const std::string& content) {
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (fd.get() < 0) {
    return false;
  }
  return writeAll(fd.get(), content) && fd.closeNow();
}

}  // namespace platform
