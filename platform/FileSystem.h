#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// File operations on file system paths (already resolved with handsetPath()).
namespace platform {

bool fileExists(const std::string& path);
bool isDirectory(const std::string& path);
// Modification time in seconds since 1970, with fractions; none when the file does not exist.
std::optional<double> modificationTime(const std::string& path);
// Creates the directory and any missing parents (mode 0755). True when it exists afterwards.
// A symbolic link standing at the path itself is not followed: it does not count as the
// directory, and the result is false.
bool makeDirectories(const std::string& path);
// Removes a symbolic link standing at the path itself (never what it points to). True when one
// was removed.
bool removeSymbolicLink(const std::string& path);
// Names in the directory, without "." and "..", sorted; none when it cannot be read.
std::optional<std::vector<std::string>> listDirectory(const std::string& path);
// Whether a read goes through a symbolic link at the path itself. Files in directories that a
// less trusted user can write are read with Refuse, so a planted link cannot make the reader
// copy some other file's content.
enum class LinkPolicy { Follow, Refuse };

// The whole file; none when it is missing, unreadable, larger than maxBytes, or a symbolic link
// read with LinkPolicy::Refuse.
std::optional<std::string> readFile(const std::string& path, LinkPolicy links = LinkPolicy::Follow,
                                    std::size_t maxBytes = 64u << 20);
std::string parentDirectory(const std::string& path);

struct FileOwner {
  uid_t user;
  gid_t group;
};

// The owner of the file at the path itself (a symbolic link is not followed); none when there is
// no file. A rewrite that replaces the file passes it on, so the file stays its owner's.
std::optional<FileOwner> ownerOf(const std::string& path);

// Writes a file so that a reader sees the old content or the new one, never a mixture: a new
// file made with mkstemp beside the target is written, flushed to disk, given the owner when one
// is asked for and the writer may (through its descriptor) and renamed over the target. A symbolic link at the
// target is replaced, never followed. False, with the target untouched, on any failure.
bool writeFileAtomically(const std::string& path, const std::string& content,
                         std::optional<FileOwner> owner = std::nullopt);

// Removes what writeFileAtomically leaves beside the target when its writer ends in the middle
// of a write: regular files named ".<target's name>.XXXXXX" in the target's directory. Other
// names, symbolic links and directories are left alone, a link in the directory's place is not
// followed, and a file that a write in progress still holds is kept. The number removed.
std::size_t removeAtomicWriteLeftovers(const std::string& targetPath);

// Rewrites a file where it stands (truncate, then write). Refuses to follow a symbolic link.
bool writeFileInPlace(const std::string& path, const std::string& content);

// The steps of writeFileAtomically, in order; tests stop a write between any two of them.
enum class AtomicWriteStep { Created, Written, Synced, Owned, Renamed };
using AtomicWriteFaultHook = void (*)(AtomicWriteStep);
void setAtomicWriteFaultHook(AtomicWriteFaultHook hook);

}  // namespace platform
