// A design path record for a native test folder.
#pragma once
#include <cstdio>
#include <string>

#include "core/db/pages/environ_table.h"
#include "platform/paths.h"

namespace tolva::test {

inline EnvPathFile PathBlock(const std::string& nativeFolder, const char* name) {
  EnvPathFile b{};
  std::snprintf(b.folder, sizeof b.folder, "%s", plat::WindowsPath(nativeFolder).c_str());
  std::snprintf(b.file, sizeof b.file, "%s", name);
  return b;
}

}  // namespace tolva::test
