// The arc pass of the Gerber output and its arc command: figure arcs of the
// output levels, shape arcs of the placed parts, signal arcs, the arc parts
// of tapers, and arcs of a broken line type as their pieces. An arc of kind
// 1313 is written from its second point to its first, every other arc from
// its first to its second, so that each is counterclockwise as written.
//
// NOTES ON THE DESIGN
//
// (1) Mirroring about both axes is a half turn: its arcs stay
//     counterclockwise and are written "G03"; one axis writes "G02".
#include "editor/plot/gb_arcs.h"

#include <string>
#include <utility>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/record_pages.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "editor/plot/gb_figure_walk.h"
#include "editor/plot/gb_passes.h"
#include "editor/plot/out_run_state.h"

// Gives absolute file units even in incremental mode, since GbOutArc takes I, J and the end
// comparison from whole points. The steps and their order are those of GbOutCoord; change both
// together, or arcs no longer meet the lines and flashes they join.
void GbArcPoint(const OutRunState& r, const GbOutSet* s, int32_t* x, int32_t* y) {
  *x -= r.gbRepeatOriginX;
  *y -= r.gbRepeatOriginY;
  GbMirror(s->mirror, x, y);
  GbRotate(s->rotation, x, y);
  GbOffset(r, x, y);
  GbScale(s->scale, s->fileFormat, x, y);
  *x = GbRoundDigits(s->decDigits, GbToInch(s->unit, *x));
  *y = GbRoundDigits(s->decDigits, GbToInch(s->unit, *y));
}

int GbOutArc(const GbWriter& w, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy) {
  OutRunState& r = *w.run;
  const GbOutSet* s = &w.p->cur;
  const double noteX = (sx - r.gbRepeatOriginX) / kUnitsPerMm, noteY = (sy - r.gbRepeatOriginY) / kUnitsPerMm;
  // Decided on the design points, before rounding can make two different ends equal.
  const bool fullCircle = sx == ex && sy == ey;
  const int32_t designSx = sx, designSy = sy;
  GbArcPoint(r, s, &sx, &sy);
  GbArcPoint(r, s, &ex, &ey);
  GbArcPoint(r, s, &cx, &cy);
  // The ends go in by pointer and may be moved, so I, J and the stored last position have to be
  // taken after this call.
  OutArcFitEnds(cx, cy, &sx, &sy, &ex, &ey);
  // Signed distances from the start to the centre: a start at 100,0 around 0,0 gives I -100 and J
  // 0. They are the same in absolute and incremental mode.
  const int32_t i = cx - sx, j = cy - sy;

  int32_t x = sx, y = sy;
  // Only the written text is relative; the stored position stays absolute. With gbLastX 500 and sx
  // 700, X is written as 200 and gbLastX becomes 700.
  if (s->coordMode == 1) x -= r.gbLastX, y -= r.gbLastY;
  std::string xText, yText;
  if (!GbFormatNumber(r, s, x, &xText) || !GbFormatNumber(r, s, y, &yText)) return 0;
  // Has to run before the last position is updated: in absolute mode the omission compares x and y
  // with it.
  GbOmitXY(r, s, x, y, &xText, &yText);
  r.gbLastX = sx, r.gbLastY = sy;
  if (!GbWriteText(r, w.h, w.owner, s, GbBuildCodeText(w.StrokeStart(), w.codes->eob, xText, yText))) return 0;

  // With 3 decimal digits, unscaled and in mm, ends at 1000020 and 1000040 both become 10000. An
  // arc command with equal ends can be read as a whole circle, so the stroke is ended on its start
  // point instead. The run goes on, with a summary line and a warning bit.
  if (!fullCircle && sx == ex && sy == ey) {
    if (!w.At(w.StrokeEnd(), designSx, designSy)) return 0;
    OutSummaryAppend(r, OutFormat("長さゼロの円弧を直線に変換しました。[X %5f,Y %5f] %s", noteX, noteY, r.outEol), 0);
    r.gbWarn |= 0x800;
    return 1;
  }

  // The start is in the file now, so the end may omit a coordinate equal to the start's. A full
  // circle has both equal, and OmitFlags then drops neither.
  r.gbWritten = 1;
  x = ex, y = ey;
  if (s->coordMode == 1) x -= r.gbLastX, y -= r.gbLastY;
  std::string iText, jText;
  if (!GbFormatNumber(r, s, x, &xText) || !GbFormatNumber(r, s, y, &yText) || !GbFormatNumber(r, s, i, &iText) ||
      !GbFormatNumber(r, s, j, &jText))
    return 0;
  GbOmitXY(r, s, x, y, &xText, &yText);
  r.gbLastX = ex, r.gbLastY = ey;
  // Quarter-turn rotation keeps the direction of an arc, so the mirror setting alone decides here.
  std::string cmd = s->mirror == 1 || s->mirror == 2 ? "G02" : "G03";
  if (!xText.empty()) cmd += "X" + xText;
  if (!yText.empty()) cmd += "Y" + yText;
  cmd += "I" + iText + "J" + jText;
  const std::string eob = w.codes->eob;
  cmd += w.codes->draw.eobBeforeD ? eob + "D02" + eob : "D01" + eob;
  return GbWriteText(r, w.h, w.owner, s, cmd);
}

namespace {

const GbFigFamilies kArcs{
    {"自動ＤコードはＯＦＦですが、基準サイズ[%ld]番のＤコードが自動になっています。[アーク]%s",
     "ライン[%ld]番(基準サイズ[%ld]番)はＤコード未設定の為、ＧＢ出力しませんでした。[アーク]%s"},
    {"自動ＤコードはＯＦＦですが、基準サイズ[%d]番のＤコードが自動になっています。[部品アーク]%s",
     "ライン[%ld]番(基準サイズ[%ld]番)はＤコード未設定の為、ＧＢ出力しませんでした。[部品アーク]%s", true},
    {"自動ＤコードはＯＦＦですが、基準サイズ[%ld]番のＤコードが自動になっています。[信号アーク]%s",
     "ライン[%ld]番(基準サイズ[%ld]番)はＤコード未設定の為、ＧＢ出力しませんでした。[信号ライン]%s"},
};

// Start and end of an arc by the direction rule.
struct Ends {
  FmtXY s, e;
};
Ends Directed(const QNFigRec& r) {
  const FmtXY a{r.u.ends.x1, r.u.ends.y1}, b{r.u.ends.x2, r.u.ends.y2};
  return r.kind == kFigKindArcCw ? Ends{b, a} : Ends{a, b};
}

int ArcOf(const GbWriter& w, const QNFigRec& r, const GbPart* part) {
  Ends e = Directed(r);
  FmtXY c{r.p.centre.x, r.p.centre.y};
  if (part) {
    // Mirroring turns a counterclockwise arc from A to B clockwise; the same curve taken from B to
    // A is counterclockwise again.
    if (part->Mirrored()) std::swap(e.s, e.e);
    e.s = part->Place(e.s.x, e.s.y), e.e = part->Place(e.e.x, e.e.y), c = part->Place(c.x, c.y);
  }
  return GbOutArc(w, e.s.x, e.s.y, e.e.x, e.e.y, c.x, c.y);
}

// Each call writes only the arcs whose D-code is the run's gbCurDcode, so the output needs one
// round for each D-code. The methods return 1, or 0 once a write has failed.
class ArcPass {
 public:
  ArcPass(OutRunState& run, GbOutParam* p, DDMContext* ctx) : walk_(run, p, ctx, true) {}

  bool Current(const DataPH* h, int32_t i, const QNFigRec& r) const {
    return !FigIsDeleted(r) && r.kind != kFigKindLine && walk_.Dcode(h, i) != 0 &&
           walk_.Dcode(h, i) == walk_.run().gbCurDcode;
  }
  int Page(const GbWriter& w, DataPH* h, const GbPart* part) const {
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(h));
    for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); i < n; ++i) {
      if (!Current(h, i, recs[i])) continue;
      // A broken arc counts as one use, however many pieces it is written in.
      if (!(walk_.Broken(recs[i].tableNo) ? Broken(w, recs[i], part) : ArcOf(w, recs[i], part))) return 0;
      w.Use(walk_.AptOfLine(recs[i].tableNo), 6, 2);
    }
    return 1;
  }
  int Broken(const GbWriter& w, const QNFigRec& r, const GbPart* part) const {
    const Ends e = Directed(r);
    DDMLHead* pieces = walk_.Split(r, e.s.x, e.s.y, e.e.x, e.e.y);
    int ok = 1;
    for (int32_t k = 0, n = DDM_GetDDMLDataNum(pieces); k < n && ok; ++k) {
      QNFigRec q = DDML_Records(pieces)[k].fig;
      // The split already got directed ends. A piece left as kFigKindArcCw would be swapped a
      // second time in Directed. The change is made on a copy, and a mirrored part still swaps
      // each piece in ArcOf.
      q.kind = kFigKindArcCcw;  // each piece from its start to its end
      ok = ArcOf(w, q, part);
    }
    MemFree(nullptr, pieces, nullptr);
    return ok;
  }
  int Fig(const GbWriter& w) const {
    int ok = 1;
    // The callback returns nothing and cannot end the walk; after a failure the remaining pages
    // are passed over by the test of ok.
    walk_.FigurePages([&](int16_t, DataPH* h) { ok = ok && Page(w, h, nullptr); });
    return ok;
  }
  int Part(const GbWriter& w) const {
    int ok = 1;
    walk_.PartPages([&](const GbPart& part, int16_t, DataPH* h) { ok = ok && Page(w, h, &part); });
    return ok;
  }
  // Takes over the list and frees it on failure too, which is why the loop ends through ok and not
  // by a return. Without arcsOnly every record is written as an arc, so such a list must hold no
  // lines.
  static int ListArcs(const GbWriter& w, DDMLHead* list, int32_t apt, bool arcsOnly) {
    int ok = 1;
    for (int32_t k = 0, n = DDM_GetDDMLDataNum(list); k < n && ok; ++k) {
      const QNFigRec& q = DDML_Records(list)[k].fig;
      if (arcsOnly && q.kind == kFigKindLine) continue;
      ok = ArcOf(w, q, nullptr);
      w.Use(apt, 6, 2);
    }
    MemFree(nullptr, list, nullptr);
    return ok;
  }
  int TapersFig(const GbWriter& w) const {
    return walk_.FigureTapers(w, [&](DDMLHead* list, int32_t apt) { return ListArcs(w, list, apt, false); });
  }
  int TapersSig(const GbWriter& w) const {
    if (!w.ctx) return 1;
    int ok = 1;
    for (const int16_t level : GbOutputLevels(walk_.run(), walk_.p()))
      walk_.SignalStrings(level, [&](const void* string) {
        const auto* s = static_cast<const SigStringData*>(string);
        const int32_t apt = walk_.AptOfLine(s->lineNo);
        // Leaves only this string; the walk goes on to the next one.
        if (!ok || walk_.DcodeOfLine(s->lineNo) != walk_.run().gbCurDcode) return;
        for (int32_t d = 0; d < s->used && ok; ++d) {
          if (SigStringPoint(s, d)->kind != kSigPointLine) continue;
          DDMLHead* list = nullptr;
          // Point d ends the segment that starts at point d - 1, so the taper at the segment's
          // first end is looked up on the previous point, which point 0 does not have. Both tapers
          // go through the one list, which ListArcs then frees.
          if (d > 0)
            if (SigTaper* t = DDM_SigTaper_GetTaperData(w.ctx, SigStringPoint(s, d - 1), kTaperStsAtFirst))
              list = DDM_SigTaper2ddml(w.ctx, t, list);
          if (SigTaper* t = DDM_SigTaper_GetTaperData(w.ctx, SigStringPoint(s, d), kTaperStsAtSecond))
            list = DDM_SigTaper2ddml(w.ctx, t, list);
          if (list) ok = ListArcs(w, list, apt, true);
        }
      });
    return ok;
  }
  int Sig(const GbWriter& w) const {
    for (const int16_t level : GbOutputLevels(walk_.run(), walk_.p())) {
      DDMLHead* list = walk_.SignalList(level);
      for (int32_t i = 0, n = DDM_GetDDMLDataNum(list); i < n; ++i) {
        const QNFigRec& r = DDML_Records(list)[i].fig;
        const int32_t apt = walk_.AptOfLine(r.tableNo);
        // A negative status means its top bit is set; such records are left out.
        if (int32_t(r.status) < 0 || r.kind == kFigKindLine || walk_.DcodeOfLine(r.tableNo) != walk_.run().gbCurDcode)
          continue;
        if (!ArcOf(w, r, nullptr)) return 0;
        w.Use(apt, 6, 2);
      }
    }
    return 1;
  }

  GbFigureWalk walk_;
};

}  // namespace

int GbOutArcs(OutRunState& run, GbOutParam* p, GbCodeTbl* codes, GbDcodeUse* use) {
  // ArcPass is handed over as a template argument and its methods are reached by name, so their
  // names and signatures have to stay as the template expects.
  return GbRunFigurePass<ArcPass>(4, run, p, codes, use, kArcs, true);
}
