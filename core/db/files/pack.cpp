// The pack (the editor's compress command): a safety copy of the work file,
// the in-place steps of pack_design.cpp, then the whole store rebuilt by
// writing the design to a temporary design file and reading it back, so that
// only what the roots reach survives.
//
// NOTES ON THE DESIGN
//
// (1) The design is never lost. Before anything changes, the work file is
//     copied to "backup.wps" (a new copy beside it, flushed to disk, renamed
//     over the old one and the folder flushed, as a design save replaces its
//     file, so neither a failed copy nor a crash leaves less than one whole
//     backup); when it cannot be copied the pack stops with the design
//     untouched.
// (2) States: in place (steps on the store) -> written (the temporary file
//     holds the packed design) -> cleared -> read. A failed write, or a
//     temporary file that cannot be opened again, leaves the store packed but
//     whole; a failed read leaves an empty, initialised design, never a
//     half-read one, and keeps the temporary file, whose path the message
//     shows beside the backup's.
// (3) The temporary file lies in the program folder beside the work file and
//     "backup.wps", under a new name "pacXXXX.tpw": it survives a restart
//     and the editor can open it as a design file.
#include "core/base/res/string_table.h"
#include "core/db/files/pack.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_file_internal.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/files/pack_internal.h"
#include "core/db/parts/part_emulation.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"

namespace {

constexpr int32_t kSteps = 4;

void (*g_afterWrite)(const std::string&) = nullptr;

void Post(DdmProgress* progress, uint32_t msg, intptr_t a, intptr_t b) {
  if (progress && progress->post) progress->post(progress->user, msg, a, b);
}
void Step(DdmProgress* progress, int32_t step) { Post(progress, kTpwMsgStep, step, kSteps); }

// A new empty file "pacXXXX.tpw" in the program folder; its native path, or
// empty (errno set).
std::string NewPackFile() {
  std::random_device seed;
  std::mt19937 gen(seed());
  for (int attempt = 0; attempt < 1000; ++attempt) {
    char name[16];
    std::snprintf(name, sizeof name, "pac%04X.tpw", static_cast<unsigned>(gen() & 0xFFFF));
    std::string path = plat::ProgramFolder() + name;
    int fd = plat::os::CreateNew(path);
    if (fd >= 0) {
      plat::os::CloseFile(fd);
      return path;
    }
    if (errno != EEXIST) return {};
  }
  errno = EEXIST;
  return {};
}

// The temporary file read in place of the design. 1 when every page was
// read; 0 with the store as it was when the file cannot be opened (*cleared
// false), else with an empty store.
int ReadBack(plat::Hwnd owner, DDMContext* ctx, const std::string& path, DdmProgress* progress, bool* cleared) {
  *cleared = false;
  TpwSource src;
  if (!TPW_OpenSource(path, &src)) {
    ErrMsgFormat(owner, errno, QNT_LoadString(kStrPackCaption));
    return 0;
  }
  *cleared = true;
  TpwReadOptions opt = TPW_Options(owner, QNT_LoadString(kStrPackCaption), ctx, kTpwReadDesign);
  opt.progress = progress;
  int ok = TPW_ReplaceDesign(src, opt);
  TPW_CloseSource(&src);
  return ok;
}

void PackInPlace(DDMContext* ctx, DdmProgress* progress) {
  DDM_SymPlaceUpdateFromQN(ctx);  // placed parts take their symbol records first
  Step(progress, 0);
  ENV_ClearSerchPointer(DDM_Open_EnvironTable(ctx));
  PACK_Parts(ctx);
  Step(progress, 1);
  PACK_Nets(ctx);
  Step(progress, 2);
  PACK_Levels(ctx);
  Step(progress, 3);
  PACK_Shapes(ctx);
  Step(progress, 4);
}

}  // namespace

void PACK_TestAfterWrite(void (*hook)(const std::string&)) { g_afterWrite = hook; }

int DDM_pack(plat::Hwnd owner, DDMContext* ctx, DdmProgress* progress) {
  if (!ctx) return 0;
  Post(progress, kTpwMsgPhase, 0, reinterpret_cast<intptr_t>(QNT_LoadString(kStrPackPhase)));
  if (!TPW_BackUpWorkFile(ctx)) {
    plat::MessageBox(owner, QNT_LoadString(kStrPackNoBackup), QNT_LoadString(kStrPackCaption), plat::MB_OK | plat::MB_ICONSTOP);
    return 0;
  }
  PackInPlace(ctx, progress);

  std::string path = NewPackFile();
  if (path.empty()) {
    ErrMsgFormat(owner, errno, QNT_LoadString(kStrPackCaption));
    return 0;
  }
  if (!TPW_WriteDesignFile(owner, ctx, path, QNT_LoadString(kStrPackCaption), progress)) {
    plat::os::Unlink(path);
    return 0;
  }
  if (g_afterWrite) g_afterWrite(path);

  bool cleared = false;
  int ok = ReadBack(owner, ctx, path, progress, &cleared);
  if (ok || !cleared) {
    // Read back, or never cleared: the store holds the packed design.
    plat::os::Unlink(path);
    if (ok) DDM_Initialize(ctx, ctx->ownerInstance);
    return ok;
  }
  DDM_Initialize(ctx, ctx->ownerInstance);
  const std::string backup = plat::ProgramFolder() + kTpwBackupName;
  std::vector<char> text(std::strlen(QNT_LoadString(kStrPackReadBackFailed)) + path.size() + backup.size() + 1);
  std::snprintf(text.data(), text.size(), QNT_LoadString(kStrPackReadBackFailed), path.c_str(), backup.c_str());
  plat::MessageBox(owner, text.data(), QNT_LoadString(kStrPackCaption), plat::MB_OK | plat::MB_ICONSTOP);
  return 0;
}
