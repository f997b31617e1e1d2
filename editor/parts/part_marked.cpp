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
#include "core/db/store/page_lists.h"
#include "core/nets/part_move.h"
#include "core/nets/sym_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "editor/edit/sel_polygon.h"
#include "editor/shell/view_area.h"
#include "editor/figure/view_update.h"

namespace {

constexpr uint32_t kBusy = kPdpDeleted | kPdpInUse | kPdpHeld;
constexpr int32_t kPartReportBytes = static_cast<int32_t>(kDataPHBytes + sizeof(SymbolRec));
static_assert(sizeof(SymbolRec) == 178);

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
    if (p && dam_Get_cnt_of_DataPH(p) > 0 && !fn(p, *PdpSymRecord(p))) return;
  }
}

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

// The outline's corners, closed.
void Outline(const SymbolRec& s, FmtXY out[5]) {
  for (int k = 0; k < 4; ++k) out[k] = {s.body[2 * k], s.body[2 * k + 1]};
  out[4] = out[0];
}

void Shift(SymbolRec& s, int32_t dx, int32_t dy) {
  for (int k = 0; k < 4; ++k) {
    s.body[2 * k] += dx, s.body[2 * k + 1] += dy;
    s.padArea[2 * k] += dx, s.padArea[2 * k + 1] += dy;
  }
  s.x += dx, s.y += dy;
}

bool Admitted(DataPH* p, const SymbolRec& s, int locks) {
  return !(s.head & kBusy) && !(locks && (s.head & kPdpLocked)) && PdpSymShown(p);
}

int (*g_chooser)(plat::Hwnd, PickChoiceParam*) = nullptr;

bool UnderPoint(DataPH* p, const SymbolRec& s, int32_t x, int32_t y, int locks) {
  FmtXY o[5];
  Outline(s, o);
  return Admitted(p, s, locks) && PolygonHitPoints(x, y, o, 5);
}

// A new pick list of the parts, or null.
ElemPickList* ListOf(const std::vector<DataPH*>& parts) {
  const size_t bytes = sizeof(ElemPickList) + (parts.size() - 1) * sizeof(ElemPickEntry);
  auto* list = static_cast<ElemPickList*>(MemAlloc(nullptr, bytes, "PdpSymPick"));
  if (!list) return nullptr;
  std::memset(list, 0, bytes);
  list->count = static_cast<int32_t>(parts.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    list->entries[i].part = parts[i];
    list->entries[i].pins = PDP_GetCripSymUsePinData(parts[i]);
  }
  return list;
}

// Every part under the point; of two or more the chooser takes one (none
// when it is closed or missing).
ElemPickList* Pick(plat::Hwnd view, int32_t x, int32_t y, int locks) {
  std::vector<DataPH*> hits;
  ForEachPart([&](DataPH* p, SymbolRec& s) {
    if (UnderPoint(p, s, x, y, locks)) hits.push_back(p);
    return true;
  });
  ElemPickList* list = hits.empty() ? nullptr : ListOf(hits);
  if (!list || list->count == 1) return list;
  PickChoiceParam param{0, 0, list};
  if (const ViewWndState* st = VIEW_GetState(); st && st->unitsPerPixel > 0) {
    param.x = (x - st->x1) / st->unitsPerPixel;
    param.y = (st->y1 - y) / st->unitsPerPixel;
  }
  if (!g_chooser || g_chooser(view, &param) != 1) {
    MemFree(nullptr, param.list, "PdpSymPick");
    return nullptr;
  }
  return param.list;
}

int32_t BoxMark(int clear, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mask, int locks) {
  if (clear) PdpSymClearFlagsAll(mask);
  const MinMaxRect b{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  int32_t n = 0;
  ForEachPart([&](DataPH* p, SymbolRec& s) {
    if (!Admitted(p, s, locks)) return true;
    for (int k = 0; k < 4; ++k) {
      const int32_t x = s.body[2 * k], y = s.body[2 * k + 1];
      if (x < b.minx || x > b.maxx || y < b.miny || y > b.maxy) return true;
    }
    s.head |= mask, ++n;
    return true;
  });
  return n;
}

}  // namespace

SymbolRec* PdpSymRecord(DataPH* part) { return static_cast<SymbolRec*>(DAM_GetPageData(part)); }

DataPH* PdpSymGetPinData(const ElemPickList* list) {
  return list && list->count > 0 ? PDP_GetCripSymUsePinData(list->entries[0].part) : nullptr;
}

bool PdpSymShown(DataPH* part) {
  const SymPartRef ref{nullptr, part, PDP_GetCripSymUsePinData(part)};
  return Symbol_DispLevel_Check(&ref) != 0;
}

void PdpSymSetEditFlagsMarked(uint32_t mask, int inUse, int held) {
  ForEach(mask, Match::Any, [&](DataPH*, SymbolRec& s) {
    s.head = (s.head & ~(kPdpInUse | kPdpHeld)) | (inUse ? uint32_t{kPdpInUse} : 0u) | (held ? uint32_t{kPdpHeld} : 0u);
    TZMC_UpdateData(TZMC_GetClient(), held ? kTzmcLock : kTzmcUnlock, kPageCodeSymbol, 0, 0, s.elementNo, 0, 0, 0,
                    0, nullptr);
  });
}

int32_t PdpSymMarkedRect(plat::Hwnd view, uint32_t mask, int startEmpty, int invalidate, MinMaxRect& rect) {
  if (startEmpty) rect = MinMaxRect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  int32_t n = 0;
  ForEach(mask, Match::Any, [&](DataPH*, SymbolRec& s) {
    for (int k = 0; k < 4; ++k) {
      rect.minx = std::min(rect.minx, s.body[2 * k]), rect.maxx = std::max(rect.maxx, s.body[2 * k]);
      rect.miny = std::min(rect.miny, s.body[2 * k + 1]), rect.maxy = std::max(rect.maxy, s.body[2 * k + 1]);
    }
    ++n;
  });
  if (invalidate && n) FigInvalidateRect(view, rect);
  return n;
}

void PdpSymClearFlagsAll(uint32_t mask) {
  ForEachPart([&](DataPH*, SymbolRec& s) {
    s.head &= ~mask;
    return true;
  });
}

void PdpSymDeleteMarked(DDMContext* ctx, uint32_t mask, int mode) {
  ForEach(mask, Match::All, [&](DataPH* p, SymbolRec& s) {
    if (((s.head & kPdpDeleted) != 0) == (mode != 0)) return;  // already as asked
    DDM_SymbolDeleteQN(ctx, p, mode);
    if (!DDM_GetSymSymPlace_groupQN(ctx, p->key[3].value)) PDP_CripSymPinDataDelete(mode, p);
    TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, kPageCodeSymbol, 0, 0, s.elementNo, mode, 0, 0, 0, nullptr);
  });
}

void PdpSymMoveMarked(DDMContext* ctx, uint32_t mask, int direction, int32_t dx, int32_t dy) {
  if (!direction) dx = -dx, dy = -dy;
  ForEach(mask, Match::All, [&](DataPH* p, SymbolRec& s) {
    if (s.head & kPdpDeleted) return;
    // The placement change moves and reports every record of the part; a
    // part without part page has only its record and pins to move.
    if (DDM_ChangeSym_place(ctx, &p, s.x + dx, s.y + dy, s.placement)) return;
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
    FlashPageEntry* flashes = TmpList_Index(src, &flashCount);
    for (int32_t k = 1; k <= n; ++k) {
      DataPH* copy = PDP_AllocNewDataArea_Sym();
      if (!copy) {
        stop = true;
        break;
      }
      src = dam_GetDataInPage(kKindSymbol, serial);
      dam_Set_cnt_of_DataPH(copy, dam_Get_cnt_of_DataPH(src));
      SymbolRec& c = *PdpSymRecord(copy);
      std::memcpy(&c, PdpSymRecord(src), sizeof c);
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
    if ((s.head & mask) && DDM_SymPinNetInfCheck(ctx, p)) found = 1;
    return !found;
  });
  return found;
}

ElemPickList* PdpSymPick(plat::Hwnd view, int32_t x, int32_t y) {
  ElemPickList* list = Pick(view, x, y, 0);
  if (list)
    TZMC_UpdateData(TZMC_GetClient(), kTzmcLock, kPageCodeSymbol, 0, 0, PdpSymRecord(list->entries[0].part)->elementNo,
                    0, 0, 0, 0, nullptr);
  return list;
}
ElemPickList* PdpSymPickUnlocked(plat::Hwnd view, int32_t x, int32_t y) { return Pick(view, x, y, 1); }

void PdpSymSetPickChooser(int (*chooser)(plat::Hwnd view, PickChoiceParam* param)) { g_chooser = chooser; }

DataPH* PdpSymSearchResume(int32_t x, int32_t y) {
  EnvironTable* env = ENV_GetENVClass();
  EnvSearchCursor* cursor = env ? ENV_GetPdpSearchPointer(env) : nullptr;
  const std::vector<int16_t> serials = Serials();
  if (serials.empty()) return nullptr;
  // From the page after the cursor's round to the cursor's own page last.
  const auto at = cursor ? std::find(serials.begin(), serials.end(), int16_t(cursor->page)) : serials.end();
  const size_t start = at == serials.end() ? 0 : size_t(at - serials.begin()) + 1;
  for (size_t k = 0; k < serials.size(); ++k) {
    const int16_t serial = serials[(start + k) % serials.size()];
    DataPH* p = dam_GetDataInPage(kKindSymbol, serial);
    if (!p || dam_Get_cnt_of_DataPH(p) < 1) continue;
    FmtXY o[5];
    Outline(*PdpSymRecord(p), o);
    if ((PdpSymRecord(p)->head & kPdpDeleted) || !PolygonHitPoints(x, y, o, 5)) continue;
    if (cursor) *cursor = EnvSearchCursor{DAMPageNo(serial), 0};
    return p;
  }
  return nullptr;
}

int32_t PdpSymBoxMark(int clear, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mask) {
  return BoxMark(clear, x1, y1, x2, y2, mask, 0);
}
int32_t PdpSymBoxMarkUnlocked(int clear, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mask) {
  return BoxMark(clear, x1, y1, x2, y2, mask, 1);
}

int32_t PdpSymPolygonMark(const FmtXY* polygon, int32_t n, uint32_t mask, int locks) {
  int32_t marked = 0;
  ForEachPart([&](DataPH* p, SymbolRec& s) {
    if (!Admitted(p, s, locks)) return true;
    for (int k = 0; k < 4; ++k)
      if (PolygonHitPoints(s.body[2 * k], s.body[2 * k + 1], polygon, n)) {
        s.head |= mask, ++marked;
        break;
      }
    return true;
  });
  return marked;
}
