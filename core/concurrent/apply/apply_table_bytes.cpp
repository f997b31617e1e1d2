// Table bytes another member's table editor wrote (kTzcTableBytesCode): the
// bytes go into the same place of the same table here, each designer's own
// bytes (the line tables' active row) kept; a palette entry also reaches the
// display palette, and texts are measured again after their text-line rows. A table that is not carried, not here or of another size,
// and bytes outside its shared part, are refused whole.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/concurrent/apply/apply_internal.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/table_changes.h"
#include "core/display/draw_tools.h"
#include "core/tables/system_table.h"
#include "core/tables/table_pattern.h"
#include "core/tables/text_line_table.h"

namespace {

constexpr uint32_t kSystemTable = 0x2000, kTextLineTable = 0x20A0;
constexpr uint32_t kPaletteColour = 0x01000000u;

}  // namespace

void ApplyTableBytes(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  if (m.operation != kTzmcUpdate) return;
  const auto code = static_cast<uint32_t>(m.v[1]);
  const TzcCarriedTable* t = TZMC_CarriedTable(code);
  if (!t) return ApplyRefuse(m, "not a carried table");
  auto* data = static_cast<unsigned char*>(TBL_FindTablePage(run.ctx, code));
  if (!data) return ApplyRefuse(m, "no such table");
  const uint32_t size = DAM_GetPageHeader(data)->pageSize - kDataPHBytes;
  if (m.v[3] < 0 || static_cast<uint32_t>(m.v[3]) != size) return ApplyRefuse(m, "table of another size");
  const int64_t from = m.v[2], to = from + m.payloadBytes;
  if (from < t->from || to > (t->to == 0 ? int64_t{size} : int64_t{std::min(t->to, size)}))
    return ApplyRefuse(m, "bytes outside the shared part of the table");
  // Each designer's own bytes stay as they are here.
  const int64_t keepFrom = std::max<int64_t>(t->keepFrom, from), keepTo = std::min<int64_t>(t->keepTo, to);
  std::vector<unsigned char> kept;
  if (keepFrom < keepTo) kept.assign(data + keepFrom, data + keepTo);
  std::memcpy(data + from, m.payload, size_t(m.payloadBytes));
  if (!kept.empty()) std::memcpy(data + keepFrom, kept.data(), kept.size());
  if (code == kSystemTable) {
    const auto* table = reinterpret_cast<const SystemTable*>(data);
    const int64_t at = offsetof(SystemTable, palette), bytes = sizeof(SysPaletteEntry);
    for (int64_t row = std::max<int64_t>(0, (from - at) / bytes); row < kSysPaletteEntries && at + row * bytes < to;
         ++row)
      DDM_SetRealRGB(run.ctx, kPaletteColour | static_cast<uint32_t>(row), table->palette[row].colour,
                     static_cast<int32_t>(row));
  }
  // Texts are measured with their text-line rows, as the editor that wrote
  // them measured its own.
  if (code == kTextLineTable) TTL_TableUpdate(run.ctx);
  ApplyNotice(run, kTzcMsgTablesNotice, code);
  ApplyInvalidate(run, true);
}
