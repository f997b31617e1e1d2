// The floating-pattern and break check (see the header).
//
// The offenders of a page walk are gathered first and marked afterwards:
// inserting an error figure may grow (and so move) a figure page of the
// level under walk when the error-output level is that level, and the new
// figure, itself of net -1, must not be met by the same walk.
//
// The signal VIAs are listed here and freed again: the run's own list is
// gone by the time this check runs.
#include "editor/drc/drc_floating.h"

#include <algorithm>
#include <vector>

#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/drc_param.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/select/select_obj.h"
#include "core/tables/aperture_table.h"
#include "core/tables/check_levels.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "editor/drc/drc_file.h"
#include "editor/drc/drc_report.h"
#include "editor/drc/drc_report_internal.h"
#include "editor/figure/fig_paint.h"
#include "editor/files/pcb_records.h"

using drc_report::Format;
using drc_report::Sj;

namespace {

// Level data types the check leaves alone: resist, silk, dimension, outline,
// area and part levels.
constexpr uint32_t kSkippedTypes[] = {3, 5, 6, 7, 8, 10};
constexpr uint32_t kHoleTypeMask = 0xFF;

struct Check {
  DDMContext* ctx;
  const DRCParam* param;
  DataPH* levels;
  bool floating, broken;
  int16_t floats = 0, breaks = 0;

  // The mark's status for a physical net, 0 when the net is not looked for.
  uint32_t StatusOf(int32_t net) const {
    if (net == -1 && floating) return kDrcFloatMark;
    if (net == 0 && broken) return kDrcBreakMark;
    return 0;
  }
  void Count(uint32_t status) { ++(status == kDrcFloatMark ? floats : breaks); }
};

int16_t ErrorLevel(DataPH* levels, const DRCParam* param, int32_t level) {
  if (param->flags & kDrcCommonLevel) return param->commonErrorLevel;
  const int16_t own = DrcReport_EntryErrorLevel(param, level);
  return own != 0 ? own : DrcReport_LayerErrorLevel(levels, param, level);
}

bool Examined(DataPH* levels, int16_t level) {
  const uint32_t type = TLV_GetLevCode_DatType(levels, level);
  return std::find(std::begin(kSkippedTypes), std::end(kSkippedTypes), type) == std::end(kSkippedTypes);
}

// The VIAs' marks go to the active level's error-output level; while the
// active level has none (a silk or part level being edited), to that of the
// first examined check level that has one.
int16_t ViaErrorLevel(const DRCParam* param, DataPH* levels) {
  if (const int16_t own = ErrorLevel(levels, param, TLV_GetActiveLevel(levels)); own >= 1) return own;
  const int32_t n = drcLevelsInUse(levels);
  for (int32_t k = 1; k <= n; ++k) {
    const auto level = static_cast<int16_t>(k);
    if (TLV_Get_DrcMode(levels, level) != 0 || !Examined(levels, level)) continue;
    if (const int16_t e = ErrorLevel(levels, param, level); e >= 1) return e;
  }
  return 0;
}

bool Insert(int16_t level, QNFigRec mark) {
  if (level < 1) return false;  // no error-output level: refused before the run
  DataPH* page = nullptr;
  const QNFigRec* stored = PDL_InsertNewData(level, &mark, &page);
  if (!stored) return false;
  PdlPaintLine(page, stored, level, 1);
  return true;
}

QNFigRec MarkBase(uint32_t status, int32_t lineNo) {
  QNFigRec r{};
  r.status = status;
  r.tableNo = lineNo;
  r.lgNet = -1;
  r.pinNo = -1;
  return r;
}

// Step a: the level's figure lines and arcs; false when a mark could not be
// inserted.
bool FigureLines(Check& c, int16_t level) {
  std::vector<QNFigRec> marks;
  for (DataPH* p = dam_PrevPage(nullptr, kKindFigLines, 1, level); p; p = dam_PrevPage(p, kKindFigLines, 1, level)) {
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(QNFigRec)); i < n; ++i) {
      const QNFigRec& r = recs[i];
      if (FigIsDeleted(r) || (r.status & kDrcFloatSkip)) continue;
      if (const uint32_t status = c.StatusOf(r.phNet)) {
        marks.emplace_back();
        DrcFloat_MakeLineMark(status, c.param->errorLine, &r, &marks.back());
      }
    }
  }
  const int16_t errorLevel = ErrorLevel(c.levels, c.param, level);
  for (const QNFigRec& m : marks) {
    c.Count(m.status);
    if (!Insert(errorLevel, m)) return false;
  }
  return true;
}

// Step b: the signal strings of every net on the level.
bool SignalLines(Check& c, SelectObj* nets, int16_t level) {
  DDMLHead* list = nets ? DDM_SigToDDML(c.ctx, nets, level, 0) : nullptr;
  if (!list) return true;
  std::vector<QNFigRec> marks;
  const DDMLRec* e = DDML_Records(list);
  for (int32_t i = 0; i < list->count; ++i) {
    if (const uint32_t status = c.StatusOf(e[i].fig.phNet)) {
      marks.emplace_back();
      DrcFloat_MakeLineMark(status, c.param->errorLine, &e[i].fig, &marks.back());
    }
  }
  MemFree(nullptr, list, nullptr);
  const int16_t errorLevel = ErrorLevel(c.levels, c.param, level);
  for (const QNFigRec& m : marks) {
    c.Count(m.status);
    if (!Insert(errorLevel, m)) return false;
  }
  return true;
}

// Step c: the planes of the level, one mark per outline side and one count
// per plane; a failed mark does not stop the check.
void Planes(Check& c, int16_t level) {
  for (DataPH* p = dam_PrevPage(nullptr, kKindPlanes, 1, level); p; p = dam_PrevPage(p, kKindPlanes, 1, level)) {
    if ((p->status & kPlanePageDeleted) || FigPageRecordCount(p, sizeof(PzbRec)) < 1) continue;
    const uint32_t status = c.StatusOf(static_cast<const PzbRec*>(DAM_GetPageData(p))->head.phNet);
    if (!status) continue;
    // One side per record of the page at most, as many as its count says.
    const int32_t room = std::max<int32_t>(p->cnt, 0) + 1;
    std::vector<PcbLineRec> sides(static_cast<size_t>(room));
    PcbPlaneRec head{};
    PcbPlaneRecMake(p, 0, 0, level, &head, sides.data());
    const int32_t first = std::min<int32_t>(head.firstPoint, room);
    const int32_t count = std::clamp<int32_t>(int32_t(head.lastPoint) - first + 1, 0, room - first);
    c.Count(status);
    DrcFloat_MakePlaneMarks(c.levels, status, c.param->errorLine, count, sides.data() + first, c.param);
  }
}

// The outer width of the VIA's pad on the first wiring check level that has
// one; false for a VIA that has none there.
bool PadWidth(const Check& c, const QNViaTblRec* row, int32_t* x, int32_t* y) {
  const int32_t n = drcLevelsInUse(c.levels);
  for (int32_t k = 0; k <= n; ++k) {
    const auto level = static_cast<int16_t>(k);
    if (TLV_Get_DrcMode(c.levels, level) != 0) continue;
    const uint32_t type = TLV_GetLevCode_DatType(c.levels, level);
    if (type != kLevDataTypeRouting && type != kLevDataTypeRouting2) continue;
    const int32_t aperture = TVT_Get_AptNo_Level(nullptr, row, level);
    if (aperture <= 0) continue;
    const TszTblRec* a = TSZ_Get_TszTblRec(TSZ_Of(c.ctx), aperture);
    *x = a ? a->outX : 0;
    *y = a ? a->outY : 0;
    return true;
  }
  return false;
}

// The mark of one figure or signal VIA, or none (status 0).
QNFigRec ViaMark(const Check& c, const QNFigRec& via) {
  QNFigRec mark{};
  if (FigIsDeleted(via) || (via.status & kDrcFloatSkip)) return mark;
  const uint32_t status = c.StatusOf(via.phNet);
  if (!status) return mark;
  const QNViaTblRec* row = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(c.ctx), via.tableNo);
  if (!row) return mark;
  uint32_t holeType = 1;
  if (row->drlNo != 0) {
    const HoleTblRec* hole = THL_Get_HoleTblRec(c.ctx, row->drlNo);
    holeType = hole ? (hole->type & kHoleTypeMask) : 0;
  }
  int32_t x = 0, y = 0;
  if (holeType != 1 || !PadWidth(c, row, &x, &y)) return mark;
  DrcFloat_MakeViaMark(status, c.param->errorLine, &via, &mark, x, y);
  return mark;
}

// Steps 3 and 4: the figure VIAs, then the signal VIAs of every net.
bool Vias(Check& c, SelectObj* nets) {
  std::vector<QNFigRec> marks;
  for (DataPH* p = dam_PrevPage(nullptr, kKindFigVias, 0, 0); p; p = dam_PrevPage(p, kKindFigVias, 0, 0)) {
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(QNFigRec)); i < n; ++i)
      if (QNFigRec m = ViaMark(c, recs[i]); m.status) marks.push_back(m);
  }
  if (DDMLHead* list = nets ? DDM_SigToDDMV(c.ctx, nets) : nullptr) {
    const DDMLRec* e = DDML_Records(list);
    for (int32_t i = 0; i < list->count; ++i)
      if (QNFigRec m = ViaMark(c, e[i].fig); m.status) marks.push_back(m);
    MemFree(nullptr, list, nullptr);
  }
  const int16_t errorLevel = ViaErrorLevel(c.param, c.levels);
  for (const QNFigRec& m : marks) {
    c.Count(m.status);
    if (!Insert(errorLevel, m)) return false;
  }
  return true;
}

bool WriteSection(const Check& c) {
  DrcHandle h = DrcFile_Open(nullptr, c.param->outputs[kDrcOutErrors].path, false);
  if (!h) return false;
  const std::string lines[] = {
      Sj("\n@UD----------------\n"),
      c.floating ? Format(Sj("浮きパターンエラーは%5d件です\n").c_str(), c.floats) : Sj("浮きパターンチェックは行っていません\n"),
      c.broken ? Format(Sj("断線エラーは        %5d件です\n").c_str(), c.breaks) : Sj("断線チェックは行っていません\n"),
      Sj("@UDE----------------\n\n"),
  };
  bool ok = true;
  for (const std::string& l : lines)
    if (!(ok = DrcFile_Write(nullptr, h, l.c_str()) != 0)) break;
  DrcFile_Close(nullptr, h);
  return ok;
}

}  // namespace

int DrcFloat_MakeLineMark(uint32_t status, int32_t lineNo, const QNFigRec* source, QNFigRec* out) {
  *out = *source;
  out->status = status;
  out->tableNo = lineNo;
  out->taperPage = MakeDAMPageNo(0, 0);
  out->work = 0;
  return 1;
}

int DrcFloat_MakeViaMark(uint32_t status, int32_t lineNo, const QNFigRec* via, QNFigRec* out, int32_t padX,
                         int32_t) {
  const int32_t radius = padX / 2;
  QNFigRec r = MarkBase(status, lineNo);
  r.kind = kFigKindArcCcw;
  r.length = radius;
  r.p.centre = {via->p.pos.x, via->p.pos.y};
  r.u.ends = {via->p.pos.x + radius, via->p.pos.y, via->p.pos.x + radius, via->p.pos.y};
  r.phNet = via->phNet;
  r.taperPage = MakeDAMPageNo(0, 0);
  *out = r;
  return 1;
}

int DrcFloat_MakePlaneMarks(DataPH* levels, uint32_t status, int32_t lineNo, int32_t count, const PcbLineRec* sides,
                            const DRCParam* param) {
  for (int32_t i = 0; i < count; ++i) {
    const PcbLineRec& s = sides[i];
    QNFigRec r = MarkBase(status, lineNo);
    r.u.ends = {s.x1, s.y1, s.x2, s.y2};
    if (s.mode & kPcbArc) {
      r.kind = kFigKindArcCcw;
      r.length = s.length;
      r.p.centre = {s.dx, s.dy};
    } else {
      r.kind = kFigKindLine;
      r.length = Distance_Pnt_to_Pnt(s.x1, s.y1, s.x2, s.y2);
      r.p.d = {s.x2 - s.x1, s.y2 - s.y1};
    }
    r.phNet = s.physNet;
    r.taperPage = MakeDAMPageNo(0, 0);
    if (!Insert(ErrorLevel(levels, param, s.level), r)) return 0;
  }
  return 1;
}

bool DrcFloat_ErrorLevelsGiven(DDMContext* ctx, const DRCParam* param) {
  DataPH* levels = TLV_Of(ctx);
  if (!param || !levels || !(param->flags & kDrcRoutingParts) || !(param->flags & (kDrcFloating | kDrcBroken)))
    return true;
  if (ViaErrorLevel(param, levels) < 1) return false;
  const int32_t n = drcLevelsInUse(levels);
  for (int32_t k = 1; k <= n; ++k) {
    const auto level = static_cast<int16_t>(k);
    if (TLV_Get_DrcMode(levels, level) == 0 && Examined(levels, level) && ErrorLevel(levels, param, level) < 1) return false;
  }
  return true;
}

int DrcFloat_Check(DDMContext* ctx, const DRCParam* param) {
  DataPH* levels = TLV_Of(ctx);
  if (!ctx || !param || !levels) return 0;
  Check c{ctx, param, levels, (param->flags & kDrcFloating) != 0, (param->flags & kDrcBroken) != 0};
  SelCondition* any = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  SelectObj* nets = any ? DDM_GetNetGroups(ctx, any) : nullptr;
  bool ok = true;
  const int32_t n = drcLevelsInUse(levels);
  for (int32_t k = 1; ok && k <= n; ++k) {
    const auto level = static_cast<int16_t>(k);
    if (TLV_Get_DrcMode(levels, level) != 0 || !Examined(levels, level)) continue;
    ok = FigureLines(c, level) && SignalLines(c, nets, level);
    if (ok) Planes(c, level);
  }
  ok = ok && Vias(c, nets);
  if (nets) DDM_SelectObjFree(ctx, nets);
  if (any) DDM_DelSelCondition(ctx, any);
  return ok && WriteSection(c) ? 1 : 0;
}
