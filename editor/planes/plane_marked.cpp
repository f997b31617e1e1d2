/*
 * Applies group operations to the plane pages whose status holds given mark bits: selecting,
 * deleting, moving, copying and changing level. Most operations pass a callback to ForEach, which
 * finds the matching pages; the callback edits the page in place and then sends the change to the
 * member client through Report. New pages take a fixed path: Duplicate appends, Fill copies the
 * contents, Shift may move them, and registration comes last so that it sends the finished page.
 * The status-clearing functions and PzbAppendCopy report nothing themselves.
 */
#include "editor/planes/plane_marked.h"

#include <algorithm>
#include <cstring>

#include "core/concurrent/member_client.h"
#include "core/db/planes/plane_payload.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/plane_line_table.h"
#include "editor/figure/view_update.h"

namespace {

PzbRec* Records(DataPH* page) { return static_cast<PzbRec*>(DAM_GetPageData(page)); }
const PzbRec* Records(const DataPH* page) {
  return static_cast<const PzbRec*>(DAM_GetPageData(const_cast<DataPH*>(page)));
}
int16_t LevelOf(const DataPH* p) { return static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1)); }

// The plane pages now, newest first, by serial.
std::vector<int16_t> Serials() {
  // Collecting the numbers first fixes the set of pages, so pages appended by a callback are not
  // visited in the same pass.
  std::vector<int16_t> out;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
    out.push_back(dam_GetPageNo(p));
  return out;
}

// With mask 0x6000 and status 0x2000, Any matches and All does not. An empty mask matches no page
// under Any and each page under All.
enum class Match { Any, All };

// fn(page) for every plane page whose status holds the mask.
template <typename Fn>
void ForEach(uint32_t mask, Match m, Fn fn) {
  for (int16_t serial : Serials()) {
    DataPH* p = dam_GetDataInPage(kKindPlanes, serial);
    if (!p) continue;
    const uint32_t s = dam_Get_status_of_DataPH(p);
    if (m == Match::Any ? (s & mask) != 0 : (s & mask) == mask) fn(p);
  }
}

void Report(int op, const DataPH* p, int32_t elementNo, int32_t v1, int32_t v3, bool withPage) {
  // The payload vector must live until the send returns; without a page the call gets size 0 and a
  // null pointer.
  std::vector<unsigned char> payload;
  if (withPage) payload = PZB_ReportPayload(p);
  TZMC_UpdateData(TZMC_GetClient(), op, kPageCodePlanePage, 0, 0, elementNo, v1, 0, v3,
                  static_cast<int32_t>(payload.size()), withPage ? payload.data() : nullptr);
}


// Area and contour origins shifted by (dx, dy).
void Shift(DataPH* p, int32_t dx, int32_t dy) {
  int32_t a[4];
  dam_Get_area_of_DataPH(p, a);
  dam_Set_area_of_DataPH(p, a[0] + dx, a[1] + dy, a[2] + dx, a[3] + dy, nullptr);
  // Points are stored relative to their contour's head, so moving the heads moves the whole
  // contour: origin 100 and point 10 lie at 110, and after dx 5 at 115 with the point record
  // unchanged.
  PzbRec* r = Records(p);
  for (int32_t i = 0; i < dam_Get_cnt_of_DataPH(p); ++i)
    if (PzbIsHead(r[i].head.kind)) r[i].head.ox += dx, r[i].head.oy += dy;
}

// A new plane page of the source's size on 'level', or null.
DataPH* Duplicate(const DataPH* src, int16_t level) {
  return dam_AppendPage(kKindPlanes, static_cast<int32_t>(src->pageSize), level, 0, 0, 0, nullptr);
}

// Fills the appended page from the source (looked up again by serial).
void Fill(DataPH* p, int16_t srcSerial, uint32_t status, bool keepKeys) {
  const DataPH* src = dam_GetDataInPage(kKindPlanes, srcSerial);
  dam_Set_DataCode_of_DataPH(p, dam_Get_DataCode_of_DataPH(src));
  dam_Set_status_of_DataPH(p, status);
  // Key 1, the level, is left out on purpose: it belongs to the appended page and may differ from
  // the source's.
  if (keepKeys)
    for (int k = 2; k <= 4; ++k) dam_Set_key_of_DataPH(p, k, dam_Get_key_of_DataPH(src, k));
  dam_Set_max_of_DataPH(p, dam_Get_max_of_DataPH(src));
  dam_Set_cnt_of_DataPH(p, dam_Get_cnt_of_DataPH(src));
  int32_t a[4];
  dam_Get_area_of_DataPH(src, a);
  dam_Set_area_of_DataPH(p, a[0], a[1], a[2], a[3], nullptr);
  // This also copies the source's element number in record 0, which stays there until NewElementNo
  // replaces it.
  std::memcpy(Records(p), Records(src), sizeof(PzbRec) * static_cast<size_t>(dam_Get_cnt_of_DataPH(src)));
}

int32_t NewElementNo(DataPH* p) {
  int32_t no = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &no, 1);
  if (dam_Get_cnt_of_DataPH(p) > 0) Records(p)[0].head.elementNo = no;
  return no;
}

int32_t HatchAngle(const DataPH* p) { return dam_Get_cnt_of_DataPH(p) > 0 ? Records(p)[0].head.hatchAngle : 0; }

}  // namespace

void PzbReportUpdate(const DataPH* p) { Report(kTzmcUpdate, p, PzbElementNo(p), dam_GetPageNo(p), 0, true); }

int32_t PzbElementNo(const DataPH* page) {
  return page && dam_Get_cnt_of_DataPH(page) > 0 ? Records(page)[0].head.elementNo : 0;
}

// Each head sets the origin for the points after it, so the positions returned are absolute and
// run through all contours in record order.
std::vector<FmtXY> PzbVertices(const DataPH* page) {
  std::vector<FmtXY> out;
  const PzbRec* r = Records(page);
  int32_t ox = 0, oy = 0;
  for (int32_t i = 0; i < dam_Get_cnt_of_DataPH(page); ++i) {
    if (PzbIsHead(r[i].head.kind))
      ox = r[i].head.ox, oy = r[i].head.oy;
    else if (PzbIsPoint(r[i].pt.kind))
      out.push_back({ox + r[i].pt.x, oy + r[i].pt.y});
  }
  return out;
}

// Both bits are cleared before the requested ones are set, so two zeros deselect the page. Only
// highlight decides between a lock and an unlock report.
void PzbSetSelectAll(uint32_t mask, int select, int highlight) {
  ForEach(mask, Match::Any, [&](DataPH* p) {
    uint32_t s = dam_Get_status_of_DataPH(p) & ~(kPzbSelected | kPzbHighlighted);
    s |= (select ? kPzbSelected : 0) | (highlight ? kPzbHighlighted : 0);
    dam_Set_status_of_DataPH(p, s);
    Report(highlight ? kTzmcLock : kTzmcUnlock, p, PzbElementNo(p), 0, 0, false);
  });
}

int32_t PzbGetSelectArea(DDMContext* ctx, plat::Hwnd view, uint32_t mask, int reset, int redraw, MinMaxRect& rect) {
  // The inverted extremes let the first page set all four sides. If no page matches, the rectangle
  // stays inverted, so check the returned count before using it.
  if (reset) rect = MinMaxRect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  void* lines = DDM_Open_PlaneLineTable(ctx);
  int32_t n = 0;
  ForEach(mask, Match::Any, [&](DataPH* p) {
    int32_t a[4];
    dam_Get_area_of_DataPH(p, a);
    const int32_t lineNo = dam_Get_cnt_of_DataPH(p) > 0 ? Records(p)[0].head.lineNo : 0;
    const int32_t w = lines ? TPL_GetLineWidth(lines, lineNo) : 0;
    // Half the outline's line width plus one unit: width 25 gives 13, so an area from 100 to 200
    // becomes 87 to 213.
    const int32_t g = w / 2 + 1;
    rect.minx = std::min(rect.minx, a[0] - g), rect.miny = std::min(rect.miny, a[1] - g);
    rect.maxx = std::max(rect.maxx, a[2] + g), rect.maxy = std::max(rect.maxy, a[3] + g);
    ++n;
  });
  if (redraw && n) FigInvalidateRect(view, rect);
  return n;
}

// Deletion only sets a status bit; the records stay, so del 0 can restore the page and send it
// again in full.
void PzbDeleteSelect(uint32_t mask, int del) {
  ForEach(mask, Match::All, [&](DataPH* p) {
    const uint32_t s = dam_Get_status_of_DataPH(p);
    if (((s & kPlanePageDeleted) != 0) == (del != 0)) return;  // already as asked
    if (del) {
      dam_Set_status_of_DataPH(p, s | kPlanePageDeleted);
      Report(kTzmcDelete, p, PzbElementNo(p), 0, 0, false);
    } else {
      dam_Set_status_of_DataPH(p, s & ~kPlanePageDeleted);
      PzbReportUpdate(p);
    }
  });
}

void PzbMoveSelect(uint32_t mask, int add, int32_t dx, int32_t dy) {
  // Calling again with the same distances and add 0 takes a move back.
  if (!add) dx = -dx, dy = -dy;
  ForEach(mask, Match::All, [&](DataPH* p) {
    Shift(p, dx, dy);
    PzbReportUpdate(p);
  });
}

void PzbCopySelect(uint32_t mask, int16_t level, int32_t dx, int32_t dy, int32_t count) {
  bool stop = false;
  ForEach(mask, Match::All, [&](DataPH* src) {
    if (stop) return;
    const int16_t serial = dam_GetPageNo(src);
    dam_Set_status_of_DataPH(src, dam_Get_status_of_DataPH(src) & ~1u);
    // The copies drop the mask bits, so they do not join the marked group, and carry bit 1, which
    // the source has just lost.
    const uint32_t status = (dam_Get_status_of_DataPH(src) & ~mask) | 1u;
    const int16_t target = level ? level : LevelOf(src);
    for (int32_t i = 1; i <= count && !stop; ++i) {
      // The source is looked up by serial each round because the previous round appended a page;
      // src is not used once the loop starts. A failed append ends the whole run, but copies
      // already registered remain.
      DataPH* p = Duplicate(dam_GetDataInPage(kKindPlanes, serial), target);
      if (!p) {
        stop = true;
        break;
      }
      Fill(p, serial, status, false);
      // Distances count from the source: dx 100 with count 3 puts copies at 100, 200 and 300.
      Shift(p, i * dx, i * dy);
      PzbRegisterNew(p);
    }
  });
}

DataPH* PzbAppendCopy(int16_t serial, uint32_t status) {
  const DataPH* src = dam_GetDataInPage(kKindPlanes, serial);
  if (!src) return nullptr;
  DataPH* p = Duplicate(src, LevelOf(src));
  if (p) Fill(p, serial, status, false);
  return p;
}

// Report builds the payload after its arguments are evaluated, so the new element number is
// already in record 0 by then.
void PzbRegisterNew(DataPH* p) { Report(kTzmcRegister, p, NewElementNo(p), 0, HatchAngle(p), true); }

void PzbClearStatus(uint32_t bits) {
  ForEach(bits, Match::Any, [&](DataPH* p) { dam_Set_status_of_DataPH(p, dam_Get_status_of_DataPH(p) & ~bits); });
}

void PzbClearStatusAndWork(uint32_t bits) {
  for (int16_t serial : Serials()) {
    DataPH* p = dam_GetDataInPage(kKindPlanes, serial);
    if (!p) continue;
    if (p->status & bits) p->status &= ~bits;
    // Done even for pages that had none of the bits.
    if (dam_Get_cnt_of_DataPH(p) > 0) Records(p)[0].head.work = 0;
  }
}

void PzbLetGoGroup(int32_t group, uint32_t bits) {
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0)) {
    PzbRec* r = Records(p);
    const int32_t n = dam_Get_cnt_of_DataPH(p);
    bool in = false;
    // One head of the group is enough to release the page; the work fields of all its heads are
    // then zeroed, whatever group they named.
    for (int32_t i = 0; i < n && !in; ++i) in = PzbIsHead(r[i].head.kind) && r[i].head.work == group;
    if (!in) continue;
    dam_Set_status_of_DataPH(p, dam_Get_status_of_DataPH(p) & ~bits);
    for (int32_t i = 0; i < n; ++i)
      if (PzbIsHead(r[i].head.kind)) r[i].head.work = 0;
    Report(kTzmcUnlock, p, PzbElementNo(p), 0, 0, false);
  }
}

// A page changes level by being replaced: a copy is registered on the new level under a new
// element number, then the source is marked deleted. If the append fails, that source stays as it
// was and no further pages are moved.
void PzbLevelMove(uint32_t mark, int16_t level) {
  bool stop = false;
  ForEach(mark, Match::Any, [&](DataPH* src) {
    const uint32_t s = dam_Get_status_of_DataPH(src);
    if ((s & kPlanePageDeleted) || LevelOf(src) == level) return;
    const int16_t serial = dam_GetPageNo(src);
    const int32_t oldNo = PzbElementNo(src);
    if (stop) return;
    DataPH* p = Duplicate(src, level);
    if (!p) {
      stop = true;
      return;
    }
    Fill(p, serial, s | 1u, true);
    Report(kTzmcRegister, p, NewElementNo(p), 0, 0, true);
    // Looked up again because a page was appended since src was obtained.
    src = dam_GetDataInPage(kKindPlanes, serial);
    dam_Set_status_of_DataPH(src, s | kPlanePageDeleted);
    Report(kTzmcDelete, src, oldNo, 0, 0, false);
  });
}
