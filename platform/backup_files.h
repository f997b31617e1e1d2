// Moving files aside as backups: a backup never takes the place of another
// file, so a name already taken leaves both files where they are. Paths are
// native (UTF-8). Failures return false and leave errno set.
#pragma once
#include <string>

namespace plat::os {

// Renames 'from' to 'to' only when nothing is named 'to'.
bool RenameNoReplace(const std::string& from, const std::string& to);
// True when the path names a regular file.
bool IsRegularFile(const std::string& path);

}  // namespace plat::os
