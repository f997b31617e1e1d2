// Tapers of board files into figure tapers of their line.
#include <cstdlib>

#include "core/db/figures/fig_taper.h"
#include "core/db/figures/file_records.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"

namespace {

constexpr int16_t kFilTaperAtEnd = 0x10;
constexpr int16_t kFilTaperWholeLine = 0x4000;
constexpr uint16_t kFilLineArc = 0x80;

int32_t HalfLineWidth(DDMContext* ctx, int32_t lineNo) {
  void* lines = TLL_Of(ctx);
  DataPH* apertures = TSZ_Of(ctx);
  if (!lines || !apertures) return 0;
  const TszTblRec* ap = TSZ_Get_TszTblRec(apertures, TLL_Get_AptNo(lines, lineNo));
  return ap ? TSZ_Get_OutWidthXY(ap).x / 2 : 0;
}

// The file keeps the taper length from the pad; a straight line's length is
// corrected by how far the taper point lies from the far end. Points come
// from the file unchecked: the sums are taken wide and wrap to 32 bits, as
// the line's own direction does.
int32_t CorrectedLength(int32_t length, bool atEnd, FmtXY far, FmtXY t) {
  const int64_t dx = int64_t{far.x} - t.x, dy = int64_t{far.y} - t.y;
  if (far.x == t.x && far.y != t.y) return static_cast<int32_t>(atEnd ? length - dy : length - std::llabs(dy));
  if (far.x != t.x && t.x < far.x) return static_cast<int32_t>(length - std::llabs(dx));
  return length;
}

}  // namespace

int DDM_QNTaperToFigTaper(DDMContext* ctx, uint16_t lineMode, const FilTaperRec* t, QNFigRec* line) {
  if (!ctx || !t || !line) return 0;
  const bool atEnd = (t->flags & kFilTaperAtEnd) != 0;
  const FmtXY first{line->u.ends.x1, line->u.ends.y1}, second{line->u.ends.x2, line->u.ends.y2};
  const FmtXY nearPt = atEnd ? second : first, farPt = atEnd ? first : second;
  const FmtXY tp{t->tx, t->ty};
  int32_t form = kFigTaperStraight, length = t->length, cx = 0, cy = 0, radius = 0;
  if (lineMode & kFilLineArc) {
    // A kind-1313 arc has form 1 at its first point and 2 at its second; a
    // 1314 arc (every converted arc) the reverse.
    const bool cw = line->kind == kFigKindArcCw;
    form = (atEnd == cw) ? kFigTaperArcCcw : kFigTaperArcCw;
    cx = line->p.centre.x;
    cy = line->p.centre.y;
    radius = line->length;
  } else {
    length = CorrectedLength(length, atEnd, farPt, tp);
  }
  FigTaperRec rec{};
  DDM_MakeFmtFigTaper(ctx, t->level, line->tableNo, (t->sideWord & kFilTaperWholeLine) != 0, length, form, farPt.x,
                      farPt.y, nearPt.x, nearPt.y, cx, cy, radius, HalfLineWidth(ctx, line->tableNo), tp.x, tp.y,
                      t->padWord, atEnd ? kFigTaperAtSecond : kFigTaperAtFirst, &rec);
  return DDM_RegistorFigTaper(ctx, &rec, t->level, &line->taperPage) ? 1 : 0;
}
