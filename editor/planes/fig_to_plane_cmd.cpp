// The figure-to-plane command.
//
// NOTES ON THE DESIGN
// (1) The picked chains are kept as {page number, index} lists: figure pages
//     can move between the command's calls, so the records are looked up
//     again only when the plane is made.
// (2) Every figure line of a picked chain is reported locked; it is reported
//     unlocked when its chain is taken back or the plane is refused, and
//     deleted (by the delete itself) when the plane is made.
#include "editor/planes/fig_to_plane_cmd.h"

#include <vector>

#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_element_list.h"
#include "core/db/figures/outline_trace.h"
#include "core/db/planes/plane_class.h"
#include "core/db/planes/plane_from_figures.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/tables/plane_line_table.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_element_edit.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_select.h"
#include "editor/planes/plane_chain_search.h"
#include "editor/planes/plane_create_cmd.h"
#include "editor/planes/plane_drc.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/planes/plane_marked.h"
#include "editor/planes/plane_whole_ops.h"
#include "editor/planes/planes_commands.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "platform/ui_thread.h"

namespace {

constexpr int kPromptOutline = 49, kPromptVoid = 11, kPromptConfirm = 8;
constexpr int kHatchPanel = 6;
enum Step { kOutline = 0, kVoids = 1, kConfirm = 2 };

using Chain = std::vector<PdlElement>;

// What a run keeps between its steps: its run's (FUNC_RunState).
struct State {
  int16_t level = 0;          // the first chain's, 0 before it
  std::vector<Chain> chains;  // the outline first
};
State& StateOf(const FigCmd& c) { return FUNC_RunState<State>(c.row); }

void Flush() { TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr); }

QNFigRec* Record(DDMContext* ctx, const PdlElement& e) {
  return ctx ? PdlElementRecord(DDM_GetDamHandle(ctx), e, nullptr) : nullptr;
}

void ReportRecords(DDMContext* ctx, int operation, const Chain& chain) {
  for (const PdlElement& e : chain)
    if (const QNFigRec* r = Record(ctx, e))
      TZMC_UpdateData(TZMC_GetClient(), operation, kPageCodeFigLinePage, 0, 0, r->elementNo, 0, 0, 0, 0, nullptr);
}

void Select(DDMContext* ctx, const Chain& chain, int select, int highlight, int paint) {
  PdlListSetSelect(ctx, static_cast<int32_t>(chain.size()), chain.data(), select, highlight, paint);
}

// The last chain given up: unhighlighted, its lines unlocked.
void DropLastChain(const FigCmd& c) {
  State& s = StateOf(c);
  Select(c.ctx, s.chains.back(), 0, 0, 1);
  ReportRecords(c.ctx, kTzmcUnlock, s.chains.back());
  s.chains.pop_back();
}

void LineCheckMessage(const FigCmd& c) {
  static const char* const kTexts[] = {"Ｄコードの設定がありません.", "端点形状が○ではありません.",
                                       "ライン幅の設定がありません."};
  const int fault = PzbFigToPlaneLineCheck();
  if (fault == 0) return;
  c.Beep(plat::MB_ICONHAND);
  VIEW_MessageBox(c.view, kTexts[fault - 1], FUNC_GetName(c.row), plat::MB_OK | plat::MB_ICONINFORMATION);
}

// A closed chain through the line under the cursor added; false when none.
bool AddChain(FigCmd& c, DinRequest* req) {
  State& s = StateOf(c);
  FmtXY at{};
  DataPH* page = nullptr;
  QNFigRec* rec = FigCatchAtCursor(c, req, &at, &page);
  if (!rec) return false;
  if (s.chains.empty()) LineCheckMessage(c);
  int16_t level = s.level;
  const std::vector<by_flag::Found> found = PzbFigChainCollect(c.ctx, page, rec, &level);
  if (found.empty()) {
    c.Beep(plat::MB_ICONASTERISK);
    VIEW_MessageBox(c.view, "選択したラインは閉図形ではありません。\nライン端点の接続を確認して下さい", "塗り込み化",
                    plat::MB_OK | plat::MB_ICONWARNING);
    return false;
  }
  Chain chain;
  for (by_flag::Found f : found) chain.push_back({PdlFoundAt(f).page->pageNo, f.index});
  Select(c.ctx, chain, 0, 1, 1);
  ReportRecords(c.ctx, kTzmcLock, chain);
  Flush();
  s.level = level;
  s.chains.push_back(std::move(chain));
  return true;
}

// The new plane from the chains: null when a record has gone or no page
// could be had.
DataPH* MakePlane(const State& s, DDMContext* ctx, int32_t elementNo, MinMaxRect* area) {
  std::vector<std::vector<QNFigRec*>> figures;
  for (const Chain& chain : s.chains) {
    figures.emplace_back();
    for (const PdlElement& e : chain) {
      QNFigRec* r = Record(ctx, e);
      if (!r) return nullptr;
      figures.back().push_back(r);
    }
  }
  std::vector<PdlChain> chains;
  for (const auto& f : figures) chains.push_back({static_cast<int32_t>(f.size()), f.data()});
  std::vector<const PdlChain*> list;
  for (const PdlChain& ch : chains) list.push_back(&ch);
  const PdlPolygonSet set{s.level, static_cast<int32_t>(list.size()), elementNo, list.data()};
  return APL_PZB_PDLtoPZB(&set, PzbGetHatchAngle(PZB_Get_PzbClass()), area);
}

void Convert(FigCmd& c) {
  State& s = StateOf(c);
  MinMaxRect area{150000000, 150000000, -150000000, -150000000};
  if (c.ctx) DDM_Open_PlaneLineTable(c.ctx);
  int32_t elementNo = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &elementNo, 1);
  DataPH* plane = MakePlane(s, c.ctx, elementNo, &area);
  for (auto it = s.chains.rbegin(); it != s.chains.rend(); ++it) Select(c.ctx, *it, 1, 0, 1);
  const int16_t planePage = plane ? dam_GetPageNo(plane) : 0;
  const bool made = plane && PlaneDrc(plane, 1, static_cast<const PzbRec*>(DAM_GetPageData(plane))[0].head.lineNo,
                                      kPlaneDrcFromFigures) == 0;
  if (!made) {
    if (plane) {
      PzbMarkPageDeleted(dam_GetDataInPage(kKindPlanes, planePage));
      TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, kPageCodePlanePage, 0, 0, elementNo, 0, 0, 0, 0, nullptr);
    } else {
      c.Beep(plat::MB_ICONHAND);
    }
    while (!s.chains.empty()) DropLastChain(c);
    Flush();
  } else {
    for (auto it = s.chains.rbegin(); it != s.chains.rend(); ++it) {
      Select(c.ctx, *it, 0, 0, 0);
      PdlTaperDeleteList(static_cast<int32_t>(it->size()), it->data(), 1);
    }
    s.chains.clear();
    plane = dam_GetDataInPage(kKindPlanes, planePage);
    const int32_t bytes = static_cast<int32_t>(kDataPHBytes + sizeof(PzbRec) * static_cast<size_t>(plane->cnt));
    TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kPageCodePlanePage, 0, 0, 0, 0, 0,
                    static_cast<const PzbRec*>(DAM_GetPageData(plane))[0].head.hatchAngle, bytes, plane);
  }
  s.level = 0;
  const int32_t r[4] = {area.minx, area.miny, area.maxx, area.maxy};
  VIEW_Invalidate(r, 1, 1);
  c.CloseTop();
  c.CloseTop();
}

int OnInput(FigCmd& c, DinRequest* req) {
  State& s = StateOf(c);
  const int step = req->step;
  if (step == kOutline) {
    s.level = 0;
    if (AddChain(c, req)) c.Push(DIN_REQ_POINT, kPromptVoid, kVoids);
  } else if (step == kVoids) {
    AddChain(c, req);
  }
  return 0;
}

int OnBack(FigCmd& c, DinRequest* req) {
  State& s = StateOf(c);
  switch (req->step) {
    case kOutline:
      return c.End(true);
    case kVoids:
      DropLastChain(c);
      Flush();
      if (s.chains.empty()) {
        s.level = 0;
        c.CloseTop();
      }
      return 0;
    default:  // the question: back to the voids
      c.CloseTop();
      return 0;
  }
}

int FigToPlaneAnswer(FigCmd& c, DinRequest* req) {
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      return OnInput(c, req);
    case DIN_ANS_CLICK:
      if (step == kConfirm) Convert(c);
      return 0;
    case DIN_ANS_RCLICK:
      if (step == kConfirm) c.CloseTop();
      return 0;
    case DIN_ANS_FINISH:
      if (FigModesWereOn()) return 0;
      if (step == kOutline) return c.End(true);
      if (step == kVoids) c.Push(DIN_REQ_CLICK, kPromptConfirm, kConfirm);
      else c.CloseTop();
      return 0;
    case DIN_ANS_BACK:
      if (FigModesWereOn()) return 0;
      return OnBack(c, req);
    case DIN_ANS_CLOSE:
      DIN_SetCloseReply(req, step == kOutline ? 1 : 0);
      return 0;
    case DIN_ANS_TERMINATE:
      if (step != kOutline) return 0;
      FUNC_ResetZahyouModes();
      return c.End(true);
    case DIN_ANS_PANEL:
      return 0;
    default:
      return 2;
  }
}

int FigToPlaneStart(FigCmd& c) {
  State& s = StateOf(c);
  s.level = 0;
  s.chains.clear();
  FigLineUsedClear();
  c.Push(DIN_REQ_POINT, kPromptOutline, kOutline);
  plat::CallOnUiThread([] { PANEL_Show(kHatchPanel); });
  return 0;
}

}  // namespace

int PzbFigToPlaneLineCheck() {
  for (int kind : {kPzbLineCheckWidth, kPzbLineCheckShape, kPzbLineCheckDcode})
    if (PzbPlaneLineCheck(kind)) return kind;
  return 0;
}

int CMD_FigureToPlane(const FuncTblRec* row, int flag, DinRequest* req) {
  return FigCommandCall(row, flag, req, FigToPlaneStart, FigToPlaneAnswer, kPlaneDataKind);
}
