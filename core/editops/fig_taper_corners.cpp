/*
 * Carries figure tapers along when a corner of their line is moved, added, deleted or chamfered,
 * or when a make-up path replaces the line. A taper has its pad and b point at one end of the line
 * and its a point at the other, so an edit shifts pad and b with the end they sit on and re-aims a
 * at the opposite one. The separate checks try this on copies and change nothing; corner move and
 * corner add do not test validity themselves, so their checks must come first. Tapers stored on
 * another line get a new element number through StoreNew.
 */
#include "core/editops/fig_taper_corners.h"

#include <utility>

#include "core/base/heap/heap.h"
#include "core/concurrent/edit_sink.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper_edit.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/fig_taper_valid.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "core/editops/fig_taper_inuse.h"
#include "core/editops/sig_place_buffer.h"
#include "core/nets/sig_disp_tmp.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"
#include "core/tables/work_list.h"

namespace {

// Display bits, cleared when a taper is changed or re-stored so that the old selection or
// highlight is not carried over.
constexpr uint32_t kShownBits = kFigTaperSelected | kFigTaperHighlighted;
constexpr uint32_t kEnds = kFigTaperAtFirst | kFigTaperAtSecond;

FmtXY First(const QNFigRec& r) { return {r.u.ends.x1, r.u.ends.y1}; }
FmtXY Second(const QNFigRec& r) { return {r.u.ends.x2, r.u.ends.y2}; }
bool Same(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }

// The row gives an aperture number and the aperture its outer x width, of which half is taken; 0
// when there is no such aperture.
int32_t HalfWidthOfRow(DDMContext* ctx, int32_t lineNo) {
  const TszTblRec* ap = TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), TLL_Get_AptNo(DDM_Open_LineLineTable(ctx), lineNo));
  return ap ? TSZ_Get_OutWidthXY(ap).x / 2 : 0;
}

void SetA(FigTaperRec& t, FmtXY a) { t.ax = a.x, t.ay = a.y; }
void SetB(FigTaperRec& t, FmtXY b) { t.bx = b.x, t.by = b.y; }
void MovePad(FigTaperRec& t, int32_t dx, int32_t dy) { t.padX += dx, t.padY += dy; }

void ReportDelete(EditSink& sink, const FigTaperRec& t, const QNFigRec& line, uint32_t mask) {
  EditNote n = FigTaperNote(t, 0, line.elementNo);
  // The mask tells which end lost its taper. The chamfer passes both end bits and sends one note
  // for whatever it took.
  n.v3 = int32_t(mask);
  sink.Deleted(n);
}

// The taper as the members are told it was registered on the line.
EditNote RegisterNote(const FigTaperRec& t, const QNFigRec& line) {
  EditNote n = FigTaperNote(t, t.level, 0);
  n.elementNo = line.elementNo;
  return n;
}

// Gives the taper a new element number and stores it on the line; told.
FigTaperRec* StoreNew(DDMContext* ctx, EditSink& sink, QNFigRec& line, FigTaperRec t) {
  // The parameter t is a copy, so the caller's record keeps its old number. When the store fails,
  // null comes back and nothing is told.
  TZMC_ReqElementNo(TZMC_GetClient(), &t.elementNo, 1);
  FigTaperRec* stored = DDM_RegistorFigTaper(ctx, &t, t.level, &line.taperPage);
  if (stored) sink.Added(RegisterNote(*stored, line));
  return stored;
}

// Takes the taper at the end off the line into *out and tells it.
bool TakeEnd(DDMContext* ctx, EditSink& sink, QNFigRec& line, uint32_t end, FigTaperRec* out) {
  FigTaperRec buf[kFigTaperSlots];
  // Any result but 1 counts as nothing taken: no note is sent and *out stays as it was.
  if (DDM_FigTaper_1TaperDel(ctx, &line, end, buf) != 1) return false;
  ReportDelete(sink, buf[0], line, end);
  if (out) *out = buf[0];
  return true;
}

// The corner-move change of one taper of the line.
void CornerMove(FigTaperRec& t, const QNFigRec& line, uint32_t end, int firstEnd, FmtXY to) {
  const uint32_t moving = firstEnd ? kFigTaperAtFirst : kFigTaperAtSecond;
  // Read from the line, which must still have its old ends. When the first end of a line (0,0) to
  // (100,0) goes to (10,5), a first-end taper with its pad at (2,0) gets b (10,5) and pad (12,5),
  // while a second-end taper only gets a (10,5).
  const FmtXY from = firstEnd ? First(line) : Second(line);
  if (end == moving) {
    SetB(t, to);
    MovePad(t, to.x - from.x, to.y - from.y);
  } else {
    SetA(t, to);
  }
}

// Runs fn(end, taper) for the first-point then the second-point taper.
template <typename Fn>
bool EachEnd(DDMContext* ctx, const QNFigRec* line, Fn fn) {
  // An end without a taper is skipped, so a line with none gives true, and a check built on this
  // then passes.
  for (uint32_t end : {kFigTaperAtFirst, kFigTaperAtSecond})
    if (FigTaperRec* t = DDM_FigTaper_GetTaperData(ctx, line, end))
      if (!fn(end, t)) return false;
  return true;
}

}  // namespace

int DDM_PDL_CMoveTaperCheck(DDMContext* ctx, const QNFigRec* line, int firstEnd, FmtXY to) {
  if (!line) return 1;
  return EachEnd(ctx, line, [&](uint32_t end, FigTaperRec* t) {
           FigTaperRec copy = *t;
           CornerMove(copy, *line, end, firstEnd, to);
           return DDM_FigTaperValidCheck(ctx, &copy) == 1;
         })
             ? 1
             : 0;
}

int DDM_PDL_CMoveTaper(DDMContext* ctx, EditSink& sink, QNFigRec* line, int firstEnd, FmtXY to) {
  if (!line) return 1;
  EachEnd(ctx, line, [&](uint32_t end, FigTaperRec* t) {
    // The taper is shown once with its old geometry while selected, and once after the change with
    // the display bits cleared, so the first call must come before CornerMove.
    t->status |= kFigTaperSelected;
    FigTaperShown(ctx, sink, t, 0);
    t->status &= ~kShownBits;
    CornerMove(*t, *line, end, firstEnd, to);
    sink.Changed(FigTaperNote(*t, 0, 0));
    FigTaperShown(ctx, sink, t, 0);
    return true;
  });
  return 1;
}

int DDM_LinCAdd_TaperCheck(DDMContext* ctx, const QNFigRec* line, FmtXY corner) {
  if (!line) return 1;
  return EachEnd(ctx, line, [&](uint32_t, FigTaperRec* t) {
           FigTaperRec copy = *t;
           // Changing a alone serves both halves: each keeps one old end with its pad, and each
           // has the corner as its other end.
           SetA(copy, corner);
           return DDM_FigTaperValidCheck(ctx, &copy) == 1;
         })
             ? 1
             : 0;
}

int DDM_LinCAdd_Taper(DDMContext* ctx, EditSink& sink, QNFigRec* old, QNFigRec* half1, QNFigRec* half2,
                      FmtXY corner) {
  if (!old || !half1 || !half2) return 1;
  // Emptied first, so that StoreNew does not register the new tapers under a page link the halves
  // came in with.
  half1->taperPage = half2->taperPage = DAMPageNo{};
  const std::pair<uint32_t, QNFigRec*> halves[2] = {{kFigTaperAtFirst, half1}, {kFigTaperAtSecond, half2}};
  for (const auto& [end, half] : halves) {
    const FigTaperRec* t = DDM_FigTaper_GetTaperData(ctx, old, end);
    if (!t) continue;
    FigTaperRec copy = *t;
    copy.status &= ~kShownBits;
    SetA(copy, corner);
    FigTaperRec* stored = StoreNew(ctx, sink, *half, copy);
    TakeEnd(ctx, sink, *old, end, nullptr);
    if (stored) FigTaperShown(ctx, sink, stored, 0);
  }
  return 1;
}

namespace {

// One old line of a corner delete: its far-end taper as it would sit on the
// joined line (line 1's row and width, aimed at the joined line's other
// end) and whether it is valid there.
struct CornerSide {
  CornerSide(QNFigRec* l, uint32_t end) : line(l), newEnd(end) {}
  QNFigRec* line;
  uint32_t newEnd;  // where the far taper sits on the joined line
  bool cornerFirst = false;
  bool valid = false;
  FigTaperRec moved{};
};

void CornerDeleteCheck(DDMContext* ctx, CornerSide (&sides)[2], FmtXY p, FmtXY q, FmtXY corner) {
  const int32_t lineNo = sides[0].line->tableNo, half = HalfWidthOfRow(ctx, lineNo);
  const FmtXY newFar[2] = {q, p};
  for (int k = 0; k < 2; ++k) {
    CornerSide& s = sides[k];
    s.cornerFirst = Same(First(*s.line), corner);
    const FigTaperRec* t = DDM_FigTaper_GetTaperData(ctx, s.line, s.cornerFirst ? kFigTaperAtSecond : kFigTaperAtFirst);
    if (!t) continue;
    s.moved = *t;
    s.moved.lineNo = lineNo;
    s.moved.halfLineWidth = half;
    SetA(s.moved, newFar[k]);
    s.valid = DDM_FigTaperValidCheck(ctx, &s.moved) == 1;
    s.moved.status = (s.moved.status & ~(kShownBits | kEnds)) | s.newEnd;
  }
}

}  // namespace

int DDM_FigCDelTaper(DDMContext* ctx, EditSink& sink, int, QNFigRec* line1, QNFigRec* line2, QNFigRec* joined,
                     FmtXY p, FmtXY q, FmtXY corner) {
  if (!ctx || !line1 || !line2 || !joined) return 1;
  CornerSide sides[2] = {CornerSide{line1, kFigTaperAtFirst}, CornerSide{line2, kFigTaperAtSecond}};
  // Must run before any taper is taken off, as it reads them from the old lines; each side then
  // holds its own copy.
  CornerDeleteCheck(ctx, sides, p, q, corner);
  for (const CornerSide& s : sides) {
    TakeEnd(ctx, sink, *s.line, s.cornerFirst ? kFigTaperAtFirst : kFigTaperAtSecond, nullptr);
    // The far taper is taken off before s.valid is looked at, so an invalid one is dropped and
    // does not stay on the old line.
    if (!TakeEnd(ctx, sink, *s.line, s.cornerFirst ? kFigTaperAtSecond : kFigTaperAtFirst, nullptr) || !s.valid)
      continue;
    if (FigTaperRec* stored = StoreNew(ctx, sink, *joined, s.moved)) FigTaperShown(ctx, sink, stored, 0);
  }
  return 1;
}

int DDM_FigCDelTaper_tzm(DDMContext* ctx, EditSink& sink, int, QNFigRec* line1, QNFigRec* line2, QNFigRec* joined,
                         FmtXY p, FmtXY q, FmtXY corner) {
  if (!ctx || !line1 || !line2 || !joined) return 1;
  CornerSide sides[2] = {CornerSide{line1, kFigTaperAtFirst}, CornerSide{line2, kFigTaperAtSecond}};
  CornerDeleteCheck(ctx, sides, p, q, corner);
  for (const CornerSide& s : sides) {
    if (!s.valid) continue;
    FigTaperRec* t = DDM_FigTaper_GetTaperData(ctx, s.line, s.cornerFirst ? kFigTaperAtSecond : kFigTaperAtFirst);
    if (!t) continue;
    *t = s.moved;
    // Asked for after the copy, since s.moved still carries the old element number.
    TZMC_ReqElementNo(TZMC_GetClient(), &t->elementNo, 1);
    sink.Added(RegisterNote(*t, *joined));
  }
  return 1;
}

int DDM_PDL_CEdit_CornerTDCheck(DDMContext* ctx, int, const QNFigRec* line1, const QNFigRec* line2, int32_t x,
                                int32_t y) {
  for (const QNFigRec* line : {line1, line2}) {
    if (!line) continue;
    const uint32_t end = Same(First(*line), FmtXY{x, y}) ? kFigTaperAtFirst : kFigTaperAtSecond;
    if (DDM_FigTaper_GetTaperData(ctx, line, end)) return 0;
  }
  return 1;
}

int DDM_PDL_CEdit_TaperUpdateCheck(DDMContext* ctx, const QNFigRec* line, int32_t x1, int32_t y1, int32_t x2,
                                   int32_t y2) {
  if (!line) return 1;
  FmtXY n1{x1, y1}, n2{x2, y2};
  // The shared end decides the order. For a line (0,0) to (100,0) and new ends (100,0) and (20,0),
  // the first new end is the line's second, so they are swapped to (20,0) and (100,0).
  if (Same(n1, First(*line))) {
  } else if (Same(n1, Second(*line)) || Same(n2, First(*line))) {
    std::swap(n1, n2);
  } else if (!Same(n2, Second(*line))) {
    return 0;
  }
  return EachEnd(ctx, line, [&](uint32_t end, FigTaperRec* t) {
           FigTaperRec copy = *t;
           const bool first = end == kFigTaperAtFirst;
           const FmtXY b = first ? n1 : n2;
           // The pad must move before SetB, because the shift is measured from the b point the
           // copy still has.
           MovePad(copy, b.x - copy.bx, b.y - copy.by);
           SetA(copy, first ? n2 : n1);
           SetB(copy, b);
           return DDM_FigTaperValidCheck(ctx, &copy) == 1;
         })
             ? 1
             : 0;
}

int DDM_PdlLinChamfer_Taper(DDMContext* ctx, EditSink& sink, QNFigRec* old, QNFigRec* shortened) {
  if (!ctx || !old || !shortened) return 0;
  QNFigRec& n = *shortened;
  if (Same(First(n), First(*old))) {
  } else if (Same(Second(n), First(*old)) || Same(First(n), Second(*old))) {
    std::swap(n.u.ends.x1, n.u.ends.x2);
    std::swap(n.u.ends.y1, n.u.ends.y2);
    // The differences depend on the order of the ends: once (100,0) to (20,0) has become (20,0) to
    // (100,0), dx must be 80.
    if (n.kind == kFigKindLine) n.p.d.dx = n.u.ends.x2 - n.u.ends.x1, n.p.d.dy = n.u.ends.y2 - n.u.ends.y1;
  } else if (!Same(Second(n), Second(*old))) {
    return 0;
  }
  FigTaperRec taken[kFigTaperSlots];
  const int32_t count = DDM_FigTaper_1TaperDel(ctx, old, kEnds, taken);
  if (count <= 0) return 1;
  ReportDelete(sink, taken[0], *old, kEnds);
  n.taperPage = DAMPageNo{};
  for (int32_t i = 0; i < count; ++i) {
    FigTaperRec& t = taken[i];
    t.status &= ~kShownBits;
    const bool first = (t.status & kFigTaperAtFirst) != 0;
    // The kept end gives a shift of 0. When (0,0) to (100,0) is shortened to (20,0) to (100,0),
    // the first taper's pad moves by 20 in x; the second's stays and is only aimed at (20,0).
    const FmtXY from = first ? First(*old) : Second(*old), to = first ? First(n) : Second(n);
    SetA(t, first ? Second(n) : First(n));
    SetB(t, to);
    MovePad(t, to.x - from.x, to.y - from.y);
    FigTaperRec* stored = StoreNew(ctx, sink, n, t);
    if (!stored) return 0;
    FigTaperShown(ctx, sink, stored, 0);
  }
  return 1;
}

int DDM_PDL_MakeupDataDecision(DDMContext* ctx, EditSink& sink, QNFigRec* old, int direction, const PdlWorkList* work,
                               int32_t endX, int32_t endY) {
  if (!ctx || !old || !work) return 1;
  FigTaperRec buf[2]{};
  bool keep[2] = {TakeEnd(ctx, sink, *old, kFigTaperAtFirst, &buf[0]),
                  TakeEnd(ctx, sink, *old, kFigTaperAtSecond, &buf[1])};
  // From here on index 0 is the taper for the path's start and index 1 the one for its end; for a
  // direction other than 1 the start takes the old line's second-point taper.
  if (direction != 1) {
    std::swap(keep[0], keep[1]);
    std::swap(buf[0], buf[1]);
  }
  bool firstLine = true;
  int result = 1;
  PdlWorkForEach(*work, [&](int32_t, const QNFigRec& element, const PdlWorkLink& link) {
    QNFigRec rec = element;
    if (rec.kind == kFigKindVia) {
      DataPH* page = nullptr;
      PDV_InsertNewData(&rec, &page);
      return true;
    }
    if (rec.kind != kFigKindLine && rec.kind != kFigKindArcCw && rec.kind != kFigKindArcCcw) return true;
    DataPH* page = nullptr;
    QNFigRec* line = PDL_InsertNewData(link.level, &rec, &page);
    // A line that could not be inserted leaves firstLine set, so the next one inserted gets the
    // start taper.
    if (!line) return true;
    const bool takesFirst = firstLine && keep[0];
    firstLine = false;
    const bool takesSecond = keep[1] && line->u.ends.x2 == endX && line->u.ends.y2 == endY;
    for (int k = 0; k < 2; ++k) {
      if (!(k == 0 ? takesFirst : takesSecond)) continue;
      FigTaperRec t = buf[k];
      // Replaces the whole status, as the taper may have changed ends in the swap above; the
      // display bits go with it.
      t.status = k == 0 ? kFigTaperAtFirst : kFigTaperAtSecond;
      t.lineNo = line->tableNo;
      t.level = link.level;
      t.halfLineWidth = HalfWidthOfRow(ctx, line->tableNo);
      SetA(t, k == 0 ? Second(*line) : First(*line));
      if (!StoreNew(ctx, sink, *line, t)) {
        // Ends the walk: lines inserted so far stay, and the redraw request below is not reached.
        result = -10;
        return false;
      }
    }
    return true;
  });
  if (result != 1) return result;
  sink.Redraw();
  return 1;
}

SigPlaceTmp* DDM_Makeup_FigTDUpdate(DDMContext* ctx, const QNFigRec* line, int startEnd, int sideFlag,
                                    int16_t level, int32_t lineNo, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    SigPlaceTmp* buffer, int* status) {
  int dummy = 0;
  int& st = status ? *status : dummy;
  st = 0;
  if (!ctx || !line) {
    st = -1;
    return buffer;
  }
  // startEnd 1 with sideFlag set picks the first-point taper, and so does another startEnd with
  // sideFlag 0; the two mixed cases pick the second-point taper.
  const bool atFirst = (startEnd == 1) == (sideFlag != 0);
  const FigTaperRec* t = DDM_FigTaper_GetTaperData(ctx, line, atFirst ? kFigTaperAtFirst : kFigTaperAtSecond);
  if (!t) return buffer;
  FigTaperRec copy = *t;
  copy.level = level;
  copy.lineNo = lineNo;
  copy.halfLineWidth = HalfWidthOfRow(ctx, lineNo);
  SetA(copy, sideFlag ? FmtXY{x2, y2} : FmtXY{x1, y1});
  DDMLHead* outline = DDM_FigTaper2ddml(ctx, &copy, nullptr);
  if (!outline) {
    st = -5;
    return buffer;
  }
  if (!buffer && !(buffer = DDM_SigPlace_TmpStart(ctx))) {
    MemFree(nullptr, outline, "DDML");
    st = -7;
    return nullptr;
  }
  const size_t bytes = SigDispTmpBytes(buffer->count + DDM_GetDDMLDataNum(outline));
  auto* grown = static_cast<SigPlaceTmp*>(MemReAlloc(nullptr, buffer, bytes, nullptr));
  if (!grown) {
    // The given buffer is still whole and still the work list's.
    MemFree(nullptr, outline, "DDML");
    st = -6;
    return buffer;
  }
  // Growing may have moved the buffer, so the work list's slot must get the new address; the old
  // one is no longer valid.
  WRK_SetData(ctx, grown->workSlot, grown);
  DDM_TmpLineToDDML(ctx, outline, reinterpret_cast<SigDispTmp*>(grown));
  MemFree(nullptr, outline, "DDML");
  st = 1;
  return grown;
}
