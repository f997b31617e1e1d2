// The SMD pin pattern: caught in a box, held while confirmed, and copied
// element by element for every pin the command makes.
//
// NOTES ON THE DESIGN
// (1) The lists name records by page serial and index, so they stay valid
//     while the copies are inserted into the same pages.
// (2) A copied line is built whole before it is inserted, so its report
//     carries the copy's final points.
#include "editor/parts/smd_pin_pattern.h"

#include <cstdio>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/via_kind.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "editor/common/area_entries.h"
#include "editor/common/plane_redraw.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_search.h"
#include "editor/parts/smd_pin_fills.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/func_engine.h"

namespace {

// Held bit in the status of via and line records. Fills carry theirs in the page status instead,
// as kPlanePageHeld, so marking treats them separately.
constexpr uint32_t kHeld = 0x20000000u;

// Looks each caught entry up again at every pass and skips one whose record can no longer be
// found. The callback gets the stored record itself, so a change to it changes the design data.
template <typename Fn>
void EachVia(const SmdPinPattern& p, Fn fn) {
  if (!p.vias) return;
  for (int32_t i = 0; i < p.vias->count; ++i) {
    const FigAt at = PdvFoundAt(p.vias->entries[i]);
    if (at.rec) fn(at.page, *at.rec);
  }
}
template <typename Fn>
void EachLine(const SmdPinPattern& p, Fn fn) {
  if (!p.lines) return;
  for (int32_t i = 0; i < p.lines->count; ++i) {
    const FigAt at = PdlFoundAt(p.lines->entries[i]);
    if (at.rec) fn(at.page, *at.rec);
  }
}

// A serial whose page is gone is passed over, as a lost via or line is.
template <typename Fn>
void EachFill(const SmdPinPattern& p, Fn fn) {
  for (int16_t serial : p.fills)
    if (DataPH* page = dam_GetDataInPage(kKindPlanes, serial)) fn(page);
}


// Puts the heading before a group's first row and blanks before the later ones, which keeps the
// columns in line. The caller sets first back to true for each group; a group without elements
// shows no heading.
void Group(std::string& out, bool& first, const char* head, const char* text) {
  out += first ? head : "　　　　\t";
  out += text;
  first = false;
}

}  // namespace

// Overwrites *p without freeing it, so a pattern still holding lists must go through SmdPinFree
// first. On success the line list may still be null and the fills empty.
bool SmdPinCatch(DDMContext* ctx, FmtXY a, FmtXY b, SmdPinPattern* p) {
  *p = SmdPinPattern{};
  p->vias = PdvCatchToList(ctx, a.x, a.y, b.x, b.y);
  if (!p->vias) return false;
  p->lines = PdlCatchToList(ctx, a.x, a.y, b.x, b.y, 0, 0, 0, 0);
  p->fills = kAreaEntries.PzbGetListInBox(a, b);
  return true;
}

// The pattern owns both lists. Resetting it afterwards makes a second call harmless.
void SmdPinFree(SmdPinPattern* p) {
  if (p->vias) MemFree(nullptr, p->vias, "SmdPinPattern");
  if (p->lines) MemFree(nullptr, p->lines, "SmdPinPattern");
  *p = SmdPinPattern{};
}

void SmdPinMarkPattern(const SmdPinPattern& p, int on) {
  EachVia(p, [&](DataPH* page, QNFigRec& r) {
    r.status = on ? (r.status | kHeld) : (r.status & ~kHeld);
    PdvPaintVia(page, &r, 0);
  });
  EachLine(p, [&](DataPH* page, QNFigRec& r) {
    r.status = on ? (r.status | kHeld) : (r.status & ~kHeld);
    PdlPaintLine(page, &r, static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1)), 0);
  });
  EachFill(p, [&](DataPH* page) {
    const uint32_t s = dam_Get_status_of_DataPH(page);
    dam_Set_status_of_DataPH(page, on ? (s | kPlanePageHeld) : (s & ~kPlanePageHeld));
    PzbRedraw(page, 1, 0);
  });
}

std::string SmdPinConfirmText(const SmdPinPattern& p) {
  std::string out;
  char line[64];
  bool first = true;
  EachVia(p, [&](DataPH*, QNFigRec& r) {
    // Equal table numbers are not summed: two vias of table 5 give two rows, each with a count of
    // 1.
    std::snprintf(line, sizeof line, "No.%3d\t%3d個\n", static_cast<int>(r.tableNo), 1);
    Group(out, first, "ＶＩＡ　\t", line);
  });
  first = true;
  EachLine(p, [&](DataPH*, QNFigRec& r) {
    std::snprintf(line, sizeof line, "No.%3d\t%3d本\n", static_cast<int>(r.tableNo), 1);
    Group(out, first, "ライン　\t", line);
  });
  first = true;
  EachFill(p, [&](DataPH*) {
    std::snprintf(line, sizeof line, "      \t%3d個\n", 1);
    Group(out, first, "塗り込み\t", line);
  });
  return out;
}

int SmdPinConfirm(plat::Hwnd view, const SmdPinPattern& p) {
  return VIEW_MessageBox(view, SmdPinConfirmText(p), "確認", plat::MB_OKCANCEL) == plat::IDOK ? 1 : 0;
}

FmtXY SmdPinReference(const SmdPinPattern& p) {
  FmtXY r{};
  bool found = false;
  EachVia(p, [&](DataPH*, QNFigRec& v) {
    // EachVia cannot stop early, so the flag keeps later vias from replacing the first. If no via
    // is found the result stays (0, 0).
    if (!found) r = {v.p.pos.x, v.p.pos.y};
    found = true;
  });
  return r;
}

MinMaxRect SmdPinPatternBox(DDMContext* ctx, const SmdPinPattern& p) {
  // Starts inside out so that the first element merged sets all four sides; a pattern with nothing
  // to visit returns it in that state.
  MinMaxRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  EachVia(p, [&](DataPH*, QNFigRec& v) {
    const FmtXY s = PDV_GetViaMaxSize(ctx, v.tableNo);
    AreaMinMaxPointMarge(&box, v.p.pos.x - s.x / 2, v.p.pos.y - s.y / 2, v.p.pos.x + s.x / 2, v.p.pos.y + s.y / 2);
  });
  EachLine(p, [&](DataPH*, QNFigRec& l) {
    FmtXY lo{}, hi{};
    // An arc can bulge beyond its two end points, so its extent needs its own calculation.
    if (FigIsArc(l))
      PDL_Arc_MinMaxPointGet(&l, &lo, &hi);
    else
      PDL_Lin_MinMaxPointGet(&l, &lo, &hi);
    AreaMinMaxPointMarge(&box, lo.x, lo.y, hi.x, hi.y);
  });
  EachFill(p, [&](DataPH* page) {
    int32_t a[4];
    dam_Get_area_of_DataPH(page, a);
    AreaMinMaxPointMarge(&box, a[0], a[1], a[2], a[3]);
  });
  return box;
}

// The centre is given in moved coordinates, so the order matters. Point (10, 0) with d (5, 0),
// centre (10, 0) and 180 degrees moves to (15, 0) and turns to (5, 0); turning first would end at
// (15, 0).
FmtXY SmdPinPlace(FmtXY point, FmtXY d, FmtXY centre, int32_t degrees) {
  const FmtXY moved{point.x + d.x, point.y + d.y};
  const FmtXY r = RotationAtGenten2(moved.x - centre.x, moved.y - centre.y, degrees);
  return {r.x + centre.x, r.y + centre.y};
}

int SmdPinCopyLine(const QNFigRec& line, int16_t level, FmtXY d, FmtXY centre, int32_t degrees, int16_t pinNo) {
  QNFigRec copy = line;
  // The pattern may still be held while it is copied, so the copy drops that bit. Element number
  // and taper page are zeroed so that the copy does not share the source's.
  copy.status = (copy.status & ~kHeld) | kFigPinPad;
  copy.elementNo = 0;
  copy.taperPage = 0;
  const FmtXY a = SmdPinPlace({line.u.ends.x1, line.u.ends.y1}, d, centre, degrees);
  const FmtXY b = SmdPinPlace({line.u.ends.x2, line.u.ends.y2}, d, centre, degrees);
  // An arc's centre must turn along with its ends, so its fields are set here directly; a straight
  // line gets its ends, nets and pin number through PDL_UpdateQNLine.
  if (FigIsArc(line)) {
    const FmtXY c = SmdPinPlace({line.p.centre.x, line.p.centre.y}, d, centre, degrees);
    copy.p.centre.x = c.x, copy.p.centre.y = c.y;
    copy.u.ends = {a.x, a.y, b.x, b.y};
    copy.phNet = copy.lgNet = -1;
    copy.pinNo = pinNo;
  } else {
    PDL_UpdateQNLine(&copy, line.tableNo, -1, -1, pinNo, a.x, a.y, b.x, b.y);
  }
  DataPH* page = nullptr;
  // The source line may lie in a page that this insertion moves, so it must not be read from here
  // on. Painting uses the stored record and its page, not the local copy.
  QNFigRec* stored = PDL_InsertNewData(level, &copy, &page);
  if (!stored) return 0;
  PdlPaintLine(page, stored, level, 0);
  return 1;
}
