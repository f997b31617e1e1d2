// Temporary files over mkstemps.
#include "platform/temp_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <vector>

namespace plat::os {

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
