/*
 * Stores turned or mapped copies of vias, lines, arcs, texts, planes and parts, and handles the
 * two marks that tell a pass's sources from its results. RotCopyAll releases the sources and gives
 * CopyMarkedAll one operation per enabled kind; each operation makes its copies straight from a
 * saved source. Vias, lines and planes go through a point map that may also be a mirror, while
 * texts and parts carry an angle of their own and are turned directly. CopyStatus puts the
 * new-copy mark on the results, and CopyRecordTakeBack finds them by it, so copies left by a
 * failed pass can still be removed.
 */
#include "editor/artwork/rot_copy_engine.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/via_kind.h"
#include "core/concurrent/member_client.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_pages.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch_inverse.h"
#include "core/editops/fig_taper_upkeep.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_select.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/parts/text_marked.h"
#include "editor/parts/text_pick.h"
#include "editor/planes/plane_marked.h"

namespace {

// The angle of copy k, afresh from the source each time: rounding errors of
// one copy never carry into the next.
double CopyDegrees(int32_t step, int32_t k) { return static_cast<double>(step) * k / 1000.0; }

bool Inside(FmtXY p) { return WorkAreaCheckXY(p.x, p.y) != 0; }

// A copy starts as its source without the marks and the in-use and held bits.
}  // namespace

uint32_t CopyStatus(uint32_t status) {
  // Dropping the selection mark keeps a copy from being taken as a source by CopyMarkedAll; the
  // new-copy mark is what the take back deletes by.
  return (status & ~(kCopySelMark | kCopyNewMark | kMarkSelected | kMarkHighlighted)) | kCopyNewMark;
}

namespace {

// The map of copy k: a turn about (cx, cy) by step * k / 1000 degrees.
CopyPointMap Turn(int32_t cx, int32_t cy, int32_t step, int32_t k) {
  const double deg = CopyDegrees(step, k);
  return [=](FmtXY p) { return RotCopyPoint(p.x, p.y, cx, cy, deg); };
}

}  // namespace

FmtXY RotCopyPoint(int32_t x, int32_t y, int32_t cx, int32_t cy, double degrees) {
  // The turn itself is about the origin, so the centre is subtracted before and added after.
  // Example: (30, 10) about (10, 10) by 90 degrees has the offset (20, 0), which turns to (0, 20)
  // and gives (10, 30).
  const FmtXY r = RotationAtGenten(x - cx, y - cy, degrees);
  return {r.x + cx, r.y + cy};
}

int CopyViaMapped(DDMContext* ctx, const QNFigRec& via, const CopyPointMap& map) {
  const QNFigRec src = via;  // the caller's slot may move with the insert
  const FmtXY size = PDV_GetViaMaxSize(ctx, src.tableNo);
  // With a size of 100 by 60 and the centre mapped to (500, 500), the corners tested are (450,
  // 470) and (550, 530).
  const int32_t hx = size.x / 2, hy = size.y / 2;
  QNFigRec c = src;
  const FmtXY p = map({src.p.pos.x, src.p.pos.y});
  // The pad must stay inside too, not only its centre.
  if (!Inside(p) || !Inside({p.x - hx, p.y - hy}) || !Inside({p.x + hx, p.y + hy})) return 0;
  c.p.pos.x = p.x, c.p.pos.y = p.y;
  c.status = CopyStatus(src.status);
  return FigViaKind::Insert(0, c) ? 1 : 0;
}

// Answers the stored record, or null with nothing stored, so that RotCopyLine can hang tapers on
// the copy. The length is carried over unchanged, which holds only for maps that keep distances,
// such as a turn or a mirror.
QNFigRec* CopyLineMapped(int16_t level, const QNFigRec& line, const CopyPointMap& map, bool reversed) {
  const QNFigRec src = line;
  QNFigRec c = src;
  FmtXY a = map({src.u.ends.x1, src.u.ends.y1});
  FmtXY b = map({src.u.ends.x2, src.u.ends.y2});
  // A mirror turns an arc's sense: its ends change places to keep the kind.
  if (reversed && src.kind != kFigKindLine) std::swap(a, b);
  c.u.ends.x1 = a.x, c.u.ends.y1 = a.y, c.u.ends.x2 = b.x, c.u.ends.y2 = b.y;
  if (src.kind == kFigKindLine) {
    if (!Inside(a) || !Inside(b)) return nullptr;
    // The differences change with the direction of the line, so they are taken again from the
    // mapped ends and match them exactly after rounding.
    c.p.d.dx = b.x - a.x, c.p.d.dy = b.y - a.y;
  } else {
    // The centre is not tested against the work area: a flat arc may have it far outside while the
    // curve itself lies within.
    const FmtXY m = map({src.p.centre.x, src.p.centre.y});
    c.p.centre.x = m.x, c.p.centre.y = m.y;
    // The box runs counter-clockwise from its first point.
    const bool ccw = src.kind == kFigKindArcCcw;
    // A clockwise arc from a to b covers the same curve as a counter-clockwise one from b to a,
    // hence the exchange for the box alone; the ends stored in c stay as they are.
    const FmtXY from = ccw ? a : b, to = ccw ? b : a;
    FmtXY lo{}, hi{};
    // Testing the ends would not be enough, since an arc can bulge past them: counter-clockwise
    // from (100, 0) to (-100, 0) about (0, 0) it reaches y = 100, though both ends have y = 0.
    Arc_MinMaxPointGet(from.x, from.y, to.x, to.y, m.x, m.y, src.length, &lo, &hi);
    if (!Inside(lo) || !Inside(hi)) return nullptr;
  }
  c.status = CopyStatus(src.status);
  return FigLineKind::Insert(level, c);
}

int RotCopyVia(DDMContext* ctx, const QNFigRec& via, int32_t cx, int32_t cy, int32_t step, int32_t count) {
  const QNFigRec src = via;
  // With step 90000 and count 3 the copies stand at 90, 180 and 270 degrees; k = 0 would be the
  // source itself.
  for (int32_t k = 1; k <= count; ++k)
    if (!CopyViaMapped(ctx, src, Turn(cx, cy, step, k))) return 0;
  return 1;
}

int RotCopyLine(DDMContext* ctx, int16_t level, const QNFigRec& line, int32_t cx, int32_t cy, int32_t step,
                int32_t count, int tapers) {
  const QNFigRec src = line;
  for (int32_t k = 1; k <= count; ++k) {
    // A turn keeps the sense of an arc, so the ends are not exchanged.
    QNFigRec* stored = CopyLineMapped(level, src, Turn(cx, cy, step, k), false);
    if (!stored) return 0;
    // The stored record is used at once, before the next insert could move it. The tapers get the
    // same centre, step and k as the line, so they land on the same angle.
    if (tapers) DDM_Edit_CripFigTaperRotCopy(ctx, EditSink_Members(), &src, stored, cx, cy, step, k, level);
  }
  return 1;
}

int RotCopyText(int16_t level, const TextRec& text, int32_t cx, int32_t cy, int32_t step, int32_t count) {
  const TextRec src = text;
  // The shift right brings the sign down with the angle, which is in thousandths of a degree like
  // step.
  const int32_t angle = static_cast<int32_t>(src.flags) >> 8;  // signed, upper 24 bits
  for (int32_t k = 1; k <= count; ++k) {
    const double deg = CopyDegrees(step, k);
    TextRec c = src;
    const FmtXY o = RotCopyPoint(src.x, src.y, cx, cy, deg);
    if (!Inside(o)) return 0;
    c.x = o.x, c.y = o.y;
    // The corners are stored points of the text and must turn with its origin. Nothing is inserted
    // until all four have passed, so a refused copy leaves no trace of itself.
    for (int i = 0; i < 4; ++i) {
      const FmtXY p = RotCopyPoint(src.corner[i].x, src.corner[i].y, cx, cy, deg);
      if (!Inside(p)) return 0;
      c.corner[i].x = p.x, c.corner[i].y = p.y;
    }
    // A signed remainder: a negative angle stays negative.
    const int32_t turned = static_cast<int32_t>((int64_t{angle} + int64_t{step} * k) % 360000);
    // The low byte holds other flags and is kept from the source. Example: angle 350000 with step
    // 20000 and k = 2 gives 390000, stored as 30000; -30000 with step 10000 and k = 1 gives
    // -20000. Going through uint32_t avoids shifting a negative value.
    c.flags = (static_cast<uint32_t>(turned) << 8) | (src.flags & 0xFFu);
    c.status = CopyStatus(src.status);
    if (!TextMarkKind::Insert(level, c)) return 0;
  }
  return 1;
}

// Everything is mapped and tested in a local copy first; the new page is appended only when the
// whole plane fits, so a refusal leaves no half-filled page.
int CopyPlaneMapped(int16_t serial, const CopyPointMap& map, bool reversed) {
  const DataPH* src = dam_GetDataInPage(kKindPlanes, serial);
  if (!src) return 0;
  const int32_t n = dam_Get_cnt_of_DataPH(src);
  const auto* srcRecs = static_cast<const PzbRec*>(DAM_GetPageData(const_cast<DataPH*>(src)));
  // The records are held apart from the page store, so that they outlive any move of the source
  // page when the new one is appended.
  std::vector<PzbRec> out(srcRecs, srcRecs + n);
  int32_t area[4];
  dam_Get_area_of_DataPH(src, area);
  const uint32_t status = CopyStatus(dam_Get_status_of_DataPH(src)) & ~(kPzbSelected | kPzbHighlighted);
  // All four corners are needed. A square from (0, 0) to (100, 100) turned by 45 degrees about (0,
  // 0) has two opposite corners at x = 0, which alone would give a box without width; the other
  // two give x from -71 to 71.
  const FmtXY corners[4] = {map({area[0], area[1]}), map({area[2], area[1]}), map({area[2], area[3]}),
                            map({area[0], area[3]})};
  // The box starts inside out, so the first corner sets all four sides.
  MinMaxRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const FmtXY& p : corners)
    box.minx = std::min(box.minx, p.x), box.miny = std::min(box.miny, p.y), box.maxx = std::max(box.maxx, p.x),
    box.maxy = std::max(box.maxy, p.y);
  // This tests the box around the turned area, which can be larger than the turned outline.
  if (!Inside({box.minx, box.miny}) || !Inside({box.maxx, box.maxy})) return 0;
  // Origins of the head last met, before (ox, oy) and after (nx, ny) the map. Points are stored
  // relative to their head, so a head must come before its points.
  int32_t ox = 0, oy = 0, nx = 0, ny = 0;
  for (PzbRec& r : out) {
    if (PzbIsHead(r.head.kind)) {
      ox = r.head.ox, oy = r.head.oy;
      const FmtXY o = map({ox, oy});
      if (!Inside(o)) return 0;
      // The old origin has been saved in ox and oy by now; the points that follow still need it to
      // find their source position.
      nx = r.head.ox = o.x, ny = r.head.oy = o.y;
      continue;
    }
    // Each point is made absolute, mapped, then made relative to the new origin. Example: head
    // (1000, 1000) with point offset (50, 0), turned by 90 degrees about (0, 2000), gives head
    // (1000, 3000), point (1000, 3050) and offset (0, 50).
    const FmtXY p = map({ox + r.pt.x, oy + r.pt.y});
    // A turned arc centre may lie outside; only the outline's points must
    // not. A mirror keeps every point, centres too, inside.
    if ((reversed || !PzbIsCentre(r.pt.kind)) && !Inside(p)) return 0;
    r.pt.x = p.x - nx, r.pt.y = p.y - ny;
    // A mirrored arc runs the other way round.
    if (reversed && PzbIsCentre(r.pt.kind)) r.pt.kind = r.pt.kind == kPzbArcCw ? kPzbArcCcw : kPzbArcCw;
  }
  DataPH* page = PzbAppendCopy(serial, status);
  if (!page) return 0;
  dam_Set_area_of_DataPH(page, box.minx, box.miny, box.maxx, box.maxy, nullptr);
  std::copy(out.begin(), out.end(), static_cast<PzbRec*>(DAM_GetPageData(page)));
  // Registered last, when the area and the records are in place.
  PzbRegisterNew(page);
  return 1;
}

int RotCopyPlane(int16_t serial, int32_t cx, int32_t cy, int32_t step, int32_t count) {
  for (int32_t k = 1; k <= count; ++k)
    if (!CopyPlaneMapped(serial, Turn(cx, cy, step, k), false)) return 0;
  return 1;
}

// Copies the part record, gives it a new element number, then copies and turns its pins. The body
// corners and the origin decide whether a copy fits; the pad area is turned along with them
// without a test of its own.
int RotCopyPart(DDMContext* ctx, int16_t serial, int32_t cx, int32_t cy, int32_t step, int32_t count) {
  DataPH* srcPage = dam_GetDataInPage(kKindSymbol, serial);
  if (!srcPage) return 0;
  // Held by value, since allocating a page for a copy may move the source page.
  const SymbolRec src = *PdpSymRecord(srcPage);
  const int32_t angle = static_cast<int32_t>(src.placement) >> 8;
  for (int32_t k = 1; k <= count; ++k) {
    const double deg = CopyDegrees(step, k);
    SymbolRec c = src;
    for (int i = 0; i < 4; ++i) {
      // Corners are stored as x, y pairs: corner i has its x at 2 * i and its y at 2 * i + 1.
      const FmtXY b = RotCopyPoint(src.body[2 * i], src.body[2 * i + 1], cx, cy, deg);
      const FmtXY a = RotCopyPoint(src.padArea[2 * i], src.padArea[2 * i + 1], cx, cy, deg);
      if (!Inside(b)) return 0;
      c.body[2 * i] = b.x, c.body[2 * i + 1] = b.y, c.padArea[2 * i] = a.x, c.padArea[2 * i + 1] = a.y;
    }
    const FmtXY o = RotCopyPoint(src.x, src.y, cx, cy, deg);
    if (!Inside(o)) return 0;
    c.x = o.x, c.y = o.y;
    // The turn is reduced before the angle is added. Example: angle 270000 with step 90000 and k =
    // 2 gives 270000 + 180000 = 450000, stored as 90000.
    const int32_t turned = static_cast<int32_t>((angle + int64_t{step} * k % 360000) % 360000);
    c.placement = (static_cast<uint32_t>(turned) << 8) | (src.placement & 0xFFu);
    std::fill(std::begin(c.assignName), std::end(c.assignName), '\0');
    c.head = CopyStatus(src.head) & ~(kPdpInUse | kPdpHeld);
    DataPH* copy = PDP_AllocNewDataArea_Sym();
    if (!copy) return 0;
    // The source page is looked up again by its serial, because the pointer from before the
    // allocation may no longer hold.
    srcPage = dam_GetDataInPage(kKindSymbol, serial);
    dam_Set_cnt_of_DataPH(copy, dam_Get_cnt_of_DataPH(srcPage));
    // The number must be in c before c is written to the page; otherwise the copy would carry the
    // number of its source.
    TZMC_ReqElementNo(TZMC_GetClient(), &c.elementNo, 1);
    *PdpSymRecord(copy) = c;
    // The pins are copied in place, then each turned about the same centre.
    PDP_CripSymPinDataCopy(srcPage, copy, 0, 0);
    if (DataPH* pins = PDP_GetCripSymUsePinData(copy)) {
      auto* pin = static_cast<SymPinRec*>(DAM_GetPageData(pins));
      for (int32_t i = 0; i < dam_Get_cnt_of_DataPH(pins); ++i) {
        // The pins were just copied from the source and so stand at its positions; one turn by the
        // full angle of copy k is right here.
        const FmtXY p = RotCopyPoint(pin[i].p.pos.x, pin[i].p.pos.y, cx, cy, deg);
        pin[i].p.pos.x = p.x, pin[i].p.pos.y = p.y;
      }
    }
    // The serial is noted before the emulation, after which the page is looked up afresh; a page
    // no longer found is not registered.
    const int16_t copySerial = dam_GetPageNo(copy);
    DDM_OneSymAndShpEmulationQN(ctx, copy);
    if ((copy = dam_GetDataInPage(kKindSymbol, copySerial)))
      TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kPageCodeSymbol, 0, 0, PdpSymRecord(copy)->elementNo, 0, 0, 0,
                      static_cast<int32_t>(kDataPHBytes + sizeof(SymbolRec)), copy);
  }
  return 1;
}

// Stops at the first operation that answers 0; later elements and later kinds are then left alone.
// Marked elements that are deleted are passed over.
int CopyMarkedAll(const CopyKindOps& ops) {
  bool ok = true;
  // The walks take the pages and counts they start with, so copies stored
  // during a walk are never reached by it.
  auto source = [](uint32_t status, uint32_t deleted) { return (status & kCopySelMark) && !(status & deleted); };
  if (ops.via)
    by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
      if (!source(r.status, kFigDeleted)) return true;
      // The assignment is also the walk's answer, so a failed copy ends the walk. The record goes
      // in by value, as the insert may move the one in the page.
      return ok = ops.via(QNFigRec(r)) != 0;
    });
  if (ok && ops.line)
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
      if (!source(r.status, kFigDeleted)) return true;
      return ok = ops.line(level, QNFigRec(r)) != 0;
    });
  if (ok && ops.text)
    by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t level, TextRec& t) {
      if (!source(t.status, kTextDeleted)) return true;
      return ok = ops.text(level, TextRec(t)) != 0;
    });
  if (ok && ops.plane) {
    // Serials are gathered before the first copy, because the operation appends pages to the very
    // list being walked; pointers kept across that could go stale.
    std::vector<int16_t> planes;
    for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
      if (source(dam_Get_status_of_DataPH(p), kPlanePageDeleted)) planes.push_back(dam_GetPageNo(p));
    for (int16_t serial : planes)
      if (!(ok = ops.plane(serial) != 0)) break;
  }
  if (ok && ops.part) {
    std::vector<int16_t> parts;
    for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
      if (source(PdpSymRecord(p)->head, kPdpDeleted)) parts.push_back(dam_GetPageNo(p));
    for (int16_t serial : parts)
      if (!(ok = ops.part(serial) != 0)) break;
  }
  return ok ? 0 : -1;
}

int RotCopyAll(DDMContext* ctx, plat::Hwnd view, int viaOn, int lineOn, int textOn, int planeOn, int partOn,
               int32_t cx, int32_t cy, int32_t step, int32_t count) {
  CopyMarkSetAll(ctx, view, 1);
  CopyKindOps ops;
  if (viaOn) ops.via = [&](const QNFigRec& r) { return RotCopyVia(ctx, r, cx, cy, step, count); };
  // Tapers are switched on here, so a pass copies the lines together with their tapers.
  if (lineOn)
    ops.line = [&](int16_t level, const QNFigRec& r) { return RotCopyLine(ctx, level, r, cx, cy, step, count, 1); };
  if (textOn) ops.text = [&](int16_t level, const TextRec& t) { return RotCopyText(level, t, cx, cy, step, count); };
  if (planeOn) ops.plane = [&](int16_t serial) { return RotCopyPlane(serial, cx, cy, step, count); };
  if (partOn) ops.part = [&](int16_t serial) { return RotCopyPart(ctx, serial, cx, cy, step, count); };
  // On failure the copies made so far keep their new-copy mark and are not released by mode 3;
  // that is left to the caller's take back.
  if (CopyMarkedAll(ops) != 0) return -1;
  CopyMarkSetAll(ctx, view, 3);
  return 0;
}

void CopyMarkSetAll(DDMContext* ctx, plat::Hwnd view, int mode) {
  struct Row {
    uint32_t mark;
    int inUse, held;
  };
  // Indexed by mode - 1: mode 2 is the row with the selection mark, in use 0 and held 1. The range
  // check before the lookup keeps other modes from reading past the table.
  static constexpr Row kRows[] = {{kCopySelMark, 0, 0}, {kCopySelMark, 0, 1}, {kCopyNewMark, 0, 0}, {kCopyNewMark, 1, 0}};
  if (mode < 1 || mode > 4) return;
  const Row& r = kRows[mode - 1];
  // For each kind the bits are set before the painting, so that the elements are drawn in their
  // new state.
  PdvSetSelectByFlag(r.mark, r.inUse, r.held);
  PdvPaintByFlag(r.mark, 1);
  PdlSetSelectByFlag(ctx, r.mark, r.inUse, r.held, 1);
  PdlPaintByFlag(ctx, view, r.mark, 1, 1);
  PdtSetEditFlagsMarked(r.mark, r.inUse, r.held);
  PdtDrawMarked(r.mark, 1);
  MinMaxRect rect{};
  PzbSetSelectAll(r.mark, r.inUse, r.held);
  PzbGetSelectArea(ctx, view, r.mark, 1, 1, rect);
  PdpSymSetEditFlagsMarked(r.mark, r.inUse, r.held);
  PdpSymMarkedRect(view, r.mark, 1, 1, rect);
}

// Clears marks without touching the in-use and held bits. Once a mark is gone CopyMarkSetAll can
// no longer find the elements by it, so any release has to come first.
void CopyMarkClearAll(int type) {
  if (type == 1) {
    PdvClearWork(kCopySelMark);
    PdlClearStatusAndWork(kCopySelMark);
    PdtClearFlagsAndLink(kCopySelMark);
    PzbClearStatusAndWork(kCopySelMark);
    PdpSymClearFlagsAll(kCopySelMark);
  } else if (type == 2) {
    PdvClearStatus(kCopyNewMark);
    PdlClearStatus(kCopyNewMark);
    PdtClearFlagsAll(kCopyNewMark);
    PzbClearStatus(kCopyNewMark);
    PdpSymClearFlagsAll(kCopyNewMark);
  }
}

void CopyRecordTakeBack(EditBatch& batch, plat::Hwnd view) {
  // The function recorded here runs later, so view is captured by value. It picks elements by the
  // mark they hold at that time: a new-copy mark left from an earlier pass would have those copies
  // deleted too, so it must be cleared before the next pass.
  batch.Kind<EditInverseKind>().Record([view](DDMContext* ctx) {
    CopyMarkSetAll(ctx, view, 4);
    PdvDeleteByFlag(kCopyNewMark, 1);
    PdlDeleteByFlag(ctx, kCopyNewMark, 1, 1);
    PdlClearWorkByFlag(kCopyNewMark, 0);
    PdtDeleteMarkedSel(kCopyNewMark, 1);
    PzbDeleteSelect(kCopyNewMark, 1);
    PdpSymDeleteMarked(ctx, kCopyNewMark, 1);
  });
}

namespace {

SelKindFilter Kinds(int viaOn, int lineOn, int textOn, int planeOn, int partOn) {
  // Starts all zero, so a kind not set below stays switched off.
  SelKindFilter f{};
  f.kinds[kSelVia] = viaOn, f.kinds[kSelLine] = lineOn, f.kinds[kSelText] = textOn;
  f.kinds[kSelPlane] = planeOn, f.kinds[kSelPart] = partOn;
  return f;
}

}  // namespace

int CopyPolySelect(DDMContext* ctx, RubberList** list, int reset, int viaOn, int lineOn, int textOn, int planeOn,
                   int partOn, SelKindCounts& counts) {
  return SelPolygonMark(ctx, nullptr, list, reset, Kinds(viaOn, lineOn, textOn, planeOn, partOn), counts);
}

int CopyPolySelectAny(DDMContext* ctx, RubberList** list, int reset, int viaOn, int lineOn, int textOn,
                      int planeOn, int partOn, SelKindCounts& counts) {
  return SelPolygonMarkAll(ctx, nullptr, list, reset, Kinds(viaOn, lineOn, textOn, planeOn, partOn), counts);
}

// The caller must go on with the returned pointer, since growing may move the list, but must keep
// its old one when the answer is null.
RubberList* CopyPolyPointAppend(RubberList* list, int32_t x, int32_t y) {
  const RubberStep line{RUBBER_LINE, 0, 0, x, y, 0};
  if (!list) {
    auto* fresh = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(1), "CopyPolyPointAppend"));
    if (!fresh) return nullptr;
    fresh->colour = RUBBER_COLOUR_WHITE;
    fresh->stepCount = 1;
    // The first point is a move, which gives the following line-to its start.
    const RubberStep move{RUBBER_MOVE, 0, 0, x, y, 0};
    std::memcpy(RubberListSteps(fresh), &move, sizeof move);
    return fresh;
  }
  const int32_t n = list->stepCount;
  RubberStep last{};
  // Read only when there is a step; with an empty list the index n - 1 would lie before the first
  // one.
  if (n > 0) std::memcpy(&last, RubberListSteps(list) + (n - 1), sizeof last);
  if (n > 0 && last.kind == RUBBER_REL_LINE) {
    // The cursor step is overwritten in place, so the count stays and no memory is needed: move,
    // line, cursor becomes move, line, line with count 3. The next point finds no cursor step and
    // grows the list to 4.
    std::memcpy(RubberListSteps(list) + (n - 1), &line, sizeof line);
    return list;
  }
  auto* grown = static_cast<RubberList*>(MemReAlloc(nullptr, list, RubberListBytes(n + 1), "CopyPolyPointAppend"));
  if (!grown) return nullptr;
  std::memcpy(RubberListSteps(grown) + n, &line, sizeof line);
  // The count is raised after the new step is written at index n, the old count.
  grown->stepCount = n + 1;
  return grown;
}

void CopySelReset(DDMContext* ctx, plat::Hwnd view, SelKindCounts& counts) {
  // The release finds its elements by the selection mark, so it must run before the mark is
  // cleared; the other way round they would stay held.
  CopyMarkSetAll(ctx, view, 1);
  CopyMarkClearAll(1);
  counts = SelKindCounts{};
}
