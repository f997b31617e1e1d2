// Private temporary files in the system's temporary folder ($TMPDIR, else
// /tmp): made with a unique name, readable and writable by the user only.
#pragma once
#include <string>

namespace plat::os {

// Makes an empty file named prefix + six unique characters + suffix; its
// native path, or "" when none could be made.
std::string CreateTempFile(const std::string& prefix, const std::string& suffix);

}  // namespace plat::os
