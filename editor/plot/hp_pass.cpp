// The element passes of a plot file (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The pre-passes keep each element's pen in a side map of the pass, so
//     the run only reads the design.
// (2) A failed pen selection or drawing step has already closed the file
//     (the failed write closes it, and so does a plane step whose plane
//     cannot be drawn); the pass then ends without closing it again.
// (3) The signal pre-passes read the signal lists of the line steps; the
//     lists live for one pass and are freed when it ends.
#include "editor/plot/hp_pass.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/text_line_table.h"
#include "editor/plot/hp_draw.h"
#include "editor/plot/hp_lines.h"
#include "editor/plot/out_files.h"
#include "editor/plot/out_run_state.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"

namespace {

constexpr uint32_t kDeleted = 0x80000000u;
constexpr size_t kOnceRoom = 512;

// The element sources, each with the words of its warnings.
struct Source {
  const char* element;  // "ライン", "文字ライン", "塗込ライン"
  const char* tag;
};
constexpr Source kFigLine{"ライン", "ライン"}, kPartLine{"ライン", "部品ライン"}, kFigArc{"ライン", "アーク"},
    kPartArc{"ライン", "部品アーク"}, kFigText{"文字ライン", "文字"}, kPartText{"文字ライン", "部品文字"};
constexpr Source kSigLine{"ライン", "信号ライン"}, kSigArc{"ライン", "信号アーク"};

// A once-list of table numbers; 0 is never remembered, and once full every
// further number warns again.
class OnceList {
 public:
  bool First(int32_t t) {
    if (std::find(seen_.begin(), seen_.end(), t) != seen_.end() && t != 0) return false;
    if (t != 0 && seen_.size() < kOnceRoom) seen_.push_back(t);
    return true;
  }

 private:
  std::vector<int32_t> seen_;
};

// One pre-pass over a source.
struct PrePass {
  PrePass(PlotParam* param, const Source& source) : p(param), src(source) {}
  PlotParam* p;
  const Source& src;
  OnceList penOnce, dcodeOnce;
  bool ok = true;
  // The signal lines report a missing D-code of a net pen by base size only.
  bool shortNetDcode = false;

  bool Warn(HpRunState& run, bool pen, int32_t t, int32_t s) {
    const std::string format = std::string(src.element) + "[%ld]番(基準サイズ[%ld]番)は" +
                               (pen ? "ペン番号未設定の為、ＨＰ出力しませんでした。[" : "Ｄコード未設定の為、ＧＢ作成では出力しません。[") +
                               src.tag + "]%s";
    return OutSummaryAppend(run, OutFormat(format.c_str(), static_cast<long>(t), static_cast<long>(s), run.outEol),
                            1) != 0;
  }
  bool WarnShort(HpRunState& run, int32_t s) {
    const std::string format = std::string("基準サイズ[%ld]番はＤコード未設定の為、ＧＢ作成では出力しません。[") + src.tag + "]%s";
    return OutSummaryAppend(run, OutFormat(format.c_str(), static_cast<long>(s), run.outEol), 1) != 0;
  }

  // The pen value of an element with table number t, base size s and net
  // (0 for sources without nets).
  int32_t Pen(HpRunState& run, int32_t t, int32_t s, int32_t net, bool wideAlways = false) {
    OutRunState& o = run;
    const PlotSizeRow& row = HpSizeRow(p, s);
    bool netPen = false;
    const int32_t pen = HpPenRule(run, p, s, net, &netPen);
    if (pen == 0) {
      if (penOnce.First(t) && !Warn(run, true, t, s)) ok = false;
      o.gbWarn |= 1;
      return 0;
    }
    if (row.dcode == 0) {
      if (dcodeOnce.First(t) && !(netPen && shortNetDcode ? WarnShort(run, s) : Warn(run, false, t, s))) ok = false;
      o.gbWarn |= 0x10;
    }
    const int32_t base = pen % 1000;
    HpPenListAdd(run, static_cast<int16_t>(base));
    return wideAlways || row.widthFlag == 1 || pen >= 1000 ? base + 1000 : base;
  }
};

std::vector<int16_t> Levels(HpRunState& run, const PlotParam* p) {
  std::vector<int16_t> levels;
  const PlotFile& f = p->files[run.gbFileIndex];
  for (int i = 0; i < kPlotFileLevels && f.levels[i] != 0; ++i) levels.push_back(f.levels[i]);
  return levels;
}

int16_t SwapLevel(const PlotParam* p, int16_t level) {
  const GbLevelTbl* t = p->levelTbl;
  return t && level >= 0 && level <= t->count ? t->rows[level].swapLevel : level;
}

// fn(page, records, count) for every page of the kind on the level.
template <typename Rec, typename Fn>
void ForEachPage(int kind, int16_t level, Fn fn) {
  for (DataPH* h = dam_NextPage(nullptr, kind, 1, level); h; h = dam_NextPage(h, kind, 1, level))
    fn(h, static_cast<Rec*>(DAM_GetPageData(h)), dam_Get_cnt_of_DataPH(h));
}

// fn(part, page, records, count) for every shape page of the kind of every
// live placed part whose level (swapped for a mirrored part) is the level.
template <typename Rec, typename Fn>
void ForEachPartPage(const PlotParam* p, int kind, int16_t level, Fn fn) {
  for (DataPH* ph = dam_NextPage(nullptr, kKindParts, 0, 0); ph; ph = dam_NextPage(ph, kKindParts, 0, 0)) {
    const auto* part = static_cast<const SymbolRec*>(DAM_GetPageData(ph));
    if (!part || (part->head & kPdpDeleted)) continue;
    for (DataPH* h = dam_NextPage(nullptr, kind, 4, part->shapeKey); h; h = dam_NextPage(h, kind, 4, part->shapeKey)) {
      auto pageLevel = static_cast<int16_t>(dam_Get_key_of_DataPH(h, 1));
      if (part->placement & 1) pageLevel = SwapLevel(p, pageLevel);
      if (pageLevel == level) fn(*part, h, static_cast<Rec*>(DAM_GetPageData(h)), dam_Get_cnt_of_DataPH(h));
    }
  }
}

struct Tables {
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  void* lines = ctx ? DDM_Open_LineLineTable(ctx) : nullptr;
  void* texts = ctx ? DDM_Open_TextLineTable(ctx) : nullptr;
  Tables() = default;
  Tables(const Tables&) = delete;
  Tables& operator=(const Tables&) = delete;
  ~Tables() {
    if (ctx) DDM_Close(ctx);
  }
};

// Figure and part lines (line) or arcs (!line).
int FigurePens(HpRunState& run, PlotParam* p, bool line, bool parts) {
  Tables tables;
  PrePass pre(p, parts ? (line ? kPartLine : kPartArc) : (line ? kFigLine : kFigArc));
  auto visit = [&](DataPH* h, const QNFigRec* recs, int32_t n, bool hasNet) {
    const int16_t serial = dam_GetPageNo(h);
    for (int32_t i = 0; i < n && pre.ok; ++i) {
      const QNFigRec& r = recs[i];
      if ((r.status & kDeleted) || (r.kind == kFigKindLine) != line) continue;
      const int32_t s = tables.lines ? TLL_Get_AptNo(tables.lines, r.tableNo) : 0;
      run.hpPassPens[{parts ? static_cast<int>(kKindShapeLine) : static_cast<int>(kKindFigLines), serial, i}] =
          pre.Pen(run, r.tableNo, s, hasNet ? r.phNet : 0);
    }
  };
  for (const int16_t level : Levels(run, p)) {
    if (parts)
      ForEachPartPage<QNFigRec>(p, kKindShapeLine, level, [&](const SymbolRec&, DataPH* h, QNFigRec* r, int32_t n) {
        visit(h, r, n, false);
      });
    else
      ForEachPage<QNFigRec>(kKindFigLines, level, [&](DataPH* h, QNFigRec* r, int32_t n) { visit(h, r, n, true); });
    if (!pre.ok) return 0;
  }
  return 1;
}

// Signal lines (line) or arcs (!line) of the output levels. Their pens are
// computed again while drawing (HpSignalPen).
int SignalPens(HpRunState& run, PlotParam* p, bool line) {
  PrePass pre(p, line ? kSigLine : kSigArc);
  pre.shortNetDcode = line;
  for (const HpSignalLevel& l : HpSignalLists(run, p))
    for (int32_t i = 0, n = DDM_GetDDMLDataNum(l.list); i < n && pre.ok; ++i) {
      const QNFigRec& r = DDML_Records(l.list)[i].fig;
      if ((r.status & kDeleted) || (r.kind == kFigKindLine) != line) continue;
      pre.Pen(run, r.tableNo, HpLineSize(r.tableNo), r.phNet);
    }
  return pre.ok ? 1 : 0;
}

void FontCheck(HpRunState& run, const TextRec& t, const SymbolRec* part, int16_t level) {
  const int n = std::clamp<int>(t.count, 0, kTextMaxCodes);
  for (int k = 0; k < n; ++k) {
    if (FNT_GetFontInformation(t.codes[k])) continue;
    FmtXY at{t.x, t.y};
    if (part) {
      at = MrrAndRotAtGenten(t.x, t.y, part->placement);
      at = PointOffset(at.x, at.y, part->x, part->y);
    }
    const HpRunState& r = run;
    char text[2 * kTextMaxCodes + 1] = {};
    Short2Char(text, t.codes, n);
    const char* format = part ? "Ａ原点座標[%lf,%lf]、レベル[%ld]の文字[%s]はフォント未設定の為、正常出力できません。[部品文字]%s"
                              : "Ａ原点座標[%lf,%lf]、レベル[%ld]の文字[%s]はフォント未設定の為、正常出力できません。[文字]%s";
    OutSummaryAppend(
        run,
        OutFormat(format, (static_cast<double>(at.x) - r.hpOriginX) / kUnitsPerMm,
                  (static_cast<double>(at.y) - r.hpOriginY) / kUnitsPerMm, static_cast<long>(level), text, run.outEol),
        1);
    run.gbWarn |= 2;
    return;
  }
}

// Figure or part texts; a summary line that cannot be written does not stop
// them.
int TextPens(HpRunState& run, PlotParam* p, bool parts) {
  Tables tables;
  PrePass pre(p, parts ? kPartText : kFigText);
  auto visit = [&](const SymbolRec* part, DataPH* h, const TextRec* recs, int32_t n, int16_t level) {
    const int16_t serial = dam_GetPageNo(h);
    for (int32_t i = 0; i < n; ++i) {
      const TextRec& t = recs[i];
      if (t.status & kDeleted) continue;
      int32_t& pen =
          run.hpPassPens[{parts ? static_cast<int>(kKindShapeText) : static_cast<int>(kKindTexts), serial, i}];
      pen = 0;
      if (t.textLineNo == 0 || HpTextViaParse(t) > 0) continue;
      const int32_t s = tables.texts ? TTL_Get_AptNo(tables.texts, t.textLineNo) : 0;
      pen = pre.Pen(run, t.textLineNo, s, 0);
      if (pen != 0) FontCheck(run, t, part, level);
    }
  };
  for (const int16_t level : Levels(run, p)) {
    if (parts)
      ForEachPartPage<TextRec>(p, kKindShapeText, level, [&](const SymbolRec& part, DataPH* h, TextRec* r, int32_t n) {
        visit(&part, h, r, n, level);
      });
    else
      ForEachPage<TextRec>(kKindTexts, level, [&](DataPH* h, TextRec* r, int32_t n) { visit(nullptr, h, r, n, level); });
  }
  return 1;
}

// Board planes (with their nets) or shape planes; a plane is always drawn
// wide.
int PlanePens(HpRunState& run, PlotParam* p, bool parts) {
  static constexpr Source kSingle{"塗込ライン", "塗込み"}, kPart{"塗込ライン", "部品塗込み"};
  Tables tables;
  void* planes = tables.ctx ? DDM_Open_PlaneLineTable(tables.ctx) : nullptr;
  PrePass pre(p, parts ? kPart : kSingle);
  const int kind = parts ? static_cast<int>(kKindShapePlane) : static_cast<int>(kKindPlanes);
  auto visit = [&](DataPH* h) {
    if (!pre.ok || (h->status & kPlanePageDeleted) || FigPageRecordCount(h, sizeof(PzbRec)) < 1) return;
    const PzbHead& head = static_cast<const PzbRec*>(DAM_GetPageData(h))[0].head;
    const int32_t s = planes ? TPL_Get_AptNo(planes, head.lineNo) : 0;
    run.hpPassPens[{kind, dam_GetPageNo(h), 0}] = pre.Pen(run, head.lineNo, s, parts ? 0 : head.phNet, true);
  };
  for (const int16_t level : Levels(run, p)) {
    if (parts)
      ForEachPartPage<PzbRec>(p, kind, level, [&](const SymbolRec&, DataPH* h, PzbRec*, int32_t) { visit(h); });
    else
      ForEachPage<PzbRec>(kind, level, [&](DataPH* h, PzbRec*, int32_t) { visit(h); });
    if (!pre.ok) return 0;
  }
  return 1;
}

using PenPass = int (*)(HpRunState&, PlotParam*);

// The frame every pass shares.
int RunPass(HpRunState& run, PlotParam* p, PlotCountTbl* counts, std::initializer_list<PenPass> pens,
            std::initializer_list<HpDrawStep> steps, bool stopOnError) {
  HpRunState& r = run;
  OutRunState& o = run;
  r.hpPenList.clear();
  run.hpPassPens.clear();
  for (PenPass pass : pens)
    if (!pass(run, p)) return 0;
  HpPenListSort(run);
  const OutHandle h = OutCreateFile(nullptr, p->files[o.gbFileIndex].path, OutAccess::kWrite, OutDisposition::kOpenAlways);
  if (h == kOutNoFile) {
    ErrMsgFormat(nullptr, errno, EDT_LoadString(EDS_HP_FILE_OPEN_CAP));
    return 0;
  }
  OutBufferBegin(run, h);  // flushed when the file is closed
  for (const int16_t pen : r.hpPenList) {
    if (pen != r.hpPen) {
      r.hpPen = pen;
      if (!HpWrite(run, h, nullptr, p->cur, "PA0,0;SP0;SP" + std::to_string(pen) + ";")) return 0;  // see note (2)
    }
    for (HpDrawStep step : steps)
      if (!step(run, h, nullptr, p, counts)) return 0;
    if (stopOnError && o.gbError != 0) break;
  }
  if (!OutCloseFile(run, nullptr, h, 1)) {
    o.gbError |= kGbErrClose;
    return 0;
  }
  return !stopOnError || o.gbError == 0 ? 1 : 0;
}

}  // namespace

int32_t HpPassPenOf(const HpRunState& run, int kind, const DataPH* page, int32_t index) {
  const auto& pens = run.hpPassPens;
  const auto it = pens.find({kind, dam_GetPageNo(page), index});
  return it == pens.end() ? 0 : it->second;
}

bool HpIsCurrentPen(HpRunState& run, int32_t pen) {
  const int16_t sel = run.hpPen;
  return pen != 0 && (pen == sel || pen == sel + 1000);
}

int HpOutPlanes(HpRunState& run, PlotParam* p, PlotCountTbl* counts) {
  return RunPass(run, p, counts,
                 {[](HpRunState& run, PlotParam* q) { return PlanePens(run, q, false); },
                  [](HpRunState& run, PlotParam* q) { return PlanePens(run, q, true); }},
                 {HpPlanesSingle, HpPlanesPart}, false);
}

namespace {

// The line (kLines) or arc pass: the figure, signal and part pens, then the
// steps; the signal lists are made for the pass and freed after it.
template <bool kLines>
int FigurePass(HpRunState& run, PlotParam* p, PlotCountTbl* counts, std::initializer_list<HpDrawStep> steps) {
  HpSignalListsFree(run);
  const int ok = RunPass(run, p, counts,
                         {[](HpRunState& r, PlotParam* q) { return FigurePens(r, q, kLines, false); },
                          [](HpRunState& r, PlotParam* q) { return SignalPens(r, q, kLines); },
                          [](HpRunState& r, PlotParam* q) { return FigurePens(r, q, kLines, true); }},
                         steps, true);
  HpSignalListsFree(run);
  return ok;
}

}  // namespace

int HpOutLines(HpRunState& run, PlotParam* p, PlotCountTbl* counts) {
  return FigurePass<true>(run, p, counts, {HpLineTapersFig, HpLinesFig, HpLineTapersSig, HpLinesSig, HpLinesPart});
}

int HpOutArcs(HpRunState& run, PlotParam* p, PlotCountTbl* counts) {
  return FigurePass<false>(run, p, counts, {HpArcTapersFig, HpArcsFig, HpArcTapersSig, HpArcsSig, HpArcsPart});
}

int HpOutTexts(HpRunState& run, PlotParam* p, PlotCountTbl* counts) {
  return RunPass(run, p, counts,
                 {[](HpRunState& run, PlotParam* q) { return TextPens(run, q, false); },
                  [](HpRunState& run, PlotParam* q) { return TextPens(run, q, true); }},
                 {HpTextsFig, HpTextsPart}, true);
}
