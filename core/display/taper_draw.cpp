// Drawing of figure-taper and signal-taper pages.
#include <cstring>

#include "core/base/records/next_data.h"
#include "core/concurrent/data_lock_check.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_store.h"
#include "core/display/draw_tools.h"
#include "core/display/page_draw.h"
#include "core/display/page_draw_internal.h"
#include "core/nets/net_group.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_taper.h"

namespace {

constexpr uint32_t kSkip = 0x2, kSeed = 0x4;

// The common test of a taper record: 0 to pass it over, else 1 with the
// level and row stored. Each taper is converted on its own, with its own
// seed, rather than the whole page once per taper.
bool Begin(DDMContext* ctx, DrawState* ds, const DataPH* header, const void* rec, uint32_t status, int16_t level,
           int32_t lineNo, bool ignore) {
  // A skip bit wins over the seed bit: status 0x6 is passed over, while 0x4 on a hidden level is
  // drawn in ignore mode 2 and passed over in other modes.
  if (DDM_DataLockCheck(ctx, header, rec) || (status & kSkip)) return false;
  const bool seed = (status & kSeed) != 0;
  if (!DDM_IsLevelDisp(ctx, level) && !(ignore && seed)) return false;
  SetDrawField(ds, ds->level, level);
  SetDrawField(ds, ds->tableRow, lineNo);
  return true;
}

}  // namespace

// Walks the page by record index and paints the elements of the tapers that pass Begin(). Setting
// changed up front keeps the first record from being drawn with tools a previous page left
// selected.
int DDM_DrawFigTaperPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                         void* taperPage) {
  if (!sc || !ds || !taperPage) return 1;
  ds->white = 0;
  ds->changed = 1;
  const bool ignore = ENV_GetDispLevelIgnoreMode(ctx) == 2;
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  // Filling needs both ignore mode 2 and a non-zero figFill; a missing environment table means
  // unfilled.
  const bool filled = ignore && env && env->figFill != 0;
  const DataPH* header = DAM_GetPageHeader(taperPage);
  for (int32_t i = 0, n = FigTaperPageCount(ctx, taperPage); i < n; ++i) {
    const FigTaperRec* t = FigTaperPageRecord(taperPage, i);
    if (!t || !Begin(ctx, ds, header, t, t->status, t->level, t->lineNo, ignore)) continue;
    if (!ignore) SetDrawField(ds, ds->currentNet, 0);
    DDM_PaintSigElements(ctx, owner, sc, ds, clip, DDM_FigTaper2ddml(ctx, t, nullptr), (t->status & kSeed) != 0,
                         filled);
  }
  return 1;
}

// Signal tapers share their page with other record kinds of varying length, so the page is walked
// record by record and filtered instead of indexed.
int DDM_DrawSigTaperPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                         const void* netPage, void* taperPage) {
  if (!sc || !ds || !taperPage) return 1;
  ds->white = 0;
  ds->changed = 1;
  const bool ignore = ENV_GetDispLevelIgnoreMode(ctx) == 2;
  const auto* net = static_cast<const NetGrpData*>(netPage);
  const DataPH* header = DAM_GetPageHeader(taperPage);
  const size_t bytes = header->pageSize > kDataPHBytes ? header->pageSize - kDataPHBytes : 0;
  if (bytes < static_cast<size_t>(kSigPageFirstRecord)) return 1;
  auto* data = static_cast<uint8_t*>(taperPage);
  // The limit INT32_MAX leaves the end of the data as the bound, not the page's record count.
  DdmRecordWalk walk(data + kSigPageFirstRecord, data + bytes, INT32_MAX);
  while (uint8_t* rec = walk.Next()) {
    if (DDM_DataLength(rec) < kSigTaperBytes || DDM_DataKind(rec) != kSigKindTaper) continue;
    SigTaper t;
    std::memcpy(&t, rec, sizeof t);
    // The lock check gets the record's address in the page, not the address of the local copy,
    // which no lock could refer to.
    if (!Begin(ctx, ds, header, rec, t.status, t.level, t.lineNo, ignore)) continue;
    // Without a net page the current net stays as the caller set it.
    if (!ignore && net) SetDrawField(ds, ds->currentNet, net->netNo);
    DDM_PaintSigElements(ctx, owner, sc, ds, clip, DDM_SigTaper2ddml(ctx, &t, nullptr), (t.status & kSeed) != 0,
                         false);
  }
  return 1;
}
