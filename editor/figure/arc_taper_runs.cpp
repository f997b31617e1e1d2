// Arc-taper runs over selected vias and pins, and the deletion's narrowing.
//
// NOTES ON THE DESIGN
// (1) The line-end search keeps its place as {page serial, index} and the
//     level's last page with its count at the first call: the tapers a run
//     inserts land after that mark and are never searched, whatever page
//     they go to.
// (2) Only straight lines take tapers; an arc ending on a pad is passed over
//     (the taper geometry is built on a straight axis).
// (3) A taper built on one side only counts as made, like one on two sides.
// (4) The deletion keeps figure tapers for the figure command (329) and
//     signal tapers, the arcs with the signal mark, for the signal command
//     (357), so the figure menus never delete what a signal line carries.
#include "editor/figure/arc_taper_runs.h"

#include <algorithm>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/flash_find.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/page_lists.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "editor/figure/arc_taper.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_select.h"
#include "editor/figure/flash_search.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

constexpr uint32_t kArcTaperArc = 0x100000u;
constexpr uint32_t kSignalMark = 0x2000u;

struct EndSearch {
  int16_t serial = -1;  // page of the last hit; -1: the walk is over
  int32_t index = 0;
  int16_t level = 0;
  int16_t lastSerial = -1;  // the level's last page at the first call
  int32_t lastCount = 0;    // and its records then
};
EndSearch g_endSearch;

int32_t Records(const DataPH* p) { return FigPageRecordCount(p, sizeof(QNFigRec)); }

bool HoldsAll(uint32_t status, uint32_t mask) { return (status & mask) == mask; }

// The lines of one pad on one level: the tapers at each end on the pad.
void TaperLinesOfPad(DDMContext* ctx, const QNFigRec& flash, int16_t level, uint32_t mask, int32_t lineNo,
                     bool errorOut, int32_t* made, int32_t* failed) {
  const TszTblRec* size = TSZ_Get_TszTblRec(TSZ_Of(ctx), flash.tableNo);
  if (!size) return;
  FmtXY wh = TSZ_Get_OutWidthXY(size);
  if (wh.x <= 0) return;
  if (wh.y <= 0) wh.y = wh.x;
  const FmtXY c{flash.p.pos.x, flash.p.pos.y};
  const FmtXY lo{c.x - wh.x / 2, c.y - wh.y / 2}, hi{c.x + wh.x / 2, c.y + wh.y / 2};
  DataPH* page = nullptr;
  for (int first = 1; QNFigRec* line = PdlLineEndInBoxSearch(first, mask, level, lo, hi, &page); first = 0) {
    if (PdlTaperBaseCheck(ctx, page, *line) != 0) continue;
    if (lineNo > 0 && line->tableNo != lineNo) continue;
    const auto& e = line->u.ends;
    const bool startOn = PdvFlashSize(0, {e.x1, e.y1}, &flash) != 0;
    const bool endOn = PdvFlashSize(0, {e.x2, e.y2}, &flash) != 0;
    if (!startOn && !endOn) continue;
    bool stepFailed = false, built = true;
    for (const bool on : {startOn, endOn}) {
      if (!on) continue;
      int code = 0, stage = 0;
      // Without its page: the caller's batch reports the line's change.
      PdlArcTaperPrepare(nullptr, line, &flash, level, &code, &stage, 0);
      if (stage != 0)
        stepFailed = true;
      else if (code != 0 && code != kArcTaperOneSided)
        built = false;
    }
    if (stepFailed) {
      if (startOn && endOn) continue;
      if (errorOut) PdlAddArcTaperLines(*line, flash);
      ++*failed;
    } else if (built) {
      ++*made;
    }
  }
}

// The pads of one data kind (vias or pins) holding the mask.
int RunAll(DDMContext* ctx, int padKind, uint32_t mask, int32_t* made, int32_t* failed) {
  SHELL_Port().SetStatusText(plat::ToSjis(EDT_LoadString(EDS_ARC_TAPER_RUNNING)).c_str());
  *made = 0, *failed = 0;
  DataPH* cls = PDL_Get_PdlClass();
  const int32_t viaNo = PdlGetArcTaperViaNo(cls), lineNo = PdlGetArcTaperLineNo(cls);
  const bool errorOut = PdlGetArcTaperErrOut(cls) != 0;
  const int16_t errorLevel = PdlGetArcTaperErrLevel(cls);
  DataPH* levels = TLV_Of(ctx);
  const int32_t used = levels ? TLV_Get_Level_UseNum(levels) : 0;
  for (int32_t l = 1; l <= used; ++l) {
    const auto level = static_cast<int16_t>(l);
    if (errorOut && level == errorLevel) continue;
    if (TLV_Get_DispSts(levels, level) & kLevDispHidden) continue;
    for (const by_flag::PageAt& at : by_flag::Pages(padKind)) {
      for (int32_t i = 0; i < at.count; ++i) {
        // Looked up again for every pad: the tapers insert pages meanwhile.
        DataPH* p = dam_GetDataInPage(padKind, at.serial);
        if (!p || i >= Records(p)) break;
        const QNFigRec pad = static_cast<const QNFigRec*>(DAM_GetPageData(p))[i];
        if (FigIsDeleted(pad) || !HoldsAll(pad.status, mask)) continue;
        if (viaNo != 0 && pad.tableNo != viaNo) continue;
        QNFigRec flash;
        PDL_FigVia2Flash(&flash, &pad, 1, level);
        const FmtXY centre{pad.p.pos.x, pad.p.pos.y};
        DataPH* listPage = nullptr;
        const QNFigRec* listed = padKind == kKindFigVias
                                     ? PdvArcTaperOnce(centre, level, &listPage)
                                     : PinArcTaperOnce(centre, dam_Get_key_of_DataPH(p, 4), level, &listPage);
        if (listed) flash = *listed;
        if (flash.tableNo <= 0) continue;
        TaperLinesOfPad(ctx, flash, level, mask, lineNo, errorOut, made, failed);
      }
    }
  }
  SHELL_Port().SetStatusText("");
  return 1;
}

}  // namespace

int PdvArcTaperBuildAll(DDMContext* ctx, uint32_t mask, int32_t* made, int32_t* failed) {
  return RunAll(ctx, kKindFigVias, mask, made, failed);
}

int PinArcTaperBuildAll(DDMContext* ctx, uint32_t mask, int32_t* made, int32_t* failed) {
  return RunAll(ctx, kKindPartPins, mask, made, failed);
}

int PdlAddArcTaperLines(const QNFigRec& line, const QNFigRec& pad) {
  DataPH* cls = PDL_Get_PdlClass();
  const int16_t level = PdlGetArcTaperErrLevel(cls);
  const int32_t lineNo = PdlGetArcTaperErrLineNo(cls);
  const auto& e = line.u.ends;
  QNFigRec copy{};
  PDL_MakeNewQNLine(kFigKindLine, &copy, lineNo, -1, -1, -1, e.x1, e.y1, e.x2, e.y2);
  DataPH* page = nullptr;
  QNFigRec* stored = PDL_InsertNewData(level, &copy, &page);
  if (!stored) return 0;
  PdlPaintLine(page, stored, level, 1);
  const TszTblRec* size = pad.tableNo > 0 ? TSZ_Get_TszTblRec(TSZ_Get_TszClass(), pad.tableNo) : nullptr;
  const int32_t width = size ? TSZ_Get_OutWidthXY(size).x : 0;
  if (width <= 0) return 1;
  QNFigRec circle{};
  FmtXY start{}, end{}, centre{pad.p.pos.x, pad.p.pos.y};
  int32_t radius = width / 2;
  PDL_MakeNewQNArc(kFigKindArcCcw, &circle, lineNo, -1, -1, -1, kPdlArcFullCircle, &start, &end, nullptr, &centre,
                   &radius);
  stored = PDL_InsertNewData(level, &circle, &page);
  if (!stored) return 0;
  PdlPaintLine(page, stored, level, 1);
  return 1;
}

QNFigRec* PdlLineEndInBoxSearch(int first, uint32_t mask, int16_t level, FmtXY corner1, FmtXY corner2,
                                DataPH** page) {
  EndSearch& s = g_endSearch;
  DataPH* p = nullptr;
  int32_t from = 0;
  if (first) {
    s = EndSearch{};
    s.level = level;
    DataPH* last = dam_NextPage(nullptr, kKindFigLines, 1, level);
    if (!last) return nullptr;
    s.lastSerial = dam_GetPageNo(last);
    s.lastCount = Records(last);
    p = dam_PrevPage(nullptr, kKindFigLines, 1, level);
  } else {
    if (s.serial < 0) return nullptr;
    p = dam_GetDataInPage(kKindFigLines, s.serial);
    from = s.index + 1;
  }
  for (; p; p = dam_PrevPage(p, kKindFigLines, 1, s.level), from = 0) {
    const int16_t serial = dam_GetPageNo(p);
    const int32_t n = serial == s.lastSerial ? std::min(Records(p), s.lastCount) : Records(p);
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = from; i < n; ++i) {
      QNFigRec& r = recs[i];
      if (FigIsDeleted(r) || r.kind != kFigKindLine || !HoldsAll(r.status, mask)) continue;
      const auto& e = r.u.ends;
      if (!PointInSegBox(corner1, corner2, {e.x1, e.y1}) && !PointInSegBox(corner1, corner2, {e.x2, e.y2})) continue;
      s.serial = serial, s.index = i;
      if (page) *page = p;
      return &r;
    }
    if (serial == s.lastSerial) break;
  }
  s.serial = -1;
  return nullptr;
}

int PointInSegBox(FmtXY corner1, FmtXY corner2, FmtXY point) {
  const int32_t x1 = std::min(corner1.x, corner2.x), x2 = std::max(corner1.x, corner2.x);
  const int32_t y1 = std::min(corner1.y, corner2.y), y2 = std::max(corner1.y, corner2.y);
  return x1 <= point.x && point.x <= x2 && y1 <= point.y && point.y <= y2 ? 1 : 0;
}

int32_t ArcTaperDeleteBox(FmtXY corner1, FmtXY corner2, uint32_t mask, int commandCode) {
  int32_t count = 0;
  by_flag::ForEach<FigLineKind>(mask, by_flag::Match::All, [&](DataPH*, int16_t, QNFigRec& r) {
    r.status &= ~mask;
    bool keep = false;
    if (r.status & kArcTaperArc) {
      const bool signal = (r.status & kSignalMark) != 0;
      keep = commandCode == kArcTaperDeleteSignal ? signal : commandCode == kArcTaperDeleteFigure && !signal;
    } else if (r.kind == kFigKindLine) {
      const auto& e = r.u.ends;
      keep = ((r.status & kFigTaperStart) && PointInSegBox(corner1, corner2, {e.x1, e.y1})) ||
             ((r.status & kFigTaperEnd) && PointInSegBox(corner1, corner2, {e.x2, e.y2}));
    }
    if (keep) r.status |= mask, ++count;
  });
  return count;
}
