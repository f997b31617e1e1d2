// The text pass of the Gerber output: figure texts of the output levels and
// the texts of the shapes of placed parts, turned into strokes by the stroke
// font and written as moves and draws of the text line's aperture; the
// pre-passes also report characters the font does not hold.
#include <algorithm>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/tables/text_line_table.h"
#include "editor/plot/gb_pass.h"
#include "editor/plot/gb_passes.h"
#include "editor/plot/out_run_state.h"

namespace {

// FigDcodes hands this pair to GbElementDcode. The first text takes one number before the closing
// %s, the second takes two, so the conversions must stay in this order.
const GbFamily kFigText{"自動ＤコードはＯＦＦですが、基準サイズ[%ld]番のＤコードが自動になっています。[文字]%s",
                        "文字ライン[%ld]番(基準サイズ[%ld]番)はＤコード未設定の為、ＧＢ出力しませんでした。[文字]%s"};
const GbFamily kPartText{
    "自動ＤコードはＯＦＦですが、基準サイズ[%ld]番のＤコードが 自動 になっています。[部品文字]%s",
    "文字ライン[%ld]番(基準サイズ[%ld]番)はＤコード未設定の為、ＧＢ出力しませんでした。[部品文字]%s"};
// FontCheck supplies the values: x and y as doubles, the level as a long, the text's characters,
// then the line end. Both font lines must keep these five conversions in this order.
constexpr const char* kFontLineFig =
    "Ａ原点座標[%lf,%lf]、レベル[%ld]の文字[%s]はフォント未設定の為、正常出力できません。[文字]%s";
constexpr const char* kFontLinePart =
    "Ａ原点座標[%lf,%lf]、レベル[%ld]の文字[%s]はフォント未設定の為、正常出力できません。[部品文字]%s";

int32_t AptOfText(int32_t lineNo) { return TTL_Get_AptNo(TTL_Get_TtlClass(), lineNo); }

// One line per text with a character the font lacks.
int FontCheck(OutRunState& r, const TextRec& t, FmtXY origin, int16_t level, const char* line) {
  // The record's count is not used as it stands: a negative one becomes 0 and a large one stops at
  // kTextMaxCodes, which also bounds the buffer below.
  const int count = std::clamp<int>(t.count, 0, kTextMaxCodes);
  bool missing = false;
  for (int k = 0; k < count && !missing; ++k) missing = FNT_GetFontInformation(t.codes[k]) == nullptr;
  if (!missing) return 1;
  // Two bytes for each code plus the terminator; the zero fill ends the string even if nothing is
  // copied.
  char bytes[2 * kTextMaxCodes + 1] = {};
  Short2Char(bytes, t.codes, count);
  r.gbWarn |= 2;
  // The position is reported in millimetres from the repeat origin, not in design units.
  return OutSummaryAppend(r,
                          OutFormat(line, (origin.x - r.gbRepeatOriginX) / kUnitsPerMm,
                                    (origin.y - r.gbRepeatOriginY) / kUnitsPerMm, long(level), bytes, r.outEol),
                          0);
}

// FigDcodes and PartDcodes settle the D-code of each text and store it in dcodes_; Fig and Part
// later write the texts whose stored code is the current one. The D-code steps must therefore run
// first, on the same object.
class TextPass {
 public:
  TextPass(OutRunState& run, GbOutParam* p, DDMContext* ctx)
      : run_(run), p_(p), ctx_(ctx), shapePages_(run, p, kKindShapeText) {}

  template <typename Fn>
  void FigurePages(Fn fn) const {
    for (const int16_t level : GbOutputLevels(run_, p_))
      for (DataPH* h : GbPagesByKey(kKindTexts, 1, level)) fn(level, h);
  }
  template <typename Fn>
  void PartPages(Fn fn) const {
    shapePages_.ForEach(fn);
  }
  // Passes the undeleted records to fn and returns 0 as soon as fn does. The index also counts
  // deleted records, so it stays the same between the D-code step and the writing and can serve as
  // a key.
  template <typename Fn>
  static int Texts(DataPH* h, Fn fn) {
    const auto* recs = static_cast<const TextRec*>(DAM_GetPageData(h));
    for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(TextRec)); i < n; ++i)
      if (!(recs[i].status & kTextDeleted) && !fn(i, recs[i])) return 0;
    return 1;
  }

  int FigDcodes() {
    GbReportedList rep;
    int ok = 1;
    FigurePages([&](int16_t level, DataPH* h) {
      // The page walk itself has no early exit; once ok is 0 the short circuit skips the remaining
      // pages.
      ok = ok && Texts(h, [&](int32_t i, const TextRec& t) {
             int16_t d = 0;
             if (GbElementDcode(run_, p_, AptOfText(t.textLineNo), t.textLineNo, kFigText, &rep, &d) ==
                 GbDcodeOutcome::kStop)
               return 0;
             // Stored even when it is 0, because Write reads a 0 as "leave this text out".
             dcodes_.Set(h, i, d);
             if (d != 0) GbDcodeList_Add(run_, d);
             FontCheck(run_, t, {t.x, t.y}, level, kFontLineFig);
             return 1;
           });
    });
    return ok;
  }
  int PartDcodes() {
    GbReportedList rep;
    int ok = 1;
    PartPages([&](const GbPart& part, int16_t level, DataPH* h) {
      ok = ok && Texts(h, [&](int32_t i, const TextRec& t) {
             int16_t d = 0;
             if (GbElementDcode(run_, p_, AptOfText(t.textLineNo), t.textLineNo, kPartText, &rep, &d) ==
                 GbDcodeOutcome::kStop)
               return 0;
             // The key names no part, so placed parts that share a shape page share this entry.
             dcodes_.Set(h, i, d);
             // A part text without a D-code is passed over before the font check, while a figure
             // text is checked either way. Returning 1 keeps the walk going.
             if (d == 0) return 1;
             GbDcodeList_Add(run_, d);
             FontCheck(run_, t, part.Place(t.x, t.y), level, kFontLinePart);
             return 1;
           });
    });
    return ok;
  }

  int Write(const GbWriter& w, DataPH* h, const GbPart* part) const {
    return Texts(h, [&](int32_t i, const TextRec& t) {
      const int16_t d = dcodes_.Get(h, i);
      // Each call writes one D-code's texts only; the others wait for the call in which gbCurDcode
      // matches theirs.
      if (d == 0 || d != run_.gbCurDcode) return 1;
      const int32_t apt = AptOfText(t.textLineNo);
      const int gap = ctx_ ? TTL_GetFontGap(ctx_, t.textLineNo) : 5;
      const double scale = ctx_ ? TTL_GetWidthScale(ctx_, t.textLineNo) : 1.0;
      // The part's placement goes into the stroke builder, so GbStrokes writes the points just as
      // they come back.
      FntStrokeList* list =
          FNT_Text2Line(t.codes, t.width, t.height, scale, std::clamp<int>(t.count, 0, kTextMaxCodes), t.x, t.y,
                        t.flags, gap, part ? part->placement : 0, part ? part->x : 0, part ? part->y : 0);
      const int ok = GbStrokes(w, list);
      // Freed before the result is tested, so a failed write does not leak the strokes.
      MemFree(nullptr, list, nullptr);
      if (!ok) return 0;
      w.Use(apt, 6, 3);
      return 1;
    });
  }
  int Fig(const GbWriter& w) const {
    int ok = 1;
    FigurePages([&](int16_t, DataPH* h) { ok = ok && Write(w, h, nullptr); });
    return ok;
  }
  int Part(const GbWriter& w) const {
    int ok = 1;
    PartPages([&](const GbPart& part, int16_t, DataPH* h) { ok = ok && Write(w, h, &part); });
    return ok;
  }

  // Picks each point's code from its own kind and the next one's. For the kinds first, line, line,
  // first, line the codes are ChainFirst, draw, ChainLast, ChainFirst, ChainLast.
  static int GbStrokes(const GbWriter& w, const FntStrokeList* list) {
    const int32_t n = list ? list->count : 0;
    if (n < 2) return 1;
    for (int32_t i = 0; i < n; ++i) {
      const SigPoint& pt = list->points[i];
      const GbCodeTemplate* t = nullptr;
      // A single point at the end is no stroke: drawing to it would join it
      // to the stroke before.
      if (i == n - 1) t = pt.kind == kSigPointFirst ? nullptr : &w.ChainLast();
      else if (pt.kind == kSigPointFirst) t = &w.ChainFirst();
      else if (pt.kind == kSigPointLine)
        t = list->points[i + 1].kind != kSigPointFirst ? &w.codes->draw : &w.ChainLast();
      if (t && !w.At(*t, pt.x, pt.y)) return 0;
    }
    return 1;
  }

 private:
  OutRunState& run_;
  GbOutParam* p_;
  DDMContext* ctx_;
  GbDcodeMap dcodes_;
  GbPartShapePages shapePages_;
};

}  // namespace

int GbOutTexts(OutRunState& run, GbOutParam* p, GbCodeTbl* codes, GbDcodeUse* use) {
  return GbRunTwoSourcePass<TextPass>(5, run, p, codes, use, false);
}
