// The file-existence test of the file commands.
#include "core/db/pages/file_exist.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/paths.h"

namespace {

// The part without its trailing blanks ("" for null).
std::string Trimmed(const char* part) {
  std::string s = part ? part : "";
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace

int FIL_IsFileExist(const char* folder, const char* name, const char* extension) {
  std::string stored = Trimmed(folder) + Trimmed(name) + Trimmed(extension);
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
