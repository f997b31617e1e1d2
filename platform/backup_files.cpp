// Backup renames over renameat2.
#include "platform/backup_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

namespace plat::os {

// The kernel checks the target name and renames in one step, so a file that appears at the last
// moment is not overwritten.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

bool IsRegularFile(const std::string& path) {
  // stat follows symbolic links, so a link to a regular file counts as one.
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace plat::os
