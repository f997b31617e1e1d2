// The error section of the report and its marker figures (see the header).
//
// The writer opens the report once for the whole section and appends every
// line at the end. Its state tells how far it got: a failed write, a missing
// error-output level or line number, or the error maximum stops the lines,
// and the closing lines (end banner, "@P", counts) are still written, so the
// result list always finds the section's end.
//
// Markers are figure records on the error-output level: status 0x80000, the
// report line number in the physical-net field, inserted through
// PDL_InsertNewData (numbered and reported like any new figure). Deleting
// the old ones clears the error-output levels whole: those levels belong to
// the check; each mark is told deleted as it goes. Clearing and storing each
// end as a whole-design run (DesignRun_End): the members asked to redraw,
// the view shown through one repaint, not painted mark by mark.
#include "editor/drc/drc_report.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/drc_param.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/editops/design_run_kind.h"
#include "core/editops/edit_batch_fig_run.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/select/select_obj.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_conv_pads_internal.h"
#include "editor/drc/drc_key_pages.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_report_internal.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "platform/sjis.h"

using drc_report::Format;
using drc_report::Sj;

namespace {

constexpr uint32_t kMarkerStatus = 0x80000;
constexpr int32_t kRingRadius = 50000;  // 0.5 mm around a changed pin or VIA

// One run of the writer: its context, parameters and state.
struct Writer {
  DDMContext* ctx;
  const DRCParam* param;
  DrcReportState* st;

  uint32_t Flags() const { return param->flags; }
  bool Common() const { return (Flags() & kDrcCommonLevel) != 0; }

  // Lines gather here and reach the file in blocks: a write per line cost
  // more than making the line. Flush before the file is closed.
  std::string pending;

  // Appends the text; a failed write sets status -1.
  bool Write(const std::string& text) {
    pending += text;
    return pending.size() < kFlushBytes || Flush();
  }
  bool Flush() {
    if (pending.empty()) return true;
    const bool ok = DrcFile_Write(nullptr, st->file, pending.c_str()) != 0;
    pending.clear();
    if (!ok) st->status = kDrcReportWriteFailed;
    return ok;
  }
  static constexpr size_t kFlushBytes = 1 << 16;
  bool Numbered(const std::string& text) { return Write(Format("%5d %s\n", st->lines, text.c_str())); }
  bool MaxReached() const { return st->markers >= param->errorMax; }
  bool WriteMaxLine() { return Write(plat::ToSjis(EDT_LoadString(EDS_DRC_REPORT_MAX_REACHED)) + "\n"); }
};

void Box(int text, int caption, unsigned style) {
  SHELL_Port().MessageBox(nullptr, EDT_LoadString(text), EDT_LoadString(caption), style);
}

// ---- Markers --------------------------------------------------------------------

bool InsertFigure(Writer& w, int16_t level, QNFigRec rec) {
  DataPH* page = nullptr;
  const QNFigRec* slot = PDL_InsertNewData(level, &rec, &page);
  if (!slot) return false;
  ++w.st->markers;
  return true;
}

QNFigRec MarkerBase(const Writer& w) {
  QNFigRec r{};
  r.status = kMarkerStatus;
  r.tableNo = w.param->errorLine;
  r.phNet = w.st->lines;  // leads a picked marker back to its report line
  r.lgNet = -1;
  r.pinNo = -1;
  return r;
}

QNFigRec MarkerOf(const Writer& w, const DrcMarkShape& m) {
  QNFigRec r = MarkerBase(w);
  r.u.ends = {m.x1, m.y1, m.x2, m.y2};
  if (m.flags & kDrclaFlagArc) {
    r.kind = kFigKindArcCcw;
    r.p.centre = {m.g1, m.g2};
    r.length = m.g3;
  } else {
    r.kind = kFigKindLine;
    r.p.d = {m.x2 - m.x1, m.y2 - m.y1};
    r.length = Distance_Pnt_to_Pnt(m.x1, m.y1, m.x2, m.y2);
  }
  return r;
}

// Marker A unless skip bit 1, marker B unless skip bit 2.
void InsertPair(Writer& w, int16_t level, const DrcErrRec& rec, int skip) {
  if (!(skip & 1) && !InsertFigure(w, level, MarkerOf(w, rec.markA))) return;
  if (!(skip & 2)) InsertFigure(w, level, MarkerOf(w, rec.markB));
}

bool InsertRing(Writer& w, int16_t level, int32_t x, int32_t y) {
  QNFigRec r = MarkerBase(w);
  r.kind = kFigKindArcCcw;
  r.p.centre = {x, y};
  r.length = kRingRadius;
  r.u.ends = {x + kRingRadius, y, x + kRingRadius, y};
  return InsertFigure(w, level, r);
}

// ---- Conflict filters -------------------------------------------------------------

bool In(int16_t kind, std::initializer_list<int16_t> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool IsSilk(int16_t kind) {
  return In(kind, {kDrcElemSilkLine, kDrcElemSilkFill, kDrcElemPartResistLine, kDrcElemPartSilkLine,
                   kDrcElemSilkTextLine, kDrcElemPartSilkText});
}

// The net a side is compared by; false when the side gives none (its marker
// is then left out).
bool ComparisonNet(const DrcPairRec& p, bool first, int32_t* net) {
  const int16_t kind = first ? p.kindA : p.kindB;
  const void* source = first ? p.source_a : p.source_b;
  const int32_t phys = first ? p.netA : p.netB;
  if (In(kind, {kDrcElemVia, kDrcElemLine, kDrcElemPartLine, kDrcElemPin, kDrcElemResistPin, kDrcElemResistVia,
                kDrcElemResistLine, kDrcElemSilkLine, kDrcElemPartResistLine, kDrcElemPartSilkLine})) {
    if (!source) return false;
    *net = static_cast<const QNFigRec*>(source)->phNet;
    return true;
  }
  if (In(kind, {kDrcElemFill, kDrcElemResistFill, kDrcElemSilkFill, kDrcElemPartResistFill,
                kDrcElemPartSilkFill, kDrcElemSameNetFill})) {
    const void* data = source ? DAM_GetPageData(static_cast<const DataPH*>(source)) : nullptr;
    if (!data) return false;
    *net = static_cast<const PzbRec*>(data)->head.phNet;
    return true;
  }
  if (In(kind, {kDrcElemPartFill, kDrcElemSignalLine})) {
    *net = drc_report::ComparedNet(phys);
    return true;
  }
  // A silk text side names its text, not a fill: it is compared by the net
  // it was recorded with, as the other text and area kinds are.
  if (In(kind, {kDrcElemHatching, kDrcElemSilkText, kDrcElemSilkTextLine, kDrcElemPartSilkText, kDrcElemText,
                kDrcElemPartText, kDrcElemKeepOut, kDrcElemHeightArea}) ||
      (kind == kDrcElemNetVia && first)) {
    *net = phys;
    return true;
  }
  return false;
}

bool SameNetKept(const DrcPairRec& p) {
  const int16_t a = p.kindA, b = p.kindB;
  const bool pinVia = (a == kDrcElemVia && In(b, {kDrcElemVia, kDrcElemPin, kDrcElemPartFill})) ||
                      (b == kDrcElemVia && In(a, {kDrcElemPin, kDrcElemPartFill})) ||
                      (a == kDrcElemPin && b == kDrcElemPin);
  return pinVia;
}

// The error-output level of a record; below 1 when there is none.
int16_t ErrorLevel(const Writer& w, int32_t level) {
  if (w.Common()) return w.param->commonErrorLevel;
  const int16_t own = DrcReport_EntryErrorLevel(w.param, level);
  return own != 0 ? own : DrcReport_LayerErrorLevel(TLV_Of(w.ctx), w.param, level);
}

void Count(DrcReportState* st, const DrcPairRec& p) {
  if (IsSilk(p.kindA) || IsSilk(p.kindB)) return;
  if (p.errorClass == kDrcContact && p.distance < 0) ++st->connectErrors;
  if (p.errorClass == kDrcCrossing) ++st->crossErrors;
  if (p.errorClass == kDrcTBranchA || p.errorClass == kDrcTBranchB) ++st->tBranchErrors;
}

// ---- The sections -------------------------------------------------------------------

int WriteMessages(Writer& w, const DrcDrillMsgList& drills) {
  for (const std::string& text : drills.lines) {
    ++w.st->lines;
    if (!w.Numbered(text)) return 0;
    if (w.MaxReached()) {
      if (!w.WriteMaxLine()) return 0;
      w.st->status = kDrcReportMaxReached;
      return 1;
    }
  }
  return 1;
}

int WriteConflicts(Writer& w, const DrcErrArray& errors) {
  const drc_report::NetNamesHeld names(w.ctx);
  DrcReportState& st = *w.st;
  st.connectErrors = st.crossErrors = st.tBranchErrors = 0;
  for (const DrcErrRec& rec : errors.recs) {
    const DrcPairRec& p = rec.pair;
    const bool silkPair = In(p.kindA, {kDrcElemSilkLine, kDrcElemSilkFill}) &&
                          In(p.kindB, {kDrcElemSilkLine, kDrcElemSilkFill});
    if (silkPair && p.errorClass != kDrcContact) continue;
    const bool linePair = (p.kindA == kDrcElemLine && p.kindB == kDrcElemLine) ||
                          (p.kindA == kDrcElemSignalLine && p.kindB == kDrcElemSignalLine);
    const bool joining = In(p.errorClass, {kDrcContact, kDrcCrossing, kDrcTBranchA, kDrcTBranchB});
    // Two netlist nets stay two whatever the copper joined later; other pairs
    // are judged by the nets the run ended with.
    const bool shorted = DrcErr_IsShort(p);
    if (joining && linePair && !shorted && p.netA >= 0 && p.netB >= 0 && DrcErr_PairNets(p) == DrcPairNets::kOne)
      continue;

    int skip = 0;
    int32_t netA = -1, netB = -1;
    if (!ComparisonNet(p, true, &netA)) skip = 1;
    if (!ComparisonNet(p, false, &netB)) skip = 2;
    if (!shorted && netA == netB && netA > 0 && p.errorClass == kDrcContact) {
      const bool pinVia = (w.Flags() & kDrcSameNetPinVia) && SameNetKept(p);
      const bool fills = (w.Flags() & kDrcSameNetFill) && p.kindA == kDrcElemSameNetFill &&
                         p.kindB == kDrcElemSameNetFill;
      if (!pinVia && !fills) continue;
    }
    if (p.kindA == kDrcElemSameNetFill && p.kindB == kDrcElemSameNetFill && netA != netB) continue;

    const int16_t level = ErrorLevel(w, p.level);
    if (level < 1) {
      st.status = kDrcReportNoErrorLevel;
      return 0;
    }
    if (w.param->errorLine < 1) {
      st.status = kDrcReportNoErrorLine;
      return 0;
    }
    ++st.lines;
    InsertPair(w, level, rec, skip);
    Count(&st, p);
    if (!w.Numbered(DrcReport_ConflictText(w.ctx, rec, w.param))) return 0;
    if (w.MaxReached()) {
      w.Flush();
      Box(EDS_DRC_REPORT_MAX_REACHED, EDS_DRC_CAPTION, plat::MB_OK | plat::MB_ICONERROR);
      if (w.WriteMaxLine()) st.status = kDrcReportMaxReached;
      return 0;
    }
  }
  return 1;
}

// One net-change line and its ring; false when the writer stops.
bool NetChange(Writer& w, int16_t level, const std::string& text, int32_t x, int32_t y) {
  ++w.st->lines;
  ++w.st->netChanges;
  if (!w.Numbered(text + Format(";%d,%d,%d,%d", x, y, x, y))) return false;
  InsertRing(w, level, x, y);
  if (!w.MaxReached()) return true;
  if (w.WriteMaxLine()) w.st->status = kDrcReportMaxReached;
  return false;
}

// False when the writer stops.
bool PinChanges(Writer& w, int16_t level) {
  const std::string unrouted = plat::ToSjis("未結線"), broken = plat::ToSjis("断線");
  const DrcKeyPages keyPages(kKindPartPins, 4);
  return drc_conv::ForEachPart([&](DataPH* page, const SymbolRec& part) {
    const std::string partName = drc_report::PartPageName(page);
    if (partName.empty()) return true;
    const int32_t symbolNo = page->key[3].value;
    for (DataPH* p = keyPages.Oldest(symbolNo); p;
         p = dam_PrevPage(p, kKindPartPins, 4, symbolNo)) {
      const int32_t n = std::min(p->cnt, FigPageRecordCount(p, sizeof(QNFigRec)));
      if (n <= 0) break;
      const auto* pins = static_cast<const QNFigRec*>(DAM_GetPageData(p));
      for (int32_t i = 0; i < n; ++i) {
        const QNFigRec& pin = pins[i];
        if ((pin.status & kPdpDeleted) || pin.pinNo < 0) continue;
        const int32_t after = pin.phNet, before = pin.lgNet;
        if (after == before) continue;
        if ((w.Flags() & kDrcNoUnroutedPins) && after < 0) continue;
        const std::string was = drc_report::NetName(w.ctx, before), now = drc_report::NetName(w.ctx, after);
        if (was == now || (was == unrouted && now == broken)) continue;
        const std::string text =
            Format(Sj("部品[%s]の[%s]ﾋﾟﾝのﾈｯﾄが[%s]から[%s]に変更された").c_str(), partName.c_str(),
                   drc_report::PinName(&pin).c_str(), was.c_str(), now.c_str());
        if (!NetChange(w, level, text, pin.p.pos.x, pin.p.pos.y)) return false;
      }
    }
    (void)part;
    return true;
  });
}

bool ViaChanges(Writer& w, int16_t level) {
  SelCondition* any = DDM_CleateSelCondition(w.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  SelectObj* nets = any ? DDM_GetNetGroups(w.ctx, any) : nullptr;
  DDMLHead* list = nets ? DDM_SigToDDMV(w.ctx, nets) : nullptr;
  bool goOn = true;
  const int32_t n = DDM_GetDDMLDataNum(list);
  for (int32_t i = 0; i < n && goOn; ++i) {
    const QNFigRec& via = DDML_Records(list)[i].fig;
    if (via.status & 1) continue;
    if ((w.Flags() & kDrcNoUnroutedPins) && via.phNet < 0) continue;
    if (via.phNet == via.lgNet) continue;
    const std::string text = Format(Sj("信号VIA[%d]のﾈｯﾄが[%s]から[%s]に変更された").c_str(), via.tableNo,
                                    drc_report::NetName(w.ctx, via.lgNet).c_str(),
                                    drc_report::NetName(w.ctx, via.phNet).c_str());
    goOn = NetChange(w, level, text, via.p.pos.x, via.p.pos.y);
  }
  if (list) MemFree(nullptr, list, nullptr);
  if (nets) DDM_SelectObjFree(w.ctx, nets);
  if (any) DDM_DelSelCondition(w.ctx, any);
  return goOn;
}

int WriteNetChanges(Writer& w) {
  if (!(w.Flags() & kDrcNetCompare)) return 1;
  const int16_t level = w.Common() ? w.param->commonErrorLevel : w.param->netCompareErrorLevel;
  if (level < 1) {
    w.st->status = kDrcReportNoErrorLevel;
    return 0;
  }
  if (w.param->errorLine < 1) {
    w.st->status = kDrcReportNoErrorLine;
    return 0;
  }
  return PinChanges(w, level) && ViaChanges(w, level) ? 1 : 0;
}

int WriteCounts(Writer& w) {
  const uint32_t f = w.Flags();
  std::string text = Format(Sj("@z1:--\n 接続不良エラー  %d件 \n").c_str(), w.st->connectErrors);
  text += (f & kDrcCross) ? Format(Sj("@z2:--\n クロスエラー　  %d件 \n").c_str(), w.st->crossErrors)
                          : Sj("@z2:--\n クロスチェックは行っていません \n");
  text += (f & kDrcTBranch) ? Format(Sj("@z3:--\n T分岐エラー     %d件 \n").c_str(), w.st->tBranchErrors)
                            : Sj("@z3:--\n T分岐チェックは行っていません \n");
  return w.Write(text) ? 1 : 0;
}

bool WriteClosing(Writer& w) {
  return w.Write(Format(Sj("------------------　ＤＲＣエラー（終了）　合計 %5d(%5d) 件  ---------------\n").c_str(),
                        w.st->lines, w.st->markers)) &&
         w.Write("\n") && w.Write("@P" + std::string(77, '*') + "\n");
}

const DrcLevelEntry* Entries(const DRCParam* param, int32_t* count) {
  *count = std::clamp(param->entryCount, 0, std::max(param->capacity, 0));
  return param->entries;
}

}  // namespace

int DrcReport_WriteErrors(const DRCParam* param, const DrcErrArray& errors, int32_t* errorTotal,
                          int32_t* netChanges, const DrcDrillMsgList& drills, DrcReportState* state) {
  DrcReportState local;
  DrcReportState* st = state ? state : &local;
  if (!param || !ENGENV_WorkStore()) return 0;
  Writer w{DDM_Open(ENGENV_WorkStore()), param, st, {}};
  st->records = errors.Count();
  st->lines = st->markers = st->netChanges = 0;
  st->status = kDrcReportFine;
  st->file = nullptr;

  DrcReport_ClearErrorLevels(param);
  const char* slot = param->outputs[kDrcOutErrors].path;
  const std::string path(slot, strnlen(slot, sizeof param->outputs[kDrcOutErrors].path));
  st->file = DrcFile_Open(nullptr, path.c_str(), false);
  if (w.Write(Sj("\n@E----------------　ＤＲＣエラー（開始）　-------------------------------------\n")) &&
      WriteMessages(w, drills) && WriteConflicts(w, errors) && (param->flags & kDrcRoutingParts) && !st->stopped)
    WriteNetChanges(w);

  if (errorTotal) *errorTotal = st->lines;
  if (netChanges) *netChanges = st->netChanges;
  if (!WriteClosing(w) || !w.Flush()) {
    DrcFile_Close(nullptr, st->file);
    st->file = nullptr;
    DDM_Close(w.ctx);
    return 0;
  }
  WriteCounts(w);
  w.Flush();
  DrcFile_Close(nullptr, st->file);
  st->file = nullptr;
  DDM_Close(w.ctx);
  // The marks are drawn with the rest of the view, over the copper they name
  // and again on every later repaint.
  if (st->markers > 0) DesignRun_End(nullptr, VPT_DefaultWindow(), true);
  const unsigned ok = plat::MB_OK;
  if (st->status == kDrcReportNoErrorLevel) Box(EDS_DRC_REPORT_LEVEL_PROBLEM, EDS_DRC_REPORT_ERROR_CAPTION, ok);
  if (st->status == kDrcReportNoErrorLine) Box(EDS_DRC_REPORT_LINE_PROBLEM, EDS_DRC_REPORT_ERROR_CAPTION, ok);
  if (st->status == kDrcReportWriteFailed) Box(EDS_DRC_REPORT_WRITE_PROBLEM, EDS_DRC_REPORT_ERROR_CAPTION, ok);
  return st->lines;
}

// ---- Error-output levels ---------------------------------------------------------------

int DrcReport_ClearLevel(int16_t level) {
  int cleared = 0;
  for (DataPH* page = dam_NextPage(nullptr, kKindFigLines, 1, level); page;
       page = dam_NextPage(page, kKindFigLines, 1, level)) {
    const int32_t n = FigPageRecordCount(page, sizeof(QNFigRec));
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
    for (int32_t i = 0; i < n; ++i) {
      if (FigIsDeleted(recs[i])) continue;
      recs[i].status |= kFigDeleted;
      FigRunDeleted(level, recs[i]);
      ++cleared;
    }
  }
  return cleared;
}

int DrcReport_ClearErrorLevels(const DRCParam* param) {
  if (!param) return 0;
  int cleared = 0;
  if (param->flags & kDrcCommonLevel) {
    if (param->commonErrorLevel < 1) return 0;
    cleared = DrcReport_ClearLevel(param->commonErrorLevel);
  } else {
    int32_t n = 0;
    const DrcLevelEntry* e = Entries(param, &n);
    for (int32_t i = 0; i < n; ++i)
      if (e[i].errorLevel > 0) cleared += DrcReport_ClearLevel(e[i].errorLevel);
    if (param->netCompareErrorLevel > 0) cleared += DrcReport_ClearLevel(param->netCompareErrorLevel);
  }
  // Erasing a mark in place would take the copper it lies on with it: the
  // view is drawn again instead.
  if (cleared > 0) DesignRun_End(nullptr, VPT_DefaultWindow(), true);
  return 1;
}

int16_t DrcReport_EntryErrorLevel(const DRCParam* param, int32_t level) {
  int32_t n = 0;
  const DrcLevelEntry* e = Entries(param, &n);
  for (int32_t i = 0; i < n; ++i)
    if (e[i].level == level) return e[i].errorLevel;
  return 0;
}

int16_t DrcReport_LayerErrorLevel(DataPH* levels, const DRCParam* param, int32_t level) {
  if (!levels) return 0;
  const auto k = static_cast<int16_t>(level);
  const int16_t layer = TLV_Get_Layer(levels, k);
  const int32_t viaLayer = TLV_GetViaLayerIdx(levels, k);
  int32_t n = 0;
  const DrcLevelEntry* e = Entries(param, &n);
  for (int32_t i = 0; i < n; ++i) {
    const auto other = static_cast<int16_t>(e[i].level);
    if (TLV_Get_Layer(levels, other) == layer && TLV_GetViaLayerIdx(levels, other) == viaLayer &&
        TLV_Get_DrcMode(levels, other) == 0)
      return e[i].errorLevel;
  }
  return 0;
}

// ---- Report paths ---------------------------------------------------------------------

int DrcReport_MakePaths(plat::Hwnd owner, DRCParam* param, const char* folder, const char* name) {
  static constexpr const char* kExtensions[kDrcOutputSlots] = {".drc", ".net", ".idx", ".pin", ".dst"};
  if (!param) return 0;
  std::string base = folder ? folder : "";
  if (!plat::SjisEndsWithBackslash(base)) base += '\\';
  base += name ? name : "";
  std::string paths[kDrcOutputSlots];
  for (int i = 0; i < kDrcOutputSlots; ++i) {
    paths[i] = base + kExtensions[i];
    if (paths[i].size() + 1 > static_cast<size_t>(kDrcOutputPathBytes)) {
      SHELL_Port().MessageBeep(plat::MB_ICONSTOP);
      SHELL_Port().MessageBox(owner, std::string(std::strerror(ENAMETOOLONG)) + "\n" + plat::FromSjis(paths[i]),
                              EDT_LoadString(EDS_DRC_FILE_OPEN_CAPTION), plat::MB_OK | plat::MB_ICONSTOP);
      return 0;
    }
  }
  for (int i = 0; i < kDrcOutputSlots; ++i) {
    std::memset(param->outputs[i].path, 0, sizeof param->outputs[i].path);
    std::memcpy(param->outputs[i].path, paths[i].data(), paths[i].size());
  }
  return 1;
}
