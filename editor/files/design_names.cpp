// Design file names and their extensions.
#include "editor/files/design_names.h"

#include <cctype>
#include <cstring>

#include "core/db/pages/environ_table.h"

namespace {
// A "." is never a CP932 trail byte, so a plain search from the end finds it.
const char* LastDot(const char* name) { return std::strrchr(name, '.'); }

// Equal only when both strings end together, so "pcb" does not match "pcbx". The casts keep bytes
// from 0x80 up, negative where char is signed, out of tolower's undefined range.
bool SameLetters(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}
}  // namespace

std::string DesignName_Extension(const char* name) {
  const char* dot = LastDot(name);
  return dot ? std::string(dot + 1) : std::string();
}

// Cuts at the last dot alone: "a.b.pcb" gives "a.b".
std::string DesignName_Base(const char* name) {
  const char* dot = LastDot(name);
  return dot ? std::string(name, dot - name) : std::string(name);
}

bool DesignName_HasExtension(const char* name, const char* ext) {
  const char* dot = LastDot(name);
  return dot && SameLetters(dot + 1, ext);
}

bool DesignName_ForLoad(EnvPathFile* path, int allowImport) {
  const char* name = path->file;
  std::string wanted;
  // A bare trailing dot counts as an extension: "a." stays as it is without the import and becomes
  // "a.TPW" with it.
  if (!LastDot(name)) {
    wanted = std::string(name) + ".TPW";
  } else if (allowImport && !DesignName_HasExtension(name, "pcb") && !DesignName_HasExtension(name, "tpw")) {
    wanted = DesignName_Base(name) + ".TPW";
  } else {
    return true;
  }
  // One byte must stay free for the terminator copied along with the name.
  if (wanted.size() >= sizeof path->file) return false;
  std::memcpy(path->file, wanted.c_str(), wanted.size() + 1);
  return true;
}

void DesignName_CutExtension(EnvPathFile* path) {
  if (char* dot = std::strrchr(path->file, '.')) *dot = '\0';
}

// Each field is read up to its size at most, so one filled without a terminator is not overrun.
std::string DesignPath_Full(const EnvPathFile& path) {
  return std::string(path.folder, strnlen(path.folder, sizeof path.folder)) +
         std::string(path.file, strnlen(path.file, sizeof path.file));
}
