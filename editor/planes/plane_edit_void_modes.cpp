// The void modes of the plane edit command and the chain list of void add.
//
// NOTES ON THE DESIGN
// (1) Void add does not edit the plane in the plane edit work: it takes the
//     plane apart into chains (copies held by the list), appends the closed
//     chains of figure lines the user picks (each checked at once as the
//     plane it would give), and at the finish or a mode button makes the
//     whole list into a new plane page, which replaces the old one.
// (2) The replacement is a new element for the other members: it takes an
//     element number and carries the old plane's net, hatching angle and
//     plane-line number over. Every consumed figure line is reported deleted
//     by its delete; the run's edit batch, which holds the old plane, takes
//     the new one as new and at the mode's finish reports the old plane
//     deleted (its delete ends its lock) and the new one registered.
// (3) Void move and void delete edit the work like the vertex modes and
//     follow the same skeleton.
#include "editor/planes/plane_edit_void_modes.h"

#include <algorithm>

#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_line.h"
#include "core/db/store/design_context.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_element_edit.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_select.h"
#include "editor/planes/plane_catch.h"
#include "editor/planes/plane_chain_search.h"
#include "editor/planes/plane_drc.h"
#include "editor/planes/plane_edit_cmd.h"
#include "editor/planes/plane_edit_display.h"
#include "editor/planes/plane_edit_undo.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/planes/plane_marked.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/planes/plane_register.h"
#include "editor/planes/plane_rubber.h"
#include "editor/planes/plane_whole_ops.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"

namespace {

constexpr int16_t kLineKind = 1297, kArcCw = 1313, kArcCcw = 1314;

const PzbRec* Recs(const DataPH* p) { return static_cast<const PzbRec*>(DAM_GetPageData(const_cast<DataPH*>(p))); }

// ---- plane to chains ----

struct ChainBuilder {
  PzbChain chain;
  int32_t lineNo;
  void Add(const QNFigRec& rec) {
    chain.entries.push_back({0, int32_t(chain.copies.size())});
    chain.copies.push_back(rec);
  }
  void Line(FmtXY a, FmtXY b) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kLineKind, &r, lineNo, -1, -1, -1, a.x, a.y, b.x, b.y);
    Add(r);
  }
  void Arc(int16_t kind, FmtXY a, FmtXY b, FmtXY centre, int32_t radius) {
    QNFigRec r{};
    FmtXY mid = a;
    PDL_MakeNewQNArc(kind, &r, lineNo, -1, -1, -1, 1, &a, &b, &mid, &centre, &radius);
    Add(r);
  }
};

// One figure (its head at r[0], n records after it) as a chain.
PzbChain FigureChain(const PzbRec* r, int32_t n, int32_t lineNo) {
  ChainBuilder b{{}, lineNo};
  const int32_t ox = r[0].head.ox, oy = r[0].head.oy;
  auto at = [&](int32_t k) { return FmtXY{ox + r[k].pt.x, oy + r[k].pt.y}; };
  if (n == 3 && (r[3].pt.kind == kPzbArcCw || r[3].pt.kind == kPzbArcCcw)) {
    b.Arc(kArcCcw, at(2), at(1), at(3), r[3].pt.length);
    return b.chain;
  }
  FmtXY prev = at(1);
  for (int32_t k = 1; k <= n; ++k) {
    switch (r[k].pt.kind) {
      case kPzbStartPoint:
        prev = at(k);
        break;
      case kPzbPoint:
        if (k == 1) break;  // the closing record
        b.Line(prev, at(k));
        prev = at(k);
        break;
      case kPzbArcCw:
      case kPzbArcCcw: {
        const FmtXY end = k < n ? at(k + 1) : at(1);
        b.Arc(r[k].pt.kind == kPzbArcCw ? kArcCw : kArcCcw, prev, end, at(k), r[k].pt.length);
        prev = end;
        ++k;
        break;
      }
      default:
        break;
    }
  }
  if (n >= 1 && r[n].pt.kind == kPzbPoint) b.Line(prev, at(1));
  return b.chain;
}

// ---- void add ----

// Each mode's state lives in the plane edit's run.
struct VoidAddState {
  PzbChainList list;
  int32_t planeChains = 0;
  int32_t hatch = 0;
  int16_t oldPage = 0;
};

struct VoidEditState {
  int done = 0;
  int32_t figure = 0, vertex = 0;
  FmtXY from{};
};
struct VoidMoveState : VoidEditState {};
struct VoidDeleteState : VoidEditState {};

VoidAddState& AddState(const PzbModeCall& m) { return FUNC_RunState<VoidAddState>(m.c.row); }

DataPH* OldPlane(const VoidAddState& a) {
  return a.oldPage > 0 ? dam_GetDataInPage(kKindPlanes, a.oldPage) : nullptr;
}

int32_t OldLineNo(const VoidAddState& a) {
  const DataPH* old = OldPlane(a);
  return old && old->cnt > 0 ? Recs(old)[0].head.lineNo : 0;
}

std::vector<PdlElement> Picked(const PzbChain& chain) {
  std::vector<PdlElement> out;
  for (const PdlElement& e : chain.entries)
    if (e.page != 0) out.push_back(e);
  return out;
}

void TakeLastChainOut(DDMContext* ctx, VoidAddState& a) {
  const std::vector<PdlElement> e = Picked(a.list.chains.back());
  PdlListSetSelect(ctx, int32_t(e.size()), e.data(), 0, 0, 1);
  a.list.chains.pop_back();
}

// The chain through the figure line under the point appended when it closes
// on the plane's level and the plane it gives passes the plane check.
void AddChain(PzbModeCall& m, FmtXY p) {
  FigCmd& c = m.c;
  VoidAddState& a = AddState(m);
  DataPH* page = nullptr;
  QNFigRec* rec = PdlCatchLine(c.ctx, 0, 0, p, 0, &page);
  if (!rec) {
    c.Beep(plat::MB_ICONASTERISK);
    return;
  }
  PdlClearStatusAndWork(2);
  int16_t level = a.list.level;
  const std::vector<by_flag::Found> found = PzbFigChainCollect(c.ctx, page, rec, &level);
  if (found.empty()) {
    c.Beep(plat::MB_ICONASTERISK);
    VIEW_MessageBox(c.view, "選択したラインは閉図形ではありません。\nライン端点の接続を確認して下さい", "塗り込み化",
                    plat::MB_OK | plat::MB_ICONWARNING);
    return;
  }
  PzbChain chain;
  for (by_flag::Found f : found) chain.entries.push_back({PdlFoundAt(f).page->pageNo, f.index});
  PdlListSetSelect(c.ctx, int32_t(chain.entries.size()), chain.entries.data(), 0, 1, 1);
  a.list.chains.push_back(std::move(chain));
  MinMaxRect area{150000000, 150000000, -150000000, -150000000};
  std::vector<unsigned char> image = PzbChainListToImage(c.ctx, a.list, a.hatch, &area);
  const int32_t lineNo = OldLineNo(a);
  bool refused = image.empty();
  if (!refused) {
    auto* h = reinterpret_cast<DataPH*>(image.data());
    static_cast<PzbRec*>(DAM_GetPageData(h))[0].head.lineNo = lineNo;
    refused = PlaneDrc(h, a.list.level, lineNo, kPlaneDrcEdit) == 1;
  }
  if (refused) TakeLastChainOut(c.ctx, a);
}

// The list made into the new plane that replaces the old one; the consumed
// figure lines deleted. The new page, or null when it could not be made
// (the old plane and the lines then stay).
DataPH* Replace(PzbModeCall& m) {
  VoidAddState& a = AddState(m);
  DataPH* old = OldPlane(a);
  if (!old || a.list.chains.empty()) return nullptr;
  const int32_t lineNo = OldLineNo(a);
  const int32_t net = dam_Get_key_of_DataPH(old, 3);
  const int32_t phNet = old->cnt > 0 ? Recs(old)[0].head.phNet : -1;
  PzbResolvedChains resolved;
  PzbResolveChainList(m.c.ctx, a.list, resolved);
  TZMC_ReqElementNo(TZMC_GetClient(), &resolved.set.elementNo, 1);
  MinMaxRect area{150000000, 150000000, -150000000, -150000000};
  DataPH* fresh = APL_PZB_PDLtoPZB(&resolved.set, a.hatch, &area);
  if (!fresh) {
    m.c.Beep(plat::MB_ICONHAND);
    return nullptr;
  }
  const int16_t freshPage = dam_GetPageNo(fresh);
  dam_Set_key_of_DataPH(fresh, 3, net);
  fresh = dam_GetDataInPage(kKindPlanes, freshPage);
  auto* r = static_cast<PzbRec*>(DAM_GetPageData(fresh));
  r[0].head.lineNo = lineNo;
  for (int32_t i = 0; i < fresh->cnt; ++i)
    if (PzbIsHead(r[i].head.kind)) r[i].head.phNet = phNet;
  m.held.New(m.c.ctx, freshPage);
  m.held.Shown(m.c.ctx, m.c.view, PzbModePlane(m));
  for (auto c = a.list.chains.rbegin(); c != a.list.chains.rend(); ++c) {
    const std::vector<PdlElement> e = Picked(*c);
    if (e.empty()) continue;
    PdlListSetSelect(m.c.ctx, int32_t(e.size()), e.data(), 0, 0, 0);
    PdlDeleteList(m.c.ctx, m.batch, int32_t(e.size()), e.data());
  }
  a.list.chains.clear();
  old = OldPlane(a);
  if (old) old->status |= kPlanePageDeleted;
  return dam_GetDataInPage(kKindPlanes, freshPage);
}

void EndVoidAdd(PzbModeCall& m, bool modeButton) {
  DataPH* fresh = Replace(m);
  if (fresh) m.pickedPage = dam_GetPageNo(fresh);
  AddState(m).list = PzbChainList{};
  PzbModeCloseAll(m);
  if (modeButton)
    m.modeChanged = 1;
  else
    m.needPick = 1;
}

void StartVoidAdd(PzbModeCall& m) {
  VoidAddState& a = AddState(m);
  a = VoidAddState{};
  if (m.pickedPage < 0) return;
  PzbEditRelease(m.work.page, 0);
  a.oldPage = int16_t(m.pickedPage);
  DataPH* old = OldPlane(a);
  if (!old) return;
  // Drawn highlighted from its page while the chains are picked.
  m.held.Remark(PzbModePlane(m), PlaneEditKind::Hold::kPickedInView);
  if (!PzbPlaneToChainList(m.c.ctx, old, a.list, &a.hatch, &a.planeChains)) return m.c.Beep(plat::MB_ICONHAND);
  m.c.Push(DIN_REQ_POINT, PROMPT_VOID, m.Step(1));
}

// ---- void move and delete ----

bool CatchVoid(PzbModeCall& m, VoidEditState& s, FmtXY p) {
  if (PzbEditCatchVertex(2, 0, p, &s.figure, &s.vertex) != 1) {
    m.c.Beep(plat::MB_ICONHAND);
    return false;
  }
  PzbEditMarkFigure(m.work);
  return true;
}

template <typename State>
PzbModeDone DoneOf() {
  return [](PzbModeCall& m) -> int& { return FUNC_RunState<State>(m.c.row).done; };
}

// Void move: the island picked, then the point it goes to.
PzbMode VoidMoveMode() {
  const PzbModeDone done = DoneOf<VoidMoveState>();
  PzbModeStep to{.k = 2, .panel = PzbModeSwitchAbove(done, false)};
  to.input = [](PzbModeCall& m) {
    VoidEditState& s = FUNC_RunState<VoidMoveState>(m.c.row);
    const FmtXY at = FigSnapPoint(m.req);
    DIN_DropLastItem(m.req);
    if (!PzbEditShiftVoid(m.work, kPzbUndoVoidShift, {at.x - s.from.x, at.y - s.from.y})) return m.c.Beep(plat::MB_ICONHAND);
    PzbEditRedrawMarked(m.c.ctx, m.work);
    if (PzbModeRegister(m, 1, true)) s.done = 1;
    m.c.CloseTop();
  };
  to.finish = to.back = [](PzbModeCall& m) {
    PzbEditRedrawMarked(m.c.ctx, m.work);
    m.c.CloseTop();
  };
  return {kPeVoidMove, PzbModeBegin(done, PROMPT_VOID),
          {PzbModeFirstStep(done, false,
                            [](PzbModeCall& m) {
                              VoidEditState& s = FUNC_RunState<VoidMoveState>(m.c.row);
                              const FmtXY p = FigCursorPoint(m.req);
                              if (!CatchVoid(m, s, p)) {
                                DIN_DropLastItem(m.req);
                                return;
                              }
                              s.from = FigSnapPoint(m.req);
                              DIN_DropLastItem(m.req);
                              RubberList* band = PzbMakeVoidRubber(m.work, &s.from);
                              m.c.Push(DIN_REQ_POINT, PROMPT_MOVE_POSITION, m.Step(2), 0, band, &s.from);
                            }),
           to}};
}

// Void delete: the island picked, then a Yes or No.
PzbMode VoidDeleteMode() {
  const PzbModeDone done = DoneOf<VoidDeleteState>();
  PzbModeStep pick = PzbModeFirstStep(done, true, [](PzbModeCall& m) {
    const FmtXY p = FigCursorPoint(m.req);
    DIN_DropLastItem(m.req);
    if (CatchVoid(m, FUNC_RunState<VoidDeleteState>(m.c.row), p)) m.c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, m.Step(2));
  });
  pick.finish = [](PzbModeCall& m) {
    PzbEditRedrawMarked(m.c.ctx, m.work);
    PzbModeFinish(m);
  };
  PzbModeStep confirm{.k = 2, .panel = PzbModeSwitchAbove(done, false)};
  confirm.yes = [](PzbModeCall& m) {
    PzbEditRedrawMarked(m.c.ctx, m.work);
    if (!PzbEditDeleteVoid(m.work))
      m.c.Beep(plat::MB_ICONHAND);
    else if (PzbModeRegister(m, 1, false))
      FUNC_RunState<VoidDeleteState>(m.c.row).done = 1;
    m.c.CloseTop();
  };
  confirm.no = [](PzbModeCall& m) {
    PzbEditRedrawMarked(m.c.ctx, m.work);
    m.c.CloseTop();
  };
  return {kPeVoidDelete, PzbModeBegin(done, PROMPT_VOID), {pick, confirm}};
}

}  // namespace

int PzbPlaneToChainList(DDMContext* ctx, const DataPH* plane, PzbChainList& list, int32_t* hatch, int32_t* count) {
  if (!plane || plane->cnt < 1) return 0;
  const PzbRec* r = Recs(plane);
  const int32_t lineNo = TLL_GetActiveLTblNo(TLL_Of(ctx));
  list.level = int16_t(dam_Get_key_of_DataPH(plane, 1));
  *hatch = r[0].head.hatchAngle;
  *count = 0;
  for (int32_t i = 0; i < plane->cnt;) {
    const int32_t n = r[i].head.n;
    if (!PzbIsHead(r[i].head.kind) || n < 1 || i + n >= plane->cnt) break;
    list.chains.push_back(FigureChain(r + i, n, lineNo));
    ++*count;
    i += n + 1;
  }
  return 1;
}

void PzbResolveChainList(DDMContext* ctx, PzbChainList& list, PzbResolvedChains& out) {
  out.figures.clear();
  out.chains.clear();
  out.pointers.clear();
  for (PzbChain& c : list.chains) {
    std::vector<QNFigRec*> f;
    for (const PdlElement& e : c.entries) {
      if (e.page == 0) {
        f.push_back(&c.copies[size_t(e.index)]);
        continue;
      }
      if (QNFigRec* r = ctx ? PdlElementRecord(DDM_GetDamHandle(ctx), e, nullptr) : nullptr) f.push_back(r);
    }
    out.figures.push_back(std::move(f));
  }
  for (const auto& f : out.figures) out.chains.push_back({int32_t(f.size()), f.data()});
  for (const PdlChain& c : out.chains) out.pointers.push_back(&c);
  out.set = PdlPolygonSet{list.level, int32_t(out.pointers.size()), list.elementNo, out.pointers.data()};
}

std::vector<unsigned char> PzbChainListToImage(DDMContext* ctx, PzbChainList& list, int32_t hatch, MinMaxRect* area) {
  if (list.chains.empty()) return {};
  PzbResolvedChains resolved;
  PzbResolveChainList(ctx, list, resolved);
  std::vector<int32_t> n;
  int32_t records = 0;
  for (const PdlChain& c : resolved.chains) {
    n.push_back(PZB_PDLChainRecords(&c));
    records += n.back() + 1;
  }
  std::vector<unsigned char> image(size_t(PzbPageBytes(records)));
  auto* h = reinterpret_cast<DataPH*>(image.data());
  h->pageSize = uint32_t(image.size());
  h->dataCode = kPageCodePlanePage;
  h->max = PzbPageCapacity(int32_t(image.size()));
  auto* r = static_cast<PzbRec*>(DAM_GetPageData(h));
  const int32_t lineNo = TPL_GetActiveLTblNo(TPL_Of(ctx));
  int32_t index = 0;
  for (size_t c = 0; c < resolved.chains.size(); ++c)
    PZB_SetPDLOnePolygonToPZB(r, &index, c == 0 ? kPzbOutlineHead : kPzbIslandHead, lineNo, hatch, n[c],
                              &resolved.chains[c], area);
  h->cnt = index;
  h->area[0] = area->minx;
  h->area[1] = area->miny;
  h->area[2] = area->maxx;
  h->area[3] = area->maxy;
  return image;
}

std::vector<PzbMode> PzbVoidModes() {
  // Void add: closed chains picked one after the other at its one request;
  // finish or a mode button makes the list into the new plane.
  PzbMode add{.id = kPeVoidAdd, .start = StartVoidAdd};
  add.steps = {{.k = 1,
                .input = [](PzbModeCall& m) {
                  const FmtXY p = FigCursorPoint(m.req);
                  DIN_DropLastItem(m.req);
                  AddChain(m, p);
                },
                .finish = [](PzbModeCall& m) { EndVoidAdd(m, false); },
                .back = [](PzbModeCall& m) {
                  VoidAddState& a = AddState(m);
                  if (int32_t(a.list.chains.size()) > a.planeChains) TakeLastChainOut(m.c.ctx, a);
                },
                .panel = [](PzbModeCall& m) {
                  if (PzbEditIsModeButton(DIN_GetAnswerValue(m.req))) EndVoidAdd(m, true);
                  return true;
                }}};
  return {add, VoidMoveMode(), VoidDeleteMode()};
}
