// Temporary files over mkstemps.
#include "platform/temp_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <vector>

namespace plat::os {

// Makes uniquely named files with mkstemps and opens files without following a final link. Both
// creating functions close the descriptor and hand back only the path, so the caller opens the
// file again by name, and nothing here deletes it.
std::string CreateTempFile(const std::string& prefix, const std::string& suffix) {
  const char* dir = getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/" + prefix + "XXXXXX" + suffix;
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  const int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return "";
  close(fd);
  return std::string(name.data());
}

}  // namespace plat::os

#include <fcntl.h>

namespace plat::os {

std::string CreatePrivateFileIn(const std::string& folder, const std::string& prefix, const std::string& suffix) {
  const std::string path = folder + prefix + "XXXXXX" + suffix;
  // mkstemps writes the chosen characters over the six X's, so it needs a writable, terminated
  // copy.
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  // mkstemps opens with O_CREAT | O_EXCL and mode 0600: an existing name,
  // a link included, is never taken.
  const int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return "";
  close(fd);
  return std::string(name.data());
}

int OpenNoFollow(const std::string& path, bool writeFresh) {
  // There is no O_CREAT, so a missing file fails in writing mode too.
  const int flags = writeFresh ? (O_WRONLY | O_TRUNC) : O_RDONLY;
  return ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace plat::os
