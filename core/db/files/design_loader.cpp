// Loading a design file in place of the design in the store.
//
// NOTES ON THE DESIGN
//
// (1) The store is cleared once the file is open; from then on the previous
//     design is gone whatever the outcome.
// (2) A file that fails a check is refused before any page is made (the
//     reader checks the whole file first); when a page is refused later (a
//     page number given twice, a full store) the store is cleared again, so a
//     failed load always ends in an empty, initialised design.
// (3) Initialisation runs in every case, so the store always holds a complete
//     design afterwards.
#include <cerrno>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_file.h"
#include "core/db/files/design_reader_internal.h"
#include "platform/os_file.h"
#include "platform/paths.h"

int DDM_LoadTPW(plat::Hwnd owner, DDMContext* ctx, DdmPathRecord* path, int setPath, int32_t* versionOut,
                const char* caption, DdmProgress* progress, int childFlag, int checkMode) {
  int32_t version = 0;
  if (versionOut) *versionOut = 0;
  if (!ctx || !path) return 0;
  int ok = 0;
  TpwSource src;
  if (!TPW_OpenSource(TPW_NativePath(path), &src)) {
    ErrMsgFormat(owner, errno, caption);
  } else {
    TpwReadOptions opt = TPW_Options(owner, caption, ctx, kTpwReadDesign);
    opt.progress = progress;
    opt.checkMode = checkMode;
    opt.versionOut = &version;
    ok = TPW_ReplaceDesign(src, opt);
    TPW_CloseSource(&src);
  }
  if (versionOut) *versionOut = version;
  if (childFlag) {
    DDM_InitializeChild(ctx, ctx->ownerInstance);
  } else {
    DDM_Initialize(ctx, ctx->ownerInstance);
  }
  if (ok && setPath) TPW_StoreDesignPath(ctx, path);
  return ok;
}

int DDM_LoadTPW_TZM(plat::Hwnd, DDMContext*, const char* folder, const char* name) {
  DdmPathRecord path{};
  std::strncpy(path.folder, folder ? folder : "", sizeof path.folder - 1);
  std::strncpy(path.file, name ? name : "", sizeof path.file - 1);
  int fd = plat::os::OpenRead(plat::ResolveExisting(TPW_NativePath(&path)));
  if (fd < 0) return 0;
  plat::os::CloseFile(fd);
  return 1;
}
