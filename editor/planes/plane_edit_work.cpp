// The plane edit work (see plane_edit_work.h): its blocks, a new plane and
// void, loading and storing, the record builders, the area and side lengths
// and the plane settings of the class page.
//
// NOTES ON THE DESIGN
// (1) The copy is a page header followed by kPzbEditRecords slots, so the
//     edit limit of the drawing operations is also the copy's capacity: no
//     record index they accept can lie past the block. A larger page is
//     refused at load before anything is written.
// (2) Every chain walk checks each index it follows against the copy, so a
//     damaged link ends the walk instead of reading past the block.
#include "editor/planes/plane_edit_work.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/geometry/arc.h"
#include "core/base/heap/heap.h"
#include "core/db/planes/plane_class.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "core/tables/plane_line_table.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/view_area.h"

namespace {

constexpr const char* kCaption = "PzbEditWorkAlloc";
constexpr size_t kCopyBytes = size_t{kDataPHBytes} + size_t{kPzbEditRecords} * sizeof(PzbRec);
constexpr size_t kLinkBytes = size_t{kPzbEditLinks} * sizeof(PzbEditLink);
constexpr int32_t kNewPlaneMax = 10;

// The work lives in the run of the command that took it (PzbEditWorkAlloc)
// and goes with that run, its blocks freed; the commands' helpers find it
// through the run. Callers outside any command's run (the plane tests drive
// the work directly) share this one.
PzbEditWork gOutside;

struct RunWork {
  PzbEditWork work;
  RunWork() = default;
  RunWork(const RunWork&) = delete;
  RunWork& operator=(const RunWork&) = delete;
  ~RunWork() {
    if (work.links) MemFree(nullptr, work.links, kCaption);
    if (work.copy) MemFree(nullptr, work.copy, kCaption);
    if (work.checkImage) MemFree(nullptr, work.checkImage, kCaption);
  }
};

PzbEditWork& Work() {
  RunWork* run = FUNC_FindAnyRunState<RunWork>();
  return run ? run->work : gOutside;
}

// Where a new work goes: the run of the command on top of the stack.
PzbEditWork& NewWork() {
  RunWork* run = FUNC_TopRunState<RunWork>();
  return run ? run->work : gOutside;
}

bool InCopy(int32_t i) { return i >= 0 && i < kPzbEditRecords; }

int16_t ActiveLevel() {
  const DataPH* t = TLV_Get_TlvClass();
  return t ? TLV_GetActiveLevel(t) : 0;
}

int32_t ActiveLineNo() {
  void* t = TPL_Get_TplClass();
  return t ? TPL_GetActiveLTblNo(t) : 0;
}

void InitStart(PzbRec& r, uint16_t kind) {
  std::memset(&r, 0, sizeof r);
  r.head = MakePzbHead(kind, ActiveLineNo(), 0, 0);
}

int32_t SideLength(const PzbPoint& a, const PzbPoint& b) {
  if (a.x == b.x && a.y == b.y) return 0;
  const double dx = std::fabs(static_cast<double>(a.x) - b.x), dy = std::fabs(static_cast<double>(a.y) - b.y);
  return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
}

void Grow(int32_t* a, int32_t x, int32_t y) {
  a[0] = std::min(a[0], x), a[1] = std::min(a[1], y);
  a[2] = std::max(a[2], x), a[3] = std::max(a[3], y);
}

}  // namespace

PzbEditWork& PzbEditGet() { return Work(); }

PzbRec* PzbEditRecs() { return PzbEditRecsOf(Work()); }

PzbRec* PzbEditRecsOf(const PzbEditWork& w) {
  return w.copy ? static_cast<PzbRec*>(DAM_GetPageData(w.copy)) : nullptr;
}

int PzbEditWorkAlloc(plat::Hwnd owner) { return PzbEditWorkTake(owner) ? 1 : 0; }

PzbEditWork* PzbEditWorkTake(plat::Hwnd owner) {
  PzbEditWork& w = NewWork();
  // A command that forgot its free leaves blocks behind: taken back here.
  if (w.links) MemFree(owner, w.links, kCaption);
  if (w.copy) MemFree(owner, w.copy, kCaption);
  w.links = nullptr, w.copy = nullptr;
  auto* links = static_cast<PzbEditLink*>(MemAlloc(owner, kLinkBytes, kCaption));
  if (!links) return nullptr;
  auto* copy = static_cast<DataPH*>(MemAlloc(owner, kCopyBytes, kCaption));
  if (!copy) {
    MemFree(owner, links, kCaption);
    return nullptr;
  }
  w.links = links;
  w.copy = copy;
  w.page = -1;
  w.figure = w.vertex = w.tail = w.highest = 0;
  w.undo = PzbEditUndoRec{};
  return &w;
}

int PzbEditWorkFree(plat::Hwnd owner, const char* caption) {
  PzbEditWork& w = Work();
  int ok = 1;
  if (w.page >= 0 && !PzbEditRelease(w.page, 1)) ok = 0;
  if (w.links && !MemFree(owner, w.links, caption)) ok = 0;
  if (w.copy && !MemFree(owner, w.copy, caption)) ok = 0;
  if (w.checkImage && !MemFree(owner, w.checkImage, caption)) ok = 0;
  w.links = nullptr, w.copy = nullptr, w.checkImage = nullptr;
  w.page = -1;
  w.undo = PzbEditUndoRec{};
  return ok;
}

int PzbEditRelease(int32_t page, int redraw) {
  PzbEditWork& w = Work();
  w.page = -1;
  if (w.copy) w.copy->status &= ~kPzbEditHeldBits;
  if (page <= 0) return 1;
  DataPH* p = dam_GetDataInPage(kKindPlanes, static_cast<int16_t>(page));
  if (!p) return 0;
  p->status &= ~kPzbEditHeldBits;
  if (redraw) {
    const auto* r = static_cast<const PzbRec*>(DAM_GetPageData(p));
    const int32_t g = PzbEditGrowth(p->cnt > 0 ? r[0].head.lineNo : 0);
    const int32_t a[4] = {p->area[0] - g, p->area[1] - g, p->area[2] + g, p->area[3] + g};
    VIEW_Invalidate(a, 1, 1);
  }
  return 1;
}

void PzbEditNew() {
  PzbEditWork& w = Work();
  if (!w.copy || !w.links) return;
  if (w.page >= 0) PzbEditRelease(w.page, 1);
  // Slots of an earlier plane go: the builders leave a record's last bytes
  // as they find them, and marks must not carry over.
  std::memset(PzbEditRecs(), 0, size_t{kPzbEditRecords} * sizeof(PzbRec));
  std::memset(w.links, 0, kLinkBytes);
  DataPH& h = *w.copy;
  h.status = 0;
  dam_Set_key_of_DataPH(&h, 1, ActiveLevel());
  h.max = kNewPlaneMax;
  h.cnt = 0;
  std::fill(std::begin(h.area), std::end(h.area), 0);
  w.vertex = w.tail = w.highest = 0;
  InitStart(PzbEditRecs()[0], kPzbOutlineHead);
  w.figure = 0;
  w.links[0] = PzbEditLink{0, 0, 1};
  w.vertex = 1;
  w.page = 0;
}

int PzbEditNewVoid() {
  PzbEditWork& w = Work();
  if (!w.copy || !w.links) return 0;
  // The slot after the highest in use: cnt names it while no record has been
  // taken out, and a dead slot below it is never reused.
  const int32_t at = std::max(w.copy->cnt, w.highest + 1);
  if (at + 1 >= kPzbEditRecords) return 0;
  InitStart(PzbEditRecs()[at], kPzbIslandHead);
  w.figure = at;
  w.links[at] = PzbEditLink{0, w.tail, at + 1};
  w.links[w.tail].next = at;
  w.vertex = at + 1;
  return 1;
}

int PzbEditLoad(int32_t page, DataPH* header) {
  PzbEditWork& w = Work();
  if (!w.copy || !w.links || !header) return 0;
  const int32_t n = header->cnt;
  const size_t room = header->pageSize > kDataPHBytes ? (header->pageSize - kDataPHBytes) / sizeof(PzbRec) : 0;
  if (n < 0 || n > kPzbEditRecords || static_cast<size_t>(n) > room) {
    plat::MessageBeep(plat::MB_ICONHAND);
    return 0;
  }
  header->status |= kPzbEditHeldBits;
  w.page = page;
  DataPH& h = *w.copy;
  h.dataCode = header->dataCode;
  h.status = header->status;
  for (int k = 1; k <= 4; ++k) dam_Set_key_of_DataPH(&h, k, dam_Get_key_of_DataPH(header, k));
  h.max = header->max;
  std::copy(std::begin(header->area), std::end(header->area), std::begin(h.area));
  const auto* src = static_cast<const PzbRec*>(DAM_GetPageData(header));
  w.lineNo = n > 0 ? src[0].head.lineNo : 0;
  PzbRec* dst = PzbEditRecs();
  int32_t out = 0;
  for (int32_t i = 0; i < n;) {
    const PzbHead& s = src[i].head;
    if (!PzbIsHead(s.kind) || s.n <= 0 || s.n2 <= 0) {
      ++i;
      continue;
    }
    // A figure whose points would run past the page ends the walk.
    if (s.n2 > n - i - 1) break;
    std::memcpy(dst + out, src + i, sizeof(PzbRec) * static_cast<size_t>(s.n2 + 1));
    out += s.n2 + 1;
    i += s.n + 1;
  }
  // Slots past the plane start empty, as after a new plane: insertions take
  // them, and a record's last bytes are never written by the builders.
  std::memset(dst + out, 0, sizeof(PzbRec) * static_cast<size_t>(kPzbEditRecords - out));
  std::memset(w.links, 0, kLinkBytes);
  for (int32_t k = 0; k < out; ++k) w.links[k] = PzbEditLink{0, k > 0 ? k - 1 : 0, k + 1};
  h.cnt = out;
  w.tail = w.highest = out > 0 ? out - 1 : 0;
  return 1;
}

int PzbEditStore(DataPH* header) {
  PzbEditWork& w = Work();
  if (!w.copy || !w.links || !header) return 0;
  const DataPH& h = *w.copy;
  const int32_t n = h.cnt;
  if (n < 0 || header->pageSize < kDataPHBytes + size_t(n) * sizeof(PzbRec)) return 0;
  header->status = h.status;
  header->max = h.max;
  header->cnt = n;
  std::copy(std::begin(h.area), std::end(h.area), std::begin(header->area));
  auto* dst = static_cast<PzbRec*>(DAM_GetPageData(header));
  const PzbRec* src = PzbEditRecs();
  int32_t i = 0;
  for (int32_t k = 0; k < n; ++k) {
    if (!InCopy(i)) return 0;
    dst[k] = src[i];
    i = w.links[i].next;
  }
  return 1;
}

void PzbEditRecalcArea(int reset) {
  PzbEditWork& w = Work();
  if (!w.copy || !w.links) return;
  DataPH& h = *w.copy;
  if (reset) {
    h.status = 0;
    dam_Set_key_of_DataPH(&h, 1, ActiveLevel());
    dam_Set_key_of_DataPH(&h, 3, -1);
  }
  int32_t a[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  const PzbRec* r = PzbEditRecs();
  const PzbEditLink* l = w.links;
  int32_t i = 0;
  for (int32_t seen = 0; seen < h.cnt && InCopy(i); ++seen) {
    const PzbHead& s = r[i].head;
    if (!PzbIsHead(s.kind) || s.n2 <= 0) {
      i = l[i].next;
      continue;
    }
    // The closing record is passed over; the next n - 1 records are the
    // vertices and arc centres, the last one's successor the closing record.
    const int32_t closing = l[i].next;
    i = closing;
    ++seen;
    for (int32_t k = 1; k < s.n2 && InCopy(i); ++k, ++seen) {
      const int32_t prev = i;
      i = l[i].next;
      if (!InCopy(i)) break;
      const PzbPoint& p = r[i].pt;
      if (!PzbIsCentre(p.kind)) {
        Grow(a, s.ox + p.x, s.oy + p.y);
        continue;
      }
      const int32_t succ = k + 1 == s.n2 ? closing : l[i].next;
      if (!InCopy(succ) || !InCopy(closing)) continue;
      const PzbPoint& from = p.kind == kPzbArcCcw ? r[prev].pt : r[succ].pt;
      const PzbPoint& to = p.kind == kPzbArcCcw ? r[succ].pt : r[prev].pt;
      FmtXY lo{}, hi{};
      Arc_MinMaxPointGet(s.ox + from.x, s.oy + from.y, s.ox + to.x, s.oy + to.y, s.ox + p.x, s.oy + p.y, p.length,
                         &lo, &hi);
      Grow(a, lo.x, lo.y);
      Grow(a, hi.x, hi.y);
    }
    if (InCopy(i)) i = l[i].next;
  }
  std::copy(a, a + 4, std::begin(h.area));
}

void PzbEditSetHatchAngle(int32_t angle) {
  PzbEditWork& w = Work();
  if (!w.copy || !w.links) return;
  PzbRec* r = PzbEditRecs();
  int32_t i = 0;
  for (int32_t k = 0; k < w.copy->cnt && InCopy(i); ++k, i = w.links[i].next)
    if (PzbIsHead(r[i].head.kind)) r[i].head.hatchAngle = angle;
}

void PzbEditMakePointRec(uint16_t kind, PzbRec* rec, FmtXY point) { PzbEditMakeArcRec(kind, rec, point, 0); }

void PzbEditMakeArcRec(uint16_t kind, PzbRec* rec, FmtXY point, int32_t radius) {
  PzbEditWork& w = Work();
  const PzbRec* r = PzbEditRecs();
  const PzbHead* f = r && InCopy(w.figure) ? &r[w.figure].head : nullptr;
  PzbPoint& p = rec->pt;
  p.kind = kind;
  p.lineNo = w.lineNo;
  p.length = radius;
  p.x = point.x - (f ? f->ox : 0);
  p.y = point.y - (f ? f->oy : 0);
  p.reserved18 = 0;
  p.reserved20 = 0;
  p.reserved24 = 0;
}

int32_t PzbEditLastVertex(int32_t figure, int32_t* out) {
  PzbEditWork& w = Work();
  int32_t v = 0;
  const PzbRec* r = PzbEditRecs();
  if (r && w.links && InCopy(figure)) {
    const int32_t n = r[figure].head.n2;
    int32_t i = figure;
    for (int32_t k = 0; k < n && InCopy(i); ++k) i = w.links[i].next;
    if (n > 0 && InCopy(i)) v = i;
  }
  if (out) *out = v;
  return v;
}

int32_t PzbEditRingNext(int32_t figure, int32_t vertex) {
  PzbEditWork& w = Work();
  if (!w.links || !InCopy(figure) || !InCopy(vertex)) return 0;
  if (PzbEditLastVertex(figure, nullptr) == vertex) return w.links[figure].next;
  return w.links[vertex].next;
}

FmtXY PzbEditAbs(int32_t figure, int32_t index) {
  const PzbRec* r = PzbEditRecs();
  if (!r || !InCopy(figure) || !InCopy(index)) return {0, 0};
  return {r[figure].head.ox + r[index].pt.x, r[figure].head.oy + r[index].pt.y};
}

int32_t PzbEditSideLenBefore() {
  PzbEditWork& w = Work();
  PzbRec* r = PzbEditRecs();
  const int32_t f = w.figure, v = w.vertex;
  if (!r || !w.links || !InCopy(f) || !InCopy(v) || v == f || v == w.links[f].next) return -1;
  const int32_t p = w.links[v].prev;
  if (!InCopy(p)) return -1;
  const int32_t len = SideLength(r[p].pt, r[v].pt);
  // An arc centre before the vertex keeps its radius.
  if (!PzbIsCentre(r[p].pt.kind)) r[p].pt.length = len;
  return len;
}

int32_t PzbEditSideLen() {
  PzbEditWork& w = Work();
  PzbRec* r = PzbEditRecs();
  const int32_t f = w.figure, v = w.vertex;
  if (!r || !w.links || !InCopy(f) || !InCopy(v) || v == f) return 0;
  if (PzbIsCentre(r[v].pt.kind)) return 0;
  const int32_t n = PzbEditRingNext(f, v);
  if (!InCopy(n)) return 0;
  const int32_t len = SideLength(r[v].pt, r[n].pt);
  r[v].pt.length = len;
  return len;
}

int32_t PzbEditGetVertex(int32_t index) {
  const PzbRec* r = PzbEditRecs();
  return r && InCopy(index) ? r[index].pt.length : 0;
}

bool PzbEditRoomFor(int32_t n) {
  const PzbEditWork& w = Work();
  return w.copy && n >= 0 && w.highest + n < kPzbEditRecords;
}

int32_t PzbEditGrowth(int32_t lineNo) {
  void* t = TPL_Get_TplClass();
  return (t ? TPL_GetLineWidth(t, lineNo) : 0) / 2 + 1;
}

void PzbEditInvalidate(const int32_t area[4], int erase, int now) {
  PzbEditWork& w = Work();
  const int32_t g = PzbEditGrowth(w.lineNo);
  const int32_t a[4] = {area[0] - g, area[1] - g, area[2] + g, area[3] + g};
  VIEW_Invalidate(a, erase, now);
}

namespace {
PzbClass* Class(DataPH* cls) { return cls ? static_cast<PzbClass*>(DAM_GetPageData(cls)) : nullptr; }
}  // namespace

int32_t PzbGetPlaneSerial(DataPH* cls) { return Class(cls) ? Class(cls)->first : 0; }
int32_t PzbGetChamferSize(DataPH* cls) { return Class(cls) ? Class(cls)->size8 : 0; }
int32_t PzbGetFilletR(DataPH* cls) { return Class(cls) ? Class(cls)->size12 : 0; }
int32_t PzbGetHatchAngle(DataPH* cls) { return Class(cls) ? Class(cls)->hatchAngle : 0; }
DataPH* PzbSetPlaneSerial(DataPH* cls, int32_t v) {
  if (Class(cls)) Class(cls)->first = v;
  return cls;
}
DataPH* PzbSetChamferSize(DataPH* cls, int32_t v) {
  if (Class(cls)) Class(cls)->size8 = v;
  return cls;
}
DataPH* PzbSetFilletR(DataPH* cls, int32_t v) {
  if (Class(cls)) Class(cls)->size12 = v;
  return cls;
}
DataPH* PzbSetHatchAngle(DataPH* cls, int32_t v) {
  if (Class(cls)) Class(cls)->hatchAngle = v;
  return cls;
}
void* PzbGetAutoVoidParam(DataPH* cls) { return Class(cls) ? &Class(cls)->value20 : nullptr; }
