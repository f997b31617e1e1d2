// Fuzz target of the readers of "dozar.are": every input is the file in the
// program folder, from which the work-file size and the design folder are
// read (the size reader appends its key when the file lacks it). Message
// boxes are answered at once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "core/db/pages/env_paths.h"
#include "core/db/store/dozar_file.h"
#include "core/db/store/work_file_internal.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

namespace {

// A program folder and settings folder of this process's own.
const std::string& Folder() {
  static const std::string folder = [] {
    plat::SetMessageBoxHook([](const plat::MessageBoxCall&) { return plat::IDOK; });
    const char* dir = std::getenv("TOLVA_FUZZ_DIR");
    std::string f = std::string(dir ? dir : "/dev/shm") + "/dozar_file_fuzz." + std::to_string(::getpid()) + "/";
    std::string cmd = "mkdir -p '" + f + "'";
    if (std::system(cmd.c_str()) != 0) std::abort();
    ::setenv("TOLVA_HOME", f.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", f.c_str(), 1);
    return plat::ProgramFolder();
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = Folder();
  std::string content(reinterpret_cast<const char*>(data), size);
  std::string value;
  DozarFindValue(content, "%wpssize:", &value);
  FILE* f = std::fopen((folder + "dozar.are").c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  WPS_ReadConfiguredSize(folder);
  ENV_GetPCBpathfile(nullptr);
  return 0;
}
