#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform {

// A private directory under /tmp, removed with everything in it when the object goes.
class TempDirectory {
 public:
  explicit TempDirectory(const std::string& prefix = "hushwell") {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    }
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  ~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Points HUSHWELL_ROOT at a directory for the life of the object.
class ScopedHandsetRoot {
 public:
  explicit ScopedHandsetRoot(const std::string& root) {
    if (const char* old = std::getenv("HUSHWELL_ROOT")) {
      saved_ = old;
      hadValue_ = true;
    }
    ::setenv("HUSHWELL_ROOT", root.c_str(), 1);
  }
  ScopedHandsetRoot(const ScopedHandsetRoot&) = delete;
  ScopedHandsetRoot& operator=(const ScopedHandsetRoot&) = delete;
  ~ScopedHandsetRoot() {
    if (hadValue_) {
      ::setenv("HUSHWELL_ROOT", saved_.c_str(), 1);
    } else {
      ::unsetenv("HUSHWELL_ROOT");
    }
  }

 private:
  std::string saved_;
  bool hadValue_ = false;
};

}  // namespace platform
