#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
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

bool makeDirectories(const std::string& path) {
  if (path.empty() || isDirectory(path)) {
    return !path.empty();
  }
  std::string parent = parentDirectory(path);
  if (parent != path && !isDirectory(parent)) {
    (void)makeDirectories(parent);
  }
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
    return false;
  }
  return isDirectory(path);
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
  std::string temporary = directory + "/." + baseName(path) + ".XXXXXX";
  FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) {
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

bool writeFileInPlace(const std::string& path, const std::string& content) {
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (fd.get() < 0) {
    return false;
  }
  return writeAll(fd.get(), content) && fd.closeNow();
}

}  // namespace platform
