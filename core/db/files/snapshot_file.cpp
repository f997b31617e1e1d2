// The concurrent-design manager's snapshot file: a design-file header marked
// "TZMC", one 2048-byte page with the current selections of the design and a
// part of its environment table.
//
// NOTES ON THE DESIGN
//
// (1) The two texts of the environment (its folder fields) are copied bounded
//     by their fields and by the room the page gives them, always terminated.
// (2) The file is written beside its target and renamed over it, as design
//     files are; there is no message box and no backup on failure.
#include <cerrno>
#include <cstring>
#include <string>

#include "core/base/grid/grid.h"
#include "core/base/heap/heap.h"
#include "core/db/pages/environ_table.h"
#include "core/db/files/design_file.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/store/record_bytes.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_table.h"
#include "platform/os_file.h"
#include "platform/replace_file.h"

namespace {

constexpr uint32_t kSnapRecordBytes = 2048;
constexpr uint32_t kSnapCode = 0xFFFF2051;  // code 0xFFFF2050, version 1

// Environment byte ranges copied as they are: {record offset, env offset, bytes}.
struct EnvSpan {
  uint32_t at, env, bytes;
};
constexpr EnvSpan kSpans[] = {
    {138, 116, 56},   {455, 522, 520},  {975, 1042, 520}, {1496, 1566, 2},  {1498, 1568, 8},
    {1506, 1584, 16}, {1522, 2700, 20}, {1542, 2732, 44}, {1586, 2776, 2},  {1588, 2778, 12},
    {1860, 3050, 20}, {1880, 3074, 24}, {1904, 3126, 4},  {1908, 3130, 4},
};

// Copies the zero-terminated text at env+from (a field of 'field' bytes) into
// rec+at, within 'room' bytes, terminated.
void CopyText(char* rec, uint32_t at, uint32_t room, const char* env, uint32_t from, uint32_t field) {
  size_t n = strnlen(env + from, field);
  if (n >= room) n = room - 1;
  std::memcpy(rec + at, env + from, n);
  rec[at + n] = '\0';
}

void FillSnapshot(DDMContext* ctx, char* rec) {
  if (GrdObject* grid = SYS_GetGridBlock(ctx)) {
    RecPut<int16_t>(rec, 112, static_cast<int16_t>(GRD_GetCurrentGridGroupNo(grid)));
    RecPut<int16_t>(rec, 136, static_cast<int16_t>(GRD_GetCurrentDspGridNo(grid)));
  }
  if (DataPH* level = DDM_Open_LevelTable(ctx)) RecPut<int16_t>(rec, 114, TLV_GetActiveLevel(level));
  if (void* t = DDM_Open_LineLineTable(ctx)) RecPut<int32_t>(rec, 116, TLL_GetActiveLTblNo(t));
  if (void* t = DDM_Open_PlaneLineTable(ctx)) RecPut<int32_t>(rec, 120, TPL_GetActiveLTblNo(t));
  if (void* t = DDM_Open_TextLineTable(ctx)) RecPut<int32_t>(rec, 124, TTL_GetActiveLTblNo(t));
  if (void* t = DDM_Open_ViaTable(ctx)) RecPut<int32_t>(rec, 128, TVT_Get_ActiveQNViaNo(t));
  if (void* t = DDM_Open_DefViaTable(ctx)) RecPut<int32_t>(rec, 132, TDV_GetActiveDefViaNo(t));
  const EnvironTable* env = DDM_Open_EnvironTable(ctx);
  if (!env) return;
  const char* e = reinterpret_cast<const char*>(env);
  for (const EnvSpan& s : kSpans) std::memcpy(rec + s.at, e + s.env, s.bytes);
  CopyText(rec, 194, 455 - 194, e, 172, 261);
  CopyText(rec, 1600, 1860 - 1600, e, 2790, 260);
}

}  // namespace

int DDM_SaveTPW_TZM(plat::Hwnd, DDMContext* ctx, const char* folder, const char* name) {
  if (!ctx) return 0;
  DDM_FlushFileBuffers(ctx);
  DdmPathRecord path{};
  std::strncpy(path.folder, folder ? folder : "", sizeof path.folder - 1);
  std::strncpy(path.file, name ? name : "", sizeof path.file - 1);
  std::string target = TPW_NativePath(&path);
  std::string tmp;
  int fd = plat::os::CreateTempBeside(target, &tmp);
  if (fd < 0) return 0;

  if (EnvironTable* env = DDM_Open_EnvironTable(ctx)) env->savedVersion = kTpwDesignVersion;
  std::string file(kTpwFirstRecord + kSnapRecordBytes, '\0');
  TPWFileHeader head{};
  head.version = kTpwDesignVersion;
  std::memcpy(head.signature, "TZMC", 4);
  head.formatMark = 2;
  head.fileSize = static_cast<uint32_t>(file.size());
  std::memcpy(file.data(), &head, sizeof head);
  TPWDirEntry entry{0, 1, kTpwFirstRecord, kSnapRecordBytes};
  std::memcpy(file.data() + kTpwHeaderBytes, &entry, sizeof entry);
  DataPH ph{};
  ph.pageSize = kSnapRecordBytes;
  ph.dataCode = kSnapCode;
  char* rec = file.data() + kTpwFirstRecord;
  std::memcpy(rec, &ph, sizeof ph);
  FillSnapshot(ctx, rec);

  bool ok = plat::os::WriteAt(fd, 0, file.data(), file.size()) == static_cast<long long>(file.size());
  if (!plat::os::SyncAndClose(fd)) {
    ErrMsgFormat(nullptr, errno, "DDM Save TPW for TZM");
    ok = false;
  }
  if (ok) ok = plat::os::RenameOver(tmp, target);
  if (!ok) plat::os::Unlink(tmp);
  return ok ? 1 : 0;
}
