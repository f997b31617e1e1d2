// The file-existence test of the file commands.
#include "core/db/pages/file_exist.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/db/pages/text_checks_internal.h"
#include "platform/paths.h"

int FIL_IsFileExist(const char* folder, const char* name, const char* extension) {
  std::string stored = MojiTrimmed(folder) + MojiTrimmed(name) + MojiTrimmed(extension);
  if (stored.empty()) return 0;
  std::string path = plat::ResolveExisting(plat::NativePath(stored));
  std::error_code ec;
  // A folder opens on this system but is no file to read.
  if (!std::filesystem::is_regular_file(path, ec)) return 0;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::fclose(f);
  return 1;
}
