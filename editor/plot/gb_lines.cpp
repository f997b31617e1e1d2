// The line pass of the Gerber output: figure lines of the output levels as
// chains of one line number, shape lines of the placed parts the same way,
// signal lines as polylines in string order, lines of a broken line type as
// their pieces, and the outlines of figure and signal tapers as strokes.
//
// NOTES ON THE DESIGN
//
// (1) The chain search of a page uses an index of the records by end point;
//     it gives the first matching record in page order, as a scan from the
//     first record would.
// (2) Done marks live in a bit set per page walk, never in the design.
#include <unordered_map>
#include <vector>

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

namespace {

// One pair of messages each for figure lines, part lines and signal lines: first the automatic
// D-code that is switched off, then the line left out because it has no D-code.
const GbFigFamilies kLines{
    {"自動ＤコードはＯＦＦですが、基準サイズ[%ld]番のＤコードが自動になっています。[ライン]%s",
     "ライン[%ld]番(基準サイズ[%ld]番)はＤコード未設定の為、ＧＢ出力しませんでした。[ライン]%s"},
    {"自動ＤコードはＯＦＦですが、基準サイズ[%ld]番のＤコードが 自動 になっています。[部品ライン]%s",
     "ライン[%ld]番(基準サイズ[%ld]番)はＤコード未設定の為、ＧＢ出力しませんでした。[部品ライン]%s"},
    {"自動ＤコードはＯＦＦですが、基準サイズ[%ld]番のＤコードが自動になっています。[信号ライン]%s",
     "ライン[%ld]番(基準サイズ[%ld]番)はＤコード未設定の為、ＧＢ出力しませんでした。[信号ライン]%s"},
};

// Each coordinate goes through uint32_t before it is widened; otherwise the sign bits of a
// negative y would overwrite the x half. The point (1, -1) gives 0x00000001FFFFFFFF.
uint64_t Key(int32_t x, int32_t y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }

// One page's lines of the current D-code, written as chains.
class LinePage {
 public:
  LinePage(const GbFigureWalk& walk, const GbWriter& w, DataPH* h, const GbPart* part)
      : walk_(walk), w_(w), h_(h), part_(part), recs_(static_cast<const QNFigRec*>(DAM_GetPageData(h))),
        n_(FigPageRecordCount(h, sizeof(QNFigRec))), done_(size_t(n_), false) {
    // Records are added in ascending order, which is what makes Find return the first match in
    // page order.
    for (int32_t i = 0; i < n_; ++i)
      if (Candidate(i)) {
        byPoint_[Key(recs_[i].u.ends.x1, recs_[i].u.ends.y1)].push_back(i);
        // A line of zero length has both ends on one point and is indexed there once.
        if (recs_[i].u.ends.x2 != recs_[i].u.ends.x1 || recs_[i].u.ends.y2 != recs_[i].u.ends.y1)
          byPoint_[Key(recs_[i].u.ends.x2, recs_[i].u.ends.y2)].push_back(i);
      }
  }

  int Write() {
    for (int32_t i = 0; i < n_; ++i) {
      if (!Candidate(i) || done_[size_t(i)]) continue;
      const QNFigRec& r = recs_[i];
      const int32_t apt = walk_.AptOfLine(r.tableNo);
      if (walk_.Broken(r.tableNo)) {
        if (!Broken(r)) return 0;
        done_[size_t(i)] = true;
        w_.Use(apt, 6, 2);
        continue;
      }
      FmtXY a{r.u.ends.x1, r.u.ends.y1}, b{r.u.ends.x2, r.u.ends.y2};
      // Both searches run before the line is marked done and leave out the line itself, since its
      // own ends are in the index.
      const bool startShared = Find(a, r.tableNo, i) >= 0, endShared = Find(b, r.tableNo, i) >= 0;
      done_[size_t(i)] = true;
      w_.Use(apt, 6, 2);
      if (!startShared && !endShared) {
        if (!Point(w_.StrokeStart(), a) || !Point(w_.StrokeEnd(), b)) return 0;
        continue;
      }
      // The chain has to leave through a shared end. If line (0,0)-(5,0) meets another one only at
      // (0,0), it is turned to start at (5,0). When both ends are shared it runs from the first
      // end to the second, and lines at the first end are left for a later chain.
      if (startShared && !endShared) std::swap(a, b);
      if (!Point(w_.ChainFirst(), a)) return 0;
      FmtXY end = b;
      // A point is written as a draw only once a further line is found there; the last point gets
      // the closing code. Lines (0,0)-(5,0) and (5,5)-(5,0) give first (0,0), draw (5,0), last
      // (5,5). Each line found is marked done before the next search, so the loop ends even on a
      // closed loop of lines.
      for (int32_t next; (next = Find(end, r.tableNo, -1)) >= 0;) {
        const QNFigRec& q = recs_[next];
        const bool forward = q.u.ends.x1 == end.x && q.u.ends.y1 == end.y;
        if (!Point(w_.codes->draw, end)) return 0;
        done_[size_t(next)] = true;
        w_.Use(walk_.AptOfLine(q.tableNo), 6, 2);
        end = forward ? FmtXY{q.u.ends.x2, q.u.ends.y2} : FmtXY{q.u.ends.x1, q.u.ends.y1};
      }
      if (!Point(w_.ChainLast(), end)) return 0;
    }
    return 1;
  }

 private:
  // A D-code of 0 means not set and never matches, even if the current D-code were 0.
  bool Candidate(int32_t i) const {
    return !FigIsDeleted(recs_[i]) && recs_[i].kind == kFigKindLine && walk_.Dcode(h_, i) != 0 &&
           walk_.Dcode(h_, i) == walk_.run().gbCurDcode;
  }
  // The first not-done line of the line number with an end on the point.
  int32_t Find(FmtXY at, int32_t lineNo, int32_t except) const {
    const auto it = byPoint_.find(Key(at.x, at.y));
    if (it == byPoint_.end()) return -1;
    for (const int32_t j : it->second)
      if (j != except && !done_[size_t(j)] && recs_[j].tableNo == lineNo) return j;
    return -1;
  }
  // Part placement is applied only here, on output; the index and the chain search work on the
  // coordinates as stored in the page.
  int Point(const GbCodeTemplate& t, FmtXY at) const {
    if (part_) at = part_->Place(at.x, at.y);
    return w_.At(t, at.x, at.y);
  }
  // The list of pieces from Split belongs to this method. A failed write ends the loop but still
  // reaches the MemFree.
  int Broken(const QNFigRec& r) const {
    DDMLHead* pieces = walk_.Split(r, r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2);
    int ok = 1;
    for (int32_t k = 0, n = DDM_GetDDMLDataNum(pieces); k < n && ok; ++k) {
      const QNFigRec& q = DDML_Records(pieces)[k].fig;
      ok = Point(w_.StrokeStart(), {q.u.ends.x1, q.u.ends.y1}) && Point(w_.StrokeEnd(), {q.u.ends.x2, q.u.ends.y2});
    }
    MemFree(nullptr, pieces, nullptr);
    return ok;
  }

  const GbFigureWalk& walk_;
  const GbWriter& w_;
  DataPH* h_;
  const GbPart* part_;
  const QNFigRec* recs_;
  int32_t n_;
  // Members are initialised in the order declared, so done_ must stay after n_, which gives its
  // size.
  std::vector<bool> done_;
  std::unordered_map<uint64_t, std::vector<int32_t>> byPoint_;
};

// Every line entry of a taper list as a stroke; kind 1297 only when asked.
int TaperStrokes(const GbWriter& w, DDMLHead* list, int32_t apt, bool linesOnly) {
  // Takes over the list and frees it on success and failure alike, so callers must not use it
  // afterwards.
  int ok = 1;
  for (int32_t k = 0, n = DDM_GetDDMLDataNum(list); k < n && ok; ++k) {
    const QNFigRec& q = DDML_Records(list)[k].fig;
    if (linesOnly && q.kind != kFigKindLine) continue;
    ok = w.Stroke(q.u.ends.x1, q.u.ends.y1, q.u.ends.x2, q.u.ends.y2);
    w.Use(apt, 6, 2);
  }
  MemFree(nullptr, list, nullptr);
  return ok;
}

// Passed to GbRunFigurePass as a template argument without a base class, so its member names and
// signatures are a contract with that template.
class LinePass {
 public:
  LinePass(OutRunState& run, GbOutParam* p, DDMContext* ctx) : walk_(run, p, ctx, false) {}

  int TapersFig(const GbWriter& w) {
    return walk_.FigureTapers(w, [&](DDMLHead* list, int32_t apt) { return TaperStrokes(w, list, apt, false); });
  }
  int Fig(const GbWriter& w) {
    int ok = 1;
    // The callback cannot stop the walk; once ok is 0 the remaining pages are visited but not
    // written. Each page has its own LinePage, so a chain does not cross from one page to another.
    walk_.FigurePages([&](int16_t, DataPH* h) { ok = ok && LinePage(walk_, w, h, nullptr).Write(); });
    return ok;
  }
  int Part(const GbWriter& w) {
    int ok = 1;
    walk_.PartPages([&](const GbPart& part, int16_t, DataPH* h) { ok = ok && LinePage(walk_, w, h, &part).Write(); });
    return ok;
  }
  int TapersSig(const GbWriter& w) {
    if (!w.ctx) return 1;
    int ok = 1;
    for (const int16_t level : GbOutputLevels(walk_.run(), walk_.p()))
      walk_.SignalStrings(level, [&](const void* string) {
        const auto* s = static_cast<const SigStringData*>(string);
        const int32_t apt = walk_.AptOfLine(s->lineNo);
        if (!ok || walk_.DcodeOfLine(s->lineNo) != walk_.run().gbCurDcode) return;
        for (int32_t d = 0; d < s->used && ok; ++d) {
          // A point of this kind starts a stretch and has no segment leading to it. For other
          // points the segment runs from d - 1 to d, and its tapers are looked up at the first end
          // on point d - 1 and at the second end on point d.
          if (SigStringPoint(s, d)->kind == kSigPointFirst) continue;
          if (d > 0)
            if (SigTaper* t = DDM_SigTaper_GetTaperData(w.ctx, SigStringPoint(s, d - 1), kTaperStsAtFirst))
              ok = TaperStrokes(w, DDM_SigTaper2ddml(w.ctx, t, nullptr), apt, true);
          if (ok)
            if (SigTaper* t = DDM_SigTaper_GetTaperData(w.ctx, SigStringPoint(s, d), kTaperStsAtSecond))
              ok = TaperStrokes(w, DDM_SigTaper2ddml(w.ctx, t, nullptr), apt, true);
        }
      });
    return ok;
  }
  int Sig(const GbWriter& w) {
    // The start value lies outside the 150000000 limit that GbInCheckArea uses, so a first line
    // within that area cannot seem to continue an earlier one. Both variables outlive the level
    // loop: a polyline may run on into the next level.
    FmtXY held{200000000, 200000000};
    bool open = false;
    for (const int16_t level : GbOutputLevels(walk_.run(), walk_.p())) {
      DDMLHead* list = walk_.SignalList(level);
      for (int32_t i = 0, n = DDM_GetDDMLDataNum(list); i < n; ++i) {
        const QNFigRec& r = DDML_Records(list)[i].fig;
        const int32_t apt = walk_.AptOfLine(r.tableNo);
        if (int32_t(r.status) < 0 || r.kind != kFigKindLine || walk_.DcodeOfLine(r.tableNo) != walk_.run().gbCurDcode)
          continue;
        // Only the line's first end is compared, so lines join only when the list has them in
        // running order; line numbers are not compared. Lines (0,0)-(5,0), (5,0)-(5,5),
        // (9,9)-(12,9) give first (0,0), draw (5,0), last (5,5), first (9,9), last (12,9).
        if (r.u.ends.x1 == held.x && r.u.ends.y1 == held.y) {
          if (!w.At(w.codes->draw, held.x, held.y)) return 0;
        } else {
          if (open && !w.At(w.ChainLast(), held.x, held.y)) return 0;
          if (!w.At(w.ChainFirst(), r.u.ends.x1, r.u.ends.y1)) return 0;
          open = true;
        }
        held = {r.u.ends.x2, r.u.ends.y2};
        w.Use(apt, 6, 2);
      }
    }
    // The loop leaves the final point of the last polyline pending, so it is closed here; with no
    // line written there is nothing to close and the result is 1.
    return !open || w.At(w.ChainLast(), held.x, held.y);
  }

  GbFigureWalk walk_;
};

}  // namespace

int GbOutLines(OutRunState& run, GbOutParam* p, GbCodeTbl* codes, GbDcodeUse* use) {
  return GbRunFigurePass<LinePass>(3, run, p, codes, use, kLines, false);
}
