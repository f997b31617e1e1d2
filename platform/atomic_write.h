// Replacing a file's whole content without a window in which it is lost.
#pragma once
#include <string>
#include <string_view>

namespace plat {

// Writes 'bytes' to a new temporary file beside 'native_path', flushes it to
// disk and renames it over the target. 0 on success, else the errno of the
// failing step; on failure the old file (if any) is unchanged and the temporary
// file is removed. The new file gets mode 0644 (less the umask).
int WriteFileAtomically(const std::string& native_path, std::string_view bytes);

}  // namespace plat
