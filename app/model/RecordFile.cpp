#include "app/model/RecordFile.h"

#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"

RecordFile ReadRecordFile(const std::string& handsetFilePath) {
  std::string path = platform::handsetPath(handsetFilePath);
  RecordFile file;
  file.dictionary = platform::readPlistDictionary(path);
  if (file.dictionary || !platform::fileExists(path)) {
    return file;
  }
  auto bytes = platform::readFile(path);
  // An empty file is what an interrupted rewrite in place leaves; there is nothing to keep.
  file.mayBeWritten = bytes && bytes->empty();
  return file;
}

bool WriteRecordFileAtomically(const std::string& handsetFilePath, const platform::PlistValue& dictionary) {
  std::string path = platform::handsetPath(handsetFilePath);
  return platform::writePlistAtomically(path, dictionary, platform::ownerOf(path));
}

bool WriteMyPropertyListToFile(const platform::PlistValue& list, const std::string& handsetFilePath) {
  if (WriteRecordFileAtomically(handsetFilePath, list)) {
    return true;
  }
  std::string path = platform::handsetPath(handsetFilePath);
  // Any other failure (a full disk) must not be retried in place: truncating first would lose
  // the settings that the failed atomic write left intact.
  if (::access(platform::parentDirectory(path).c_str(), W_OK) == 0) {
    return false;
  }
  return platform::writePlistInPlace(path, list);
}
