/*
 * Carries out edit commands on placed parts chosen by the status bits in each record's head. A
 * walk first collects the page serials and then fetches each page anew, so a callback may add
 * pages without meeting them in the same walk. The bits link the calls: the polygon and pin marks
 * set them, the delete, move, copy and net checks select by them, and the clear takes them off.
 * Lock changes, plain moves and new copies are reported through the member client.
 */
#include "editor/parts/part_marked.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/flash_part_copy.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/shape_index.h"
#include "core/db/store/design_session.h"
#include "core/db/store/page_lists.h"
#include "core/nets/part_move.h"
#include "core/nets/sym_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "editor/common/sel_polygon.h"
#include "editor/parts/part_delete.h"
#include "editor/parts/part_pick_one.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/view_area.h"
#include "editor/figure/view_update.h"

namespace {

constexpr uint32_t kBusy = kPdpDeleted | kPdpInUse | kPdpHeld;
constexpr int32_t kPartReportBytes = static_cast<int32_t>(kDataPHBytes + sizeof(SymbolRec));
static_assert(sizeof(SymbolRec) == 178);

// With mask 6 a head of 2 passes Any but not All. A mask of 0 matches no part under Any and every
// part under All.
enum class Match { Any, All };

// The part pages now, newest first, by serial.
std::vector<int16_t> Serials() {
  std::vector<int16_t> out;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    out.push_back(dam_GetPageNo(p));
  return out;
}

// fn(page, record) for every part (any kind of page content but a record).
template <typename Fn>
void ForEachPart(Fn fn) {
  for (int16_t serial : Serials()) {
    DataPH* p = dam_GetDataInPage(kKindSymbol, serial);
    // A part page always holds its record, whatever its header's count says
    // (the placement leaves it 0).
    if (p && !fn(p, *PdpSymRecord(p))) return;
  }
}

// fn cannot end this walk, so a caller that must stop keeps a flag of its own, as the copy does.
template <typename Fn>
void ForEach(uint32_t mask, Match m, Fn fn) {
  ForEachPart([&](DataPH* p, SymbolRec& s) {
    if (m == Match::Any ? (s.head & mask) != 0 : (s.head & mask) == mask) fn(p, s);
    return true;
  });
}

void ReportWhole(int op, const DataPH* p, int32_t elementNo) {
  TZMC_UpdateData(TZMC_GetClient(), op, kPageCodeSymbol, 0, 0, elementNo, 0, 0, 0, kPartReportBytes, p);
}

// Corners are stored as x, y pairs, k = 3 being elements 6 and 7. Only the record moves; the
// callers see to the pins and flashes.
void Shift(SymbolRec& s, int32_t dx, int32_t dy) {
  for (int k = 0; k < 4; ++k) {
    s.body[2 * k] += dx, s.body[2 * k + 1] += dy;
    s.padArea[2 * k] += dx, s.padArea[2 * k + 1] += dy;
  }
  s.x += dx, s.y += dy;
}

// Deleted, in-use and held parts are refused whatever 'locks' says; it only decides whether locked
// ones are refused too.
bool Admitted(DataPH* p, const SymbolRec& s, int locks) {
  return !(s.head & kBusy) && !(locks && (s.head & kPdpLocked)) && PdpSymShown(p);
}

}  // namespace

DataPH* PdpSymGetPinData(const ElemPickList* list) {
  return list && list->count > 0 ? PDP_GetCripSymUsePinData(list->entries[0].part) : nullptr;
}

bool PdpSymShown(DataPH* part) {
  const SymPartRef ref{nullptr, part, PDP_GetCripSymUsePinData(part)};
  return Symbol_DispLevel_Check(&ref) != 0;
}

void PdpSymSetEditFlagsMarked(uint32_t mask, int inUse, int held) {
  ForEach(mask, Match::Any, [&](DataPH*, SymbolRec& s) {
    // Both bits are cleared before either is set, so inUse 1 with held 0 leaves a part in use, no
    // longer held, and reported as an unlock.
    s.head = (s.head & ~(kPdpInUse | kPdpHeld)) | (inUse ? uint32_t{kPdpInUse} : 0u) | (held ? uint32_t{kPdpHeld} : 0u);
    TZMC_UpdateData(TZMC_GetClient(), held ? kTzmcLock : kTzmcUnlock, kPageCodeSymbol, 0, 0, s.elementNo, 0, 0, 0,
                    0, nullptr);
  });
}

int32_t PdpSymMarkedRect(plat::Hwnd view, uint32_t mask, int startEmpty, int invalidate, MinMaxRect& rect) {
  // Inverted limits let the first corner replace all four. With no match the rectangle stays
  // inverted, so check the returned count before using it.
  if (startEmpty) rect = MinMaxRect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  int32_t n = 0;
  // The repaint takes in what reaches past the bodies: pads and lines on
  // their edges (a context of its own for the aperture sizes).
  DDMContext* ctx = invalidate && ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  MinMaxRect repaint{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  ForEach(mask, Match::Any, [&](DataPH* p, SymbolRec& s) {
    for (int k = 0; k < 4; ++k) {
      rect.minx = std::min(rect.minx, s.body[2 * k]), rect.maxx = std::max(rect.maxx, s.body[2 * k]);
      rect.miny = std::min(rect.miny, s.body[2 * k + 1]), rect.maxy = std::max(rect.maxy, s.body[2 * k + 1]);
    }
    if (invalidate) {
      const MinMaxRect e = PdpSymEditRect(ctx, p);
      repaint = MinMaxRect{std::min(repaint.minx, e.minx), std::min(repaint.miny, e.miny),
                           std::max(repaint.maxx, e.maxx), std::max(repaint.maxy, e.maxy)};
    }
    ++n;
  });
  if (ctx) DDM_Close(ctx);
  // Without a match repaint is still inverted and must not reach the view.
  if (invalidate && n) FigInvalidateRect(view, repaint);
  return n;
}

void PdpSymClearFlagsAll(uint32_t mask) {
  ForEachPart([&](DataPH*, SymbolRec& s) {
    s.head &= ~mask;
    return true;
  });
}

int32_t PdpSymMarkPinsShown(uint32_t mask) {
  int32_t marked = 0;
  // The parts walked are the session's, so are the tables they are shown by.
  DDMContext* session = DDM_SessionContext();
  ForEachPart([&](DataPH* p, SymbolRec& s) {
    const SymPartRef ref{nullptr, p, PDP_GetCripSymUsePinData(p)};
    // Locked, held and in-use parts are marked too, and one that already had the bits counts
    // again.
    if (!(s.head & kPdpDeleted) && Symbol_DispLevel_Check_pin(session, &ref)) s.head |= mask, ++marked;
    return true;
  });
  return marked;
}

void PdpSymDeleteMarked(DDMContext* ctx, uint32_t mask, int mode) {
  ForEach(mask, Match::All, [&](DataPH* p, SymbolRec& s) {
    // A deleted part is skipped with mode 1, but with mode 0 it goes on to be restored.
    if (((s.head & kPdpDeleted) != 0) == (mode != 0)) return;  // already as asked
    PdpSymDeleteOne(ctx, p, mode);
  });
}

void PdpSymMoveMarked(DDMContext* ctx, uint32_t mask, int direction, int32_t dx, int32_t dy) {
  if (!direction) dx = -dx, dy = -dy;
  ForEach(mask, Match::All, [&](DataPH* p, SymbolRec& s) {
    if (s.head & kPdpDeleted) return;
    // The placement change moves and reports every record of the part; a
    // part without part page has only its record and pins to move.
    if (DDM_ChangeSym_place(ctx, &p, s.x + dx, s.y + dy, s.placement)) return;
    // Reached when the placement change returned 0. The report comes last since it sends the
    // record's bytes as they stand.
    Shift(s, dx, dy);
    PDP_CripSymPinDataMove(1, p, dx, dy);
    ReportWhole(kTzmcUpdate, p, s.elementNo);
  });
}

void PdpSymCopyMarked(DDMContext* ctx, uint32_t mask, int32_t dx, int32_t dy, int32_t n) {
  bool stop = false;
  ForEach(mask, Match::All, [&](DataPH* src, SymbolRec& s) {
    if (stop || (s.head & kPdpDeleted)) return;
    s.head &= ~1u;
    const int16_t serial = dam_GetPageNo(src);
    int32_t flashCount = 0;
    // Read once and used for all n copies, then freed after the loop, also when it breaks off.
    // Offsets count from the source: dx 100 and n 3 give 100, 200 and 300.
    FlashPageEntry* flashes = TmpList_Index(src, &flashCount);
    for (int32_t k = 1; k <= n; ++k) {
      DataPH* copy = PDP_AllocNewDataArea_Sym();
      if (!copy) {
        stop = true;
        break;
      }
      // Fetched again by serial after the allocation, not taken from the pointer held before it.
      src = dam_GetDataInPage(kKindSymbol, serial);
      dam_Set_cnt_of_DataPH(copy, dam_Get_cnt_of_DataPH(src));
      SymbolRec& c = *PdpSymRecord(copy);
      std::memcpy(&c, PdpSymRecord(src), sizeof c);
      // Cleared so that a later command on the same marks does not take the copies along with the
      // sources.
      c.head &= ~(mask | kPdpLocked);
      Shift(c, k * dx, k * dy);
      std::memset(c.assignName, 0, sizeof c.assignName);
      TZMC_ReqElementNo(TZMC_GetClient(), &c.elementNo, 1);
      c.head |= 1u;
      PDP_CripSymPinDataCopy(src, copy, k * dx, k * dy);
      TmpList_Fill(2, copy, flashCount, flashes, k * dx, k * dy);
      DDM_OneSymAndShpEmulationQN(ctx, copy);
      copy = dam_GetDataInPage(kKindSymbol, dam_GetPageNo(copy));
      if (copy) ReportWhole(kTzmcRegister, copy, PdpSymRecord(copy)->elementNo);
    }
    MemFree(nullptr, flashes, "TmpList_Index");
  });
}

int PdpSymMarkedHasNet(DDMContext* ctx, uint32_t mask) {
  int found = 0;
  ForEachPart([&](DataPH* p, SymbolRec& s) {
    // The first part with a net ends the walk; the deleted bit is not tested here.
    if ((s.head & mask) && DDM_SymPinNetInfCheck(ctx, p)) found = 1;
    return !found;
  });
  return found;
}

int32_t PdpSymPolygonMark(const FmtXY* polygon, int32_t n, uint32_t mask, int locks) {
  int32_t marked = 0;
  ForEachPart([&](DataPH* p, SymbolRec& s) {
    if (!Admitted(p, s, locks)) return true;
    for (int k = 0; k < 4; ++k)
      if (PolygonHitPoints(s.body[2 * k], s.body[2 * k + 1], polygon, n)) {
        s.head |= mask, ++marked;
        // One corner is enough, and leaving here keeps the part from being counted twice. A
        // polygon lying wholly inside a large body holds no corner and does not mark it.
        break;
      }
    return true;
  });
  return marked;
}
