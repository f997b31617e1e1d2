#include "core/db/files/load_tpw_vb.h"

#include <cstring>

#include "core/base/res/string_table.h"
#include "core/db/files/design_file.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/parts/part_load_fixups.h"

int DDM_LoadTPW_VB(plat::Hwnd owner, DDMContext* ctx, const char* folder, const char* name) {
  DdmPathRecord path;
  // Room for a separator after the folder; a longer path would be cut short
  // and name another file.
  const size_t folderLen = folder ? std::strlen(folder) : 0, nameLen = name ? std::strlen(name) : 0;
  if (folderLen + 1 >= sizeof path.folder || nameLen >= sizeof path.file) return 0;
  TPW_MakePathRecord(folder, name, &path);
  int32_t version = 0;
  // A read that failed gives no version to convert from: nothing is converted.
  if (DDM_LoadTPW(owner, ctx, &path, 1, &version, QNT_LoadString(kStrLoadTpwCaption), nullptr, 0, 0) == 1)
    FilLoad_SymRotCorrect(ctx, version);
  return 1;
}
