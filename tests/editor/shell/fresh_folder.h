// An empty folder of the test run's temporary folder, made anew.
#pragma once
#include <filesystem>
#include <string>

#include "tests/support/test_env.h"

namespace tolva::test {

// The native path, ending in '/'.
inline std::string FreshFolder(const char* name) {
  const std::string native = TempDir() + name + "/";
  std::filesystem::remove_all(native);
  std::filesystem::create_directories(native);
  return native;
}

}  // namespace tolva::test
