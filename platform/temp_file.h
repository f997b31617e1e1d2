// Private temporary files in the system's temporary folder ($TMPDIR, else
// /tmp): made with a unique name, readable and writable by the user only.
#pragma once
#include <string>

namespace plat::os {

// Makes an empty file named prefix + six unique characters + suffix; its
// native path, or "" when none could be made.
std::string CreateTempFile(const std::string& prefix, const std::string& suffix);

}  // namespace plat::os

namespace plat::os {

// Makes an empty file named prefix + six unique characters + suffix in the
// native folder 'folder' (ending in '/'), readable and writable by the user
// only; the name is taken only when nothing (not even a link) has it. Its
// native path, or "" when none could be made.
std::string CreatePrivateFileIn(const std::string& folder, const std::string& prefix, const std::string& suffix);
// Opens an existing file without following a link in its last component:
// for reading, or for writing with its content emptied. -1 on failure.
int OpenNoFollow(const std::string& path, bool writeFresh);

}  // namespace plat::os
