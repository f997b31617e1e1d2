// The silk-cut commands, ordinary and SMD: every silk record at once, the
// silk and obstacles in a box, and one picked silk line. The SMD commands cut
// at the pads of parts on the active level instead of VIAs, pins and texts.
//
// NOTES ON THE DESIGN
// (1) Steps of BOX and SINGLE: 0 waiting for the box or pick, 1 waiting for
//     the confirming click with the silk and obstacles marked and
//     highlighted, 2 the busy request while a step runs.
// (2) The marks are taken away on every way out of step 1 (confirm, right
//     click, finish, terminate), so no record stays marked or highlighted.
// (3) The VIA-layer question is asked by the ordinary ALL and BOX before
//     anything is cut; Cancel leaves the command waiting at the same request.
// (4) SINGLE finds obstacles in a box grown by the ordinary clearance in both
//     modes; the SMD cut itself keeps the SMD clearance.
// (5) A run's marks are its run's (FUNC_RunState); what the cut keeps of the
//     marks shown, across runs and the steps made without requests, has its
//     owner in silk_cut_kept.h.
#include "editor/planes/silk_cut_cmd.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/text_record.h"
#include "core/db/store/page_lists.h"
#include "core/editops/design_run_kind.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_via.h"
#include "core/select/select_obj.h"
#include "core/select/sig_via_edit_catch.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"
#include "editor/common/step_command.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_select.h"
#include "editor/figure/fig_via_search.h"
#include "editor/parts/part_panels.h"
#include "editor/figure/pin_marked.h"
#include "editor/figure/pin_search.h"
#include "editor/parts/text_pick.h"
#include "editor/planes/planes_commands.h"
#include "editor/planes/silk_cut_kept.h"
#include "editor/planes/silk_cut_passes.h"
#include "editor/planes/silk_cut_pin_mark.h"
#include "editor/planes/silk_cut_sig_via_catch.h"
#include "editor/planes/silk_cut_silk_set.h"
#include "editor/planes/silk_cut_smd.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "platform/sjis.h"

namespace {

constexpr uint32_t kMark = 2, kSigMark = 4;
constexpr int kStepWait = 0, kStepConfirm = 1, kStepBusy = 2;
constexpr uint32_t kSilkDataType = 5;

const char* const kTypeNames[16] = {"ＱＮ論理層", "図形層", "配線層", "レジスト層", "ペースト層", "シルク層",
                                    "寸法線層", "外形層", "エリア指定層", "シールド層", "部品層", "ワーク層",
                                    "システム層", "ポイント層", "ラッツ層", "配線層２"};

plat::Hwnd View() { return SHELL_Port().ViewWindow(); }
SilkSettings& S() { return SILK_Settings(); }
bool Smd() { return S().smdMode.load(std::memory_order_relaxed) != 0; }
int32_t Units(double mm) { return static_cast<int32_t>(mm * kUnitsPerMm); }
int32_t Clearance() { return Units(S().clearance.load(std::memory_order_relaxed)); }
int16_t ActiveLevel(DDMContext* ctx) {
  DataPH* levels = TLV_Of(ctx);
  return levels ? TLV_GetActiveLevel(levels) : int16_t{0};
}

// Cancel answers false.
bool ViaLayerConfirmed(DDMContext* ctx) {
  const std::string text = SilkCut_ViaLayerQuestion(ctx, SilkCut_ViaLayerLevel(ctx));
  return VIEW_MessageBox(View(), text, "シルクカット", plat::MB_OKCANCEL | plat::MB_ICONINFORMATION) == plat::IDOK;
}

using Marks = SilkCutMarks;

// What a box or single run keeps between its steps: its run's (FUNC_RunState).
struct CutState {
  Marks marks;
};

// The live signal vias with mark 4, as copies with the stored via each came
// from, in the order of the nets' via pages.
std::vector<DDMLRec> MarkedSigVias(DDMContext* ctx) {
  std::vector<DDMLRec> out;
  SelCondition* any = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  SelectObj* nets = any ? DDM_GetNetGroups(ctx, any) : nullptr;
  if (any) DDM_DelSelCondition(ctx, any);
  DDMLHead* list = nets ? DDM_SigToDDMV2(ctx, nets) : nullptr;
  for (int32_t i = 0, count = list ? DDM_GetDDMLDataNum(list) : 0; i < count; ++i) {
    const DDMLRec& v = DDML_Records(list)[i];
    if (!(v.fig.status & kSigStsDeleted) && (v.fig.status & kSigMark)) out.push_back(v);
  }
  if (list) MemFree(nullptr, list, nullptr);
  if (nets) DDM_SelectObjFree(ctx, nets);
  return out;
}


// The marks of the kinds in 'm' shown (on) or taken away with their marks.
void ShowMarks(DDMContext* ctx, const Marks& m, int on) {
  if (m.lines) {
    PdlSetSelectByFlag(ctx, kMark, on, on, 0);
    PdlPaintByFlag(ctx, View(), kMark, 1, 0);
  }
  if (m.vias) {
    PdvSetSelectByFlag(kMark, on, on);
    PdvPaintByFlag(kMark, 1);
  }
  if (m.pins && SILKCUT_Kept().markedPins.kept) {
    SilkCut_PinShowMarked(ctx, View(), SILKCUT_Kept().markedPins.pins, kMark, on);
  } else if (m.pins) {
    PdpPinSetEditFlags(kMark, on, on);
    PdpPinPaintMarked(ctx, View(), kMark);
  }
  if (m.texts) {
    PdtSetEditFlagsMarked(kMark, on, on);
    PdtDrawMarked(kMark, 1);
  }
  if (m.sigVias) SilkCut_SigViaMarkDisp(ctx, on);
  if (m.padLines) {
    SilkCut_SMDLinFlags(ctx, kMark, on, on, ActiveLevel(ctx));
    SilkCut_SMDLinPaint(ctx, kMark);
  }
  if (m.padPlanes) SilkCut_SMDPlnFlags(ctx, kMark, on, on, ActiveLevel(ctx));
  SILKCUT_Kept().caughtSigVias = SilkCutKept::SigVias{};  // taken or not wanted
}

// The mark taken from every record of a data kind.
template <typename Rec>
void ClearMark(int kind) {
  for (DataPH* p = dam_PrevPage(nullptr, kind, 0, 0); p; p = dam_PrevPage(p, kind, 0, 0))
    for (int32_t i = 0, n = dam_Get_cnt_of_DataPH(p); i < n; ++i)
      static_cast<Rec*>(DAM_GetPageData(p))[i].status &= ~kMark;
}

// Every mark of the kinds in 'm' cleared.
void DropMarks(DDMContext* ctx, const Marks& m) {
  ShowMarks(ctx, m, 0);
  if (m.lines) ClearMark<QNFigRec>(kKindFigLines);
  if (m.vias) ClearMark<QNFigRec>(kKindFigVias);
  if (m.pins) ClearMark<QNFigRec>(kKindPartPins);
  SILKCUT_Kept().markedPins = SilkCutKept::Pins{};
  if (m.texts) ClearMark<TextRec>(kKindTexts);
  if (m.padLines) SilkCut_SMDLinClear(kMark);
  if (m.padPlanes) SilkCut_SMDPlnClear(kMark);
}

// Obstacles in the box marked as the settings choose; SINGLE (near) marks
// the pads its search box reaches.
Marks MarkObstacles(DDMContext* ctx, const MinMaxRect& b, bool near) {
  Marks m;
  if (Smd()) {
    const int16_t level = ActiveLevel(ctx);
    m.padLines = near ? SilkCut_SMDLinMarkNear(ctx, true, level, b, kMark) : SilkCut_SMDLinMarkBox(ctx, true, level, b, kMark);
    m.padPlanes = near ? SilkCut_SMDPlnMarkNear(ctx, true, level, b, kMark) : SilkCut_SMDPlnMarkBox(ctx, true, level, b, kMark);
    return m;
  }
  SilkCutKept& kept = SILKCUT_Kept();
  kept.caughtSigVias.kept = false;
  kept.markedPins = SilkCutKept::Pins{};
  if (S().viaPin.load(std::memory_order_relaxed)) {
    m.vias = PdvSelectBox(ctx, 1, 0, b.minx, b.miny, b.maxx, b.maxy, kMark);
    if (silk_cut::LiteralWalk()) {
      m.pins = PdpPinBoxMark(ctx, 1, b, kMark);
      m.sigVias = DDM_SigVia_BoxCatch(ctx, View(), b.minx, b.miny, b.maxx, b.maxy, kSigMark);
    } else {
      m.pins = SilkCut_PinBoxMark(ctx, b, kMark, &kept.markedPins.pins);
      m.sigVias = SilkCut_SigViaBoxCatch(ctx, b, kSigMark, &kept.caughtSigVias.recs);
      kept.markedPins.kept = kept.caughtSigVias.kept = true;
    }
  }
  if (S().cutTexts.load(std::memory_order_relaxed)) m.texts = PdtBoxMark(1, 0, b.minx, b.miny, b.maxx, b.maxy, kMark);
  return m;
}

int ShownPanel() { return Smd() ? kSilkCutSmdPanelNo : kSilkCutPanelNo; }


// The marked silk cut against the marked obstacles, the marks taken away.
// How many records the cut made; 0 without a run.
int32_t RunMarked(DDMContext* ctx, CutState& s, bool run) {
  int32_t cut = 0;
  if (run && s.marks.lines) {
    SilkCutKinds k;
    k.vias = s.marks.vias > 0, k.pins = s.marks.pins > 0, k.sigVias = s.marks.sigVias > 0, k.texts = s.marks.texts > 0;
    k.padLines = s.marks.padLines > 0, k.padPlanes = s.marks.padPlanes > 0;
    cut = SilkCutRunAll(ctx, 1, k);
  }
  DropMarks(ctx, s.marks);
  s.marks = Marks{};
  return cut;
}

void CutMarked(DDMContext* ctx, StepCmd& r, CutState& s, bool run) {
  r.CloseTop();
  r.Push(DIN_REQ_NONE, PROMPT_WORKING, kStepBusy);
  const int cursor = MAIN_SetCursorKind(2);
  // A run over the design: each line it cuts is told as it goes; the end
  // draws the view again (taking the marks away) and, after a cut, asks the
  // members to redraw.
  const int32_t cut = RunMarked(ctx, s, run);
  DesignRun_End(ctx, View(), cut > 0);
  MAIN_SetCursorKind(cursor);
  r.CloseTop();
}

CutState& StateOf(const StepCmd& c) { return FUNC_RunState<CutState>(c.row); }

// The base of the three commands: one request waiting (a box, a pick or the
// whole design's click), the panel of the mode shown.
StepCommand SilkCutCommand(int waitType, int waitPrompt) {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_PARTS;
  d.start = [waitType, waitPrompt](StepCmd& c, int) {
    c.Push(waitType, waitPrompt, kStepWait);
    PANEL_Show(ShownPanel());
    return StepNext::kStay;
  };
  return d;
}

// Box and single: the marks shown wait for the click that cuts (after the
// via layers' question when vias or pins are in the box) or the right click
// that drops them; every way out of the question drops them too. Finish and
// back at the box or pick drop a given corner first; the engine may close
// them only there.
StepCommand MarkedCutCommand(int waitType, int waitPrompt, StepHook input) {
  StepCommand d = SilkCutCommand(waitType, waitPrompt);
  const auto answered = [waitType, waitPrompt](StepCmd& c, const StepAns& a) {
    CutState& s = StateOf(c);
    if (a.kind == DIN_ANS_CLICK && waitType == DIN_REQ_BOX && s.marks.vias + s.marks.pins + s.marks.sigVias > 0 &&
        !ViaLayerConfirmed(c.ctx))
      return StepNext::kStay;
    CutMarked(c.ctx, c, s, a.kind == DIN_ANS_CLICK);
    c.Push(waitType, waitPrompt, kStepWait);
    return StepNext::kStay;
  };
  d.steps = {
      {.step = kStepWait,
       .input = input,
       .finish = StepDropPointOrEnd,
       .back = StepDropPointOrEnd,
       .closable = 1},
      {.step = kStepConfirm,
       .yes = answered,
       .no = answered,
       .leave = [](StepCmd& c, const StepAns&) {
         CutState& s = StateOf(c);
         DropMarks(c.ctx, s.marks);
         s.marks = Marks{};
       },
       .closable = 0},
      {.step = kStepBusy, .terminate = StepStay, .closable = 0},
  };
  return d;
}

// The marks of the box or pick shown and the confirming click asked for;
// without an obstacle the silk marks are dropped and the command waits.
void AskConfirm(DDMContext* ctx, StepCmd& r, CutState& s) {
  r.CloseTop();
  r.Push(DIN_REQ_NONE, PROMPT_WORKING, kStepBusy);
  ShowMarks(ctx, s.marks, 1);
  r.CloseTop();
  r.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kStepConfirm);
}

StepNext BoxInput(StepCmd& c, const StepAns& a) {
  DinRequest* req = a.req;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  DIN_GetItemPoint(req, 1, &x1, &y1);
  DIN_GetItemPoint(req, 2, &x2, &y2);
  while (DIN_GetItemCount(req) > 0) DIN_DropLastItem(req);
  const MinMaxRect box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  const int32_t lines = PdlSelectBox(c.ctx, 1, 0, 0, 1, box.minx, box.miny, box.maxx, box.maxy, kMark);
  if (lines == 0) return StepNext::kStay;
  Marks m = MarkObstacles(c.ctx, box, false);
  m.lines = lines;
  if (!m.Obstacles()) {
    DropMarks(c.ctx, m);
    return StepNext::kStay;
  }
  CutState& s = StateOf(c);
  s.marks = m;
  AskConfirm(c.ctx, c, s);
  return StepNext::kStay;
}

// The silk line at the point marked with the obstacles near it; false when
// there is nothing to cut (with a beep where the command beeps).
bool PickSingle(DDMContext* ctx, FmtXY at, Marks* out) {
  DataPH* page = nullptr;
  QNFigRec* line = PdlCatchLineAll(ctx, 0, 0, at, 0, &page);
  if (!line || !page) return false;
  DataPH* levels = TLV_Of(ctx);
  const auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1));
  if (!levels || TLV_GetLevCode_DatType(levels, level) != kSilkDataType) {
    SHELL_Port().MessageBeep(plat::MB_OK);
    return false;
  }
  if (TLV_Get_DispSts(levels, level) & kLevDispHidden) return false;
  const MinMaxRect own{std::min(line->u.ends.x1, line->u.ends.x2), std::min(line->u.ends.y1, line->u.ends.y2),
                       std::max(line->u.ends.x1, line->u.ends.x2), std::max(line->u.ends.y1, line->u.ends.y2)};
  const int32_t grow = Clearance() + SilkCut_LineWidth(ctx, *line);
  const MinMaxRect box{own.minx - grow, own.miny - grow, own.maxx + grow, own.maxy + grow};
  ClearMark<QNFigRec>(kKindFigLines);  // only this line carries the mark
  line->status |= kMark;
  Marks m = MarkObstacles(ctx, box, true);
  m.lines = 1;
  if (!m.Obstacles()) {
    SHELL_Port().MessageBeep(plat::MB_OK);
    line->status &= ~kMark;
    return false;
  }
  *out = m;
  return true;
}

StepNext SingleInput(StepCmd& c, const StepAns& a) {
  int x = 0, y = 0;
  DIN_GetItemPoint(a.req, 1, &x, &y);
  DIN_DropLastItem(a.req);
  CutState& s = StateOf(c);
  if (PickSingle(c.ctx, FmtXY{x, y}, &s.marks)) AskConfirm(c.ctx, c, s);
  return StepNext::kStay;
}

// The whole design on one click (after the via layers' question); a right
// click ends; the engine may not close it.
StepCommand AllCutCommand() {
  StepCommand d = SilkCutCommand(DIN_REQ_CLICK, PROMPT_CONFIRM);
  d.steps = {StepQuestion(
      kStepWait,
      [](StepCmd& c, const StepAns&) {
        if (!Smd() && S().viaPin.load(std::memory_order_relaxed) && !ViaLayerConfirmed(c.ctx)) return StepNext::kStay;
        c.CloseTop();
        c.Push(DIN_REQ_NONE, PROMPT_WORKING, kStepBusy);
        const int cursor = MAIN_SetCursorKind(2);
        DesignRun_End(c.ctx, View(), SilkCutRunAll(c.ctx, 0) > 0);
        MAIN_SetCursorKind(cursor);
        return StepNext::kEnd;
      },
      StepEnd)};
  return d;
}


}  // namespace

int32_t SilkCutRunAll(DDMContext* ctx, int mode, const SilkCutKinds& kinds) {
  int32_t cut = 0;
  if (Smd()) {
    const int32_t c = Units(S().smdClearance.load(std::memory_order_relaxed));
    if (kinds.padLines) cut += SilkCut_SMDLINLine(ctx, mode, ActiveLevel(ctx), c);
    if (kinds.padPlanes) cut += SilkCut_SMDPLNLine(ctx, mode, ActiveLevel(ctx), c);
    return cut;
  }
  const int32_t c = Clearance();
  if (S().viaPin.load(std::memory_order_relaxed)) {
    if (kinds.vias) cut += SilkCut_ViaPins(ctx, mode, kKindFigVias, c);
    if (kinds.pins) cut += SilkCut_ViaPins(ctx, mode, kKindPartPins, c);
    if (kinds.sigVias) {
      if (const SilkCutKept::SigVias& marked = SILKCUT_Kept().markedSigVias; mode == 1 && marked.kept) {
        std::vector<QNFigRec> vias;
        for (const DDMLRec& v : marked.recs) vias.push_back(v.fig);
        cut += SilkCut_SigViaList(ctx, vias, c);
      } else {
        cut += SilkCut_SigVias(ctx, mode, c);
      }
    }
  }
  if (S().cutTexts.load(std::memory_order_relaxed) && kinds.texts) cut += SilkCut_Texts(ctx, mode, c);
  return cut;
}

std::string SilkCut_ViaLayerQuestion(DDMContext* ctx, int16_t level) {
  DataPH* levels = TLV_Of(ctx);
  void* vias = TVT_Of(ctx);
  std::string viaName;
  if (levels && vias) {
    const int32_t idx = TLV_GetViaLayerIdx(levels, level);
    if (ViaLayerRec* row = TVT_GetViaLayerRec(TVT_Get_TvtViaLayerTbl(vias), idx))
      viaName = plat::FromSjis(TVT_GetViaLayerViaLevName(row));
  }
  const uint32_t type = levels ? TLV_GetLevCode_DatType(levels, level) & 0xF : 0;
  return "カット対象VIAレイヤーは　" + viaName + " （用途: " + kTypeNames[type] + "） です\n\n実行してよろしいですか？\n";
}

bool SilkCut_SinglePick(DDMContext* ctx, FmtXY at) {
  Marks& single = SILKCUT_Kept().single;
  if (!PickSingle(ctx, at, &single)) return false;
  ShowMarks(ctx, single, 1);
  return true;
}

void SilkCut_SingleConfirm(DDMContext* ctx) {
  CutState s;
  s.marks = std::exchange(SILKCUT_Kept().single, Marks{});
  RunMarked(ctx, s, true);
}

int32_t SilkCut_SigViaMarkDisp(DDMContext* ctx, int on) {
  if (SilkCut_ViaLayerLevel(ctx) == 0 || !ctx) return 0;
  SilkCutKept& kept = SILKCUT_Kept();
  SilkCutKept::SigVias& marked = kept.markedSigVias;
  if (on && kept.caughtSigVias.kept) marked.recs = std::move(kept.caughtSigVias.recs);
  else if (on || !marked.kept) marked.recs = MarkedSigVias(ctx);
  marked.kept = on && !silk_cut::LiteralWalk();
  for (DDMLRec& v : marked.recs) {
    QNFigRec shown = v.fig;
    if (on) {
      shown.status |= kFigHeld;
    } else {
      shown.status &= ~kFigHeld;
      if (auto* stored = static_cast<SigVia*>(const_cast<void*>(v.source))) stored->status &= ~kSigMark;
    }
    PdvPaintVia(nullptr, &shown, 1);
  }
  const auto n = static_cast<int32_t>(marked.recs.size());
  if (!on) marked.recs.clear();
  return n;
}

namespace {

int AllCommand(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = AllCutCommand();
  return StepCommandCall(row, flag, req, cmd);
}

int BoxCommand(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = MarkedCutCommand(DIN_REQ_BOX, PROMPT_SILK_CUT_BOX, BoxInput);
  return StepCommandCall(row, flag, req, cmd);
}

int SingleCommand(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = MarkedCutCommand(DIN_REQ_POINT, PROMPT_SILK_CUT_LINE, SingleInput);
  return StepCommandCall(row, flag, req, cmd);
}

// Every handler writes its mode before its worker runs.
template <int Mode, int (*Worker)(const FuncTblRec*, int, DinRequest*)>
int InMode(const FuncTblRec* row, int flag, DinRequest* req) {
  S().smdMode.store(Mode, std::memory_order_relaxed);
  return Worker(row, flag, req);
}

}  // namespace

int CMD_SilkCutAll(const FuncTblRec* row, int flag, DinRequest* req) { return InMode<0, AllCommand>(row, flag, req); }
int CMD_SilkCutBox(const FuncTblRec* row, int flag, DinRequest* req) { return InMode<0, BoxCommand>(row, flag, req); }
int CMD_SilkCutSingle(const FuncTblRec* row, int flag, DinRequest* req) {
  return InMode<0, SingleCommand>(row, flag, req);
}
int CMD_SilkCutAllSmd(const FuncTblRec* row, int flag, DinRequest* req) {
  return InMode<1, AllCommand>(row, flag, req);
}
int CMD_SilkCutBoxSmd(const FuncTblRec* row, int flag, DinRequest* req) {
  return InMode<1, BoxCommand>(row, flag, req);
}
int CMD_SilkCutSingleSmd(const FuncTblRec* row, int flag, DinRequest* req) {
  return InMode<1, SingleCommand>(row, flag, req);
}
