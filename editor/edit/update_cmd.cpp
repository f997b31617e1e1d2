// The update commands: new line numbers for figure lines, text-line numbers
// and heights for texts, via numbers for figure vias and part pins, and pin
// numbers and names for the vias, lines and planes that make up one pin. Each
// picks (one element, a chain or a box), highlights, asks, applies the
// panel's values and keeps the previous ones for one step back.
//
// NOTES ON THE DESIGN
// (1) Picked lines, vias and texts are held in the run's edit batch from the
//     pick to the answer: a yes commits it and keeps it for the step back,
//     which takes it back; a no lets them go.
// (2) Every changed record is reported with its data, so the other members'
//     copies stay the same: the batch reports its records before their
//     release, the pin names after theirs.
// (3) The pin name update holds the box's vias and lines (FigToldKind) and
//     planes (PlaneEditKind) in the run's batch from the pick to the
//     answer. The yes lets them go first and then names them in a batch
//     that follows them, whose kept commit tells each with its new name and
//     holds the way back: the step back, its take back, gives the names back
//     from the run's copies the same way.
// (4) Each batch repaints what its records cover: the view is not drawn
//     again whole after a change.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/base/font/font.h"
#include "core/concurrent/member_client.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch_fig_told.h"
#include "core/editops/edit_batch_holds.h"
#include "core/editops/edit_batch_inverse.h"
#include "core/editops/edit_batch_plane.h"
#include "editor/common/step_command.h"
#include "editor/edit/edit_commands.h"
#include "editor/edit/pin_name.h"
#include "editor/edit/update_panels.h"
#include "editor/edit/update_pins.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_chain.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_select.h"
#include "editor/figure/fig_update_notify.h"
#include "editor/parts/text_edit_flags.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/parts/text_marked.h"
#include "editor/parts/text_pick.h"
#include "editor/parts/text_search.h"
#include "editor/planes/plane_marked.h"
#include "editor/planes/plane_box_list.h"
#include "editor/planes/plane_catch.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

namespace {

constexpr uint32_t kWork = 2;
constexpr uint32_t kPinMember = 0x1000000u;
constexpr uint32_t kPlanePinMember = 0x1000u;

enum Kind { kLineSingle, kLineChain, kLineBox, kTextSingle, kTextBox, kViaSingle, kViaBox, kPinSingle, kPinBox,
            kPinName, kKindCount };

struct UpdDef {
  int panel;
  int prompt;
  bool box;
  int barKind;
};
constexpr UpdDef kDefs[kKindCount] = {
    {kLineNoPanelNo, 13, false, BAR_DATA_LINES},
    {kLineNoPanelNo, 13, false, BAR_DATA_LINES},
    {kLineNoPanelNo, 13, true, BAR_DATA_LINES},
    {kTextLinePanelNo, 16, false, BAR_DATA_TEXTS},
    {kTextLinePanelNo, 16, true, BAR_DATA_TEXTS},
    {kViaNoPanelNo, 31, false, BAR_DATA_LINES},
    {kViaNoPanelNo, 31, true, BAR_DATA_LINES},
    {kViaNoPanelNo, 69, false, BAR_DATA_LINES},
    {kViaNoPanelNo, 69, true, BAR_DATA_LINES},
    {kPinNamePanelNo, 93, true, BAR_DATA_LINES},
};

struct ViaNameBackup {
  by_flag::Found at;
  uint32_t member;
  int16_t pinNo;
  char name[sizeof QNFigRec{}.u.via.name];
};
struct LineBackup {
  by_flag::Found at;
  uint32_t member;
  int16_t pinNo;
};
struct PlaneBackup {
  int16_t serial;
  int32_t index;
  uint32_t pageBit;
  int16_t pinNo;
};

// What a run keeps between its steps: its run's (FUNC_RunState).
struct UpdState {
  bool undo = false;
  by_flag::Found picked;  // single picks
  EditBatch held;         // the picked lines, vias or texts (note 1)
  EditBatch pins;         // the picked pins, held until the answer
  PdlChainItem* chain = nullptr;
  int32_t chainCount = 0;
  std::vector<ViaNameBackup> vias;
  std::vector<LineBackup> lines;
  std::vector<PlaneBackup> planes;
  bool starStepped = false;
  EditBatch named;  // the last pin name update, kept for its take back

  UpdState() = default;
  UpdState(const UpdState&) = delete;
  UpdState& operator=(const UpdState&) = delete;
  // A run ended by the engine rather than by its own end gives its chain back here.
  ~UpdState() { PdlChainFree(chain); }
};

MinMaxRect BoxOf(DinRequest* req) {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  DIN_GetItemPoint(req, 1, &x1, &y1);
  DIN_GetItemPoint(req, 2, &x2, &y2);
  DIN_DropLastItem(req);
  DIN_DropLastItem(req);
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The pages of the planes the box marked.
std::vector<int16_t> MarkedPlanes() {
  std::vector<int16_t> out;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
    if (dam_Get_status_of_DataPH(p) & kWork) out.push_back(dam_GetPageNo(p));
  return out;
}
// The marked vias and lines join 'batch' as 'told' asks (note 3).
void NamedFigures(DDMContext* ctx, plat::Hwnd view, EditBatch& batch, FigToldKind::Told told, bool redrawAfterVias) {
  FigToldKind& figs = batch.Kind<FigToldKind>();
  by_flag::ForEach<FigViaKind>(kWork, by_flag::Match::Any,
                               [&](DataPH* p, int16_t, QNFigRec& r) { figs.Touch(ctx, view, p, &r, told); });
  if (redrawAfterVias) EditBatch_RedrawRequest();
  by_flag::ForEach<FigLineKind>(kWork, by_flag::Match::Any,
                                [&](DataPH* p, int16_t, QNFigRec& r) { figs.Touch(ctx, view, p, &r, told); });
}
// A batch following the marked vias, lines and planes, whose commit tells
// the names they were given.
EditBatch NamesTold(DDMContext* ctx, plat::Hwnd view) {
  EditBatch named(view);
  NamedFigures(ctx, view, named, FigToldKind::Told{false, true}, false);
  for (int16_t serial : MarkedPlanes()) named.Kind<PlaneEditKind>().Follow(ctx, serial);
  return named;
}

// A pin name update taken back: the vias, lines and planes given their pin
// numbers, names and member marks back from the run's copies, the panel's
// start number and the design's pin counter stepped back; the copies freed.
void PinNamesBack(UpdState& s, DDMContext* ctx, plat::Hwnd view) {
  EditBatch back = NamesTold(ctx, view);
  bool first = true;
  for (const ViaNameBackup& b : s.vias)
    if (QNFigRec* r = PdvFoundAt(b.at).rec) {
      r->pinNo = b.pinNo;
      std::memcpy(r->u.via.name, b.name, sizeof b.name);
      if (first) r->status = (r->status & ~kPinMember) | b.member;
      first = false;
    }
  for (const LineBackup& b : s.lines)
    if (QNFigRec* r = PdlFoundRecord(b.at)) r->pinNo = b.pinNo, r->status = (r->status & ~kPinMember) | b.member;
  for (const PlaneBackup& b : s.planes)
    if (DataPH* pg = dam_GetDataInPage(kKindPlanes, b.serial)) {
      static_cast<PzbRec*>(DAM_GetPageData(pg))[b.index].head.pinNo = b.pinNo;
      dam_Set_status_of_DataPH(pg, (dam_Get_status_of_DataPH(pg) & ~kPlanePinMember) | b.pageBit);
    }
  const PinNamePanelRec p = UpdatePanel_PinName(MAIN_GetState());
  if (s.starStepped) UpdatePanel_SetPinStart(MAIN_GetState(), static_cast<int16_t>(p.start - p.step));
  back.Commit(ctx);
  if (EnvironTable* env = DDM_Open_EnvironTable(ctx)) ENV_DecPinNo(env);
  s.vias.clear();
  s.lines.clear();
  s.planes.clear();
}

struct UpdRun {
  const FuncTblRec* row;
  Kind kind;
  const UpdDef& d;
  UpdState& s;
  DDMContext* ctx;
  plat::Hwnd view;
  StepCmd& c;

  StepCmd& Req() { return c; }
  bool Chain() const { return kind == kLineChain; }
  int ConfirmStep() const { return Chain() ? 2 : 1; }
  int UndoStep() const { return Chain() ? 3 : 2; }
  plat::Hwnd Panel() {
    MainWndState* st = MAIN_GetState();
    return st ? PANEL_Window(st, d.panel) : nullptr;
  }
  NumberUpdatePanelRec Numbers() { return UpdatePanel_Numbers(MAIN_GetState(), d.panel); }
  TextLineUpdatePanelRec TextPanel() { return UpdatePanel_TextLine(MAIN_GetState()); }
  // The target filter on a current number.
  bool Passes(int32_t number) {
    if (kind == kTextSingle || kind == kTextBox) {
      const TextLineUpdatePanelRec p = TextPanel();
      return !p.target || number == p.oldNo;
    }
    const NumberUpdatePanelRec p = Numbers();
    return !p.target || number == p.oldNo;
  }

  // ---- Lines, vias and texts: held in the batch (note 1).
  bool Held() const { return kind != kPinSingle && kind != kPinBox && kind != kPinName; }
  bool Texts() const { return kind == kTextSingle || kind == kTextBox; }
  // The record joins the hold: a line or via as the marking holds it, a
  // text highlighted.
  bool Hold(DataPH* page, QNFigRec* rec) { return s.held.Touch(ctx, page, rec, 0, EditBatch::Hold::kMarked); }
  bool Hold(DataPH* page, TextRec* rec) { return s.held.Touch(ctx, page, rec, 0); }
  // A new hold of the picked record.
  template <typename R>
  bool HoldOne(DataPH* page, R* rec) {
    s.held = EditBatch(view);
    return Hold(page, rec);
  }
  // A new hold of every record of the kind the pick gave the work mark,
  // which they lose.
  template <typename K>
  bool HoldMarked() {
    s.held = EditBatch(view);
    by_flag::ForEach<K>(kWork, by_flag::Match::Any, [&](DataPH* p, int16_t, typename K::Rec& r) {
      r.status &= ~kWork;
      Hold(p, &r);
    });
    return !s.held.Empty();
  }
  // The yes: the held records take the new number and the batch is kept for
  // the step back; the no: they are let go.
  void NumbersApply(int32_t newNo) {
    for (size_t i = 0; i < s.held.Count(); ++i)
      if (QNFigRec* r = s.held.Record(ctx, i)) r->tableNo = newNo;
    s.held.AskRedraw();
    s.held.CommitKept(ctx);
  }
  void HeldLetGo() {
    s.held.AskRedraw();
    s.held.Commit(ctx);
  }
  // The yes for texts: the panel's text line and height, the width and
  // corners found again.
  void TextsApply() {
    const TextLineUpdatePanelRec p = TextPanel();
    for (size_t i = 0; i < s.held.Count(); ++i) {
      TextRec* t = s.held.TextRecord(ctx, i);
      if (!t) continue;
      if (p.newFlag) t->textLineNo = p.newNo;
      if (p.heightFlag) t->height = p.height;
      const int32_t w = FNT_CalcStrWidth(ctx, t->textLineNo, t->codes, t->height, t->count).x;
      t->width = w;
      FmtXY c[4];
      FNT_CalcArea(t->flags, t->x, t->y, w, t->height, &c[0], &c[1], &c[2], &c[3]);
      for (int k = 0; k < 4; ++k) t->corner[k].x = c[k].x, t->corner[k].y = c[k].y;
    }
    s.held.AskRedraw();
    s.held.CommitKept(ctx);
  }

  // ---- Picks: true when something waits for the confirmation.
  bool PickLine(int32_t x, int32_t y) {
    FigAt at{};
    at.rec = PdlCatchLine(ctx, 0, kPdlKindBoth, {x, y}, 0, &at.page);
    const by_flag::Found f = FigFound(at.page, at.rec);
    if (!at.rec || !Passes(at.rec->tableNo)) return false;
    if (Chain()) {
      PdlChainFree(s.chain);
      s.chain = PdlChainPut(nullptr, 0, f);
      s.chainCount = s.chain ? 1 : 0;
      const FmtXY from{x, y};
      if (s.chain) Req().Push(DIN_REQ_POINT, PROMPT_LAYER_SWAP_TO, 1, 0, PdlMakeLayerChangeRubber(*at.rec), &from);
      return false;
    }
    return HoldOne(at.page, at.rec);
  }

  // Records holding the work mark but failing the filter lose it; the number kept.
  template <typename K>
  int32_t Filter() {
    int32_t kept = 0;
    by_flag::ForEach<K>(kWork, by_flag::Match::Any, [&](DataPH*, int16_t, typename K::Rec& r) {
      const int32_t number = [&] {
        if constexpr (std::is_same_v<typename K::Rec, TextRec>) return r.textLineNo;
        else return r.tableNo;
      }();
      if (Passes(number)) ++kept;
      else r.status &= ~kWork;
    });
    return kept;
  }

  bool ChainEnd(DinRequest* req) {
    int32_t x = 0, y = 0;
    DIN_GetItemPoint(req, 1, &x, &y);
    DIN_DropLastItem(req);
    const by_flag::Found first = s.chain[0].at;
    const FigAt one = PdlFoundAt(first);
    FigAt at{};
    at.rec = PdlCatchLine(ctx, 0, kPdlKindBoth, {x, y}, 0, &at.page);
    const by_flag::Found f = FigFound(at.page, at.rec);
    if (!at.rec || !one.rec || FigLineKind::Level(at.page) != FigLineKind::Level(one.page) ||
        !Passes(at.rec->tableNo))
      return false;
    if (f.serial != first.serial || f.index != first.index) {
      PdlChainItem* grown = PdlChainPut(s.chain, 1, f);
      if (!grown) return false;
      s.chain = grown;
      s.chainCount = 2;
    }
    const int32_t n = PdlPairSameLevel2(ctx, s.chainCount, s.chain);
    if (n < 1) {
      s.chainCount = 1;
      return false;
    }
    PdlClearStatus(kWork);
    for (int32_t i = 0; i < n; ++i)
      if (QNFigRec* r = PdlFoundRecord(s.chain[i].at)) r->status |= kWork;
    PdlChainFree(s.chain);
    s.chainCount = 0;
    return HoldMarked<FigLineKind>();
  }

  bool PickText(int32_t x, int32_t y) {
    const by_flag::Found f = PdtPickMark(ctx, x, y, 0, 1);
    TextRec* t = PdtFoundRecord(f);
    if (!t || !Passes(t->textLineNo)) return false;
    return HoldOne(dam_GetDataInPage(TextMarkKind::kKind, f.serial), t);
  }

  bool BoxTexts(const MinMaxRect& box) {
    PdtClearFlagsAll(kWork);
    PdtBoxMarkSel(ctx, box, kWork, 1);
    if (Filter<TextMarkKind>() == 0) return false;
    return HoldMarked<TextMarkKind>();
  }

  bool PickVia(int32_t x, int32_t y) {
    FigAt at{};
    at.rec = PdvSearchAllLevels(ctx, {x, y}, &at.page);
    if (!at.rec || !Passes(at.rec->tableNo)) return false;
    return HoldOne(at.page, at.rec);
  }

  bool Pick(DinRequest* req) {
    s.undo = false;
    if (kind == kPinName) FreePinNameBackups();
    // The pins' batch repaints them where they stand at its end.
    if (kind == kPinSingle || kind == kPinBox) s.pins = EditBatch(view);
    if (d.box) {
      const MinMaxRect box = BoxOf(req);
      switch (kind) {
        case kLineBox:
          PdlSelectBox(ctx, 1, 0, kPdlKindBoth, kPdlHighlightAny, box.minx, box.miny, box.maxx, box.maxy, kWork);
          if (Filter<FigLineKind>() == 0) return false;
          return HoldMarked<FigLineKind>();
        case kTextBox: return BoxTexts(box);
        case kViaBox:
          PdvSelectBox(ctx, 1, 0, box.minx, box.miny, box.maxx, box.maxy, kWork);
          if (Filter<FigViaKind>() == 0) return false;
          return HoldMarked<FigViaKind>();
        case kPinBox: return PinsBoxPick(ctx, view, box, Numbers(), s.pins);
        case kPinName: return PinNameBox(box);
        default: return false;
      }
    }
    int32_t x = 0, y = 0;
    DIN_GetItemPoint(req, 1, &x, &y);
    DIN_DropLastItem(req);
    switch (kind) {
      case kLineSingle:
      case kLineChain: return PickLine(x, y);
      case kTextSingle: return PickText(x, y);
      case kViaSingle: return PickVia(x, y);
      case kPinSingle: return PinSinglePick(ctx, view, x, y, Numbers(), &s.picked, s.pins);
      default: return false;
    }
  }

  // ---- Pin names.
  void FreePinNameBackups() {
    s.named = EditBatch();
    s.vias.clear();
    s.lines.clear();
    s.planes.clear();
  }

  bool PinNameBox(const MinMaxRect& box) {
    const int32_t vias = PdvSelectBox(ctx, 1, 0, box.minx, box.miny, box.maxx, box.maxy, kWork);
    if (vias == 0) return false;
    const int32_t lines =
        PdlSelectBox(ctx, 1, 0, kPdlKindBoth, kPdlHighlightSkip, box.minx, box.miny, box.maxx, box.maxy, kWork);
    const int32_t planes = PzbSelectBox(ctx, 1, 0, box, kWork);
    s.held = EditBatch(view);
    NamedFigures(ctx, view, s.held, FigToldKind::Told{true, false}, true);
    s.held.Kind<PlaneEditKind>().Touch(ctx, view, MarkedPlanes(), PlaneEditKind::Hold::kMarked);
    const plat::Hwnd panel = Panel();
    PinNamePanel_ShowViaCount(panel, vias);
    PinNamePanel_ShowLineCount(panel, lines);
    PinNamePanel_ShowPlaneCount(panel, planes);
    return true;
  }

  template <typename Fn>
  void ForEachPlaneHead(Fn fn) {
    for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0)) {
      if (!(dam_Get_status_of_DataPH(p) & kWork)) continue;
      auto* r = static_cast<PzbRec*>(DAM_GetPageData(p));
      // The outline's points from the start, up to the first of another kind.
      for (int32_t i = 0; i < dam_Get_cnt_of_DataPH(p) && PzbIsHead(r[i].head.kind); ++i) fn(p, i, r[i].head);
    }
  }

  void PinNameApply() {
    HeldLetGo();
    EditBatch named = NamesTold(ctx, view);
    EnvironTable* env = DDM_Open_EnvironTable(ctx);
    auto use = std::make_unique<PinNoUse>();
    use->Gather();
    const int16_t pinNo = env ? PinNoChoose(env, *use) : 0;
    const PinNamePanelRec p = UpdatePanel_PinName(MAIN_GetState());
    char name[kPinNameTextBytes];
    s.starStepped = PinNameMake(name, p.name, p.start) != 0;
    bool first = true;
    by_flag::ForEach<FigViaKind>(kWork, by_flag::Match::Any, [&](DataPH* pg, int16_t, QNFigRec& r) {
      ViaNameBackup b{{dam_GetPageNo(pg), static_cast<int32_t>(&r - static_cast<QNFigRec*>(DAM_GetPageData(pg)))},
                      first ? (r.status & kPinMember) : 0u, r.pinNo, {}};
      std::memcpy(b.name, r.u.via.name, sizeof b.name);
      s.vias.push_back(b);
      r.pinNo = pinNo;
      std::memset(r.u.via.name, 0, sizeof r.u.via.name);
      std::memcpy(r.u.via.name, name, strnlen(name, sizeof r.u.via.name - 1));
      if (first) r.status |= kPinMember;
      first = false;
    });
    by_flag::ForEach<FigLineKind>(kWork, by_flag::Match::Any, [&](DataPH* pg, int16_t, QNFigRec& r) {
      s.lines.push_back({{dam_GetPageNo(pg), static_cast<int32_t>(&r - static_cast<QNFigRec*>(DAM_GetPageData(pg)))},
                         r.status & kPinMember, r.pinNo});
      r.pinNo = pinNo;
      r.status |= kPinMember;
    });
    ForEachPlaneHead([&](DataPH* pg, int32_t i, PzbHead& h) {
      s.planes.push_back({dam_GetPageNo(pg), i, dam_Get_status_of_DataPH(pg) & kPlanePinMember, h.pinNo});
      h.pinNo = pinNo;
      dam_Set_status_of_DataPH(pg, dam_Get_status_of_DataPH(pg) | kPlanePinMember);
    });
    if (s.starStepped) UpdatePanel_SetPinStart(MAIN_GetState(), static_cast<int16_t>(p.start + p.step));
    named.Kind<EditInverseKind>().Record([&st = s, v = view](DDMContext* c) { PinNamesBack(st, c, v); });
    named.CommitKept(ctx);
    s.named = std::move(named);
    if (env) ENV_IncPinNo(env);
  }

  // ---- Apply (1) or restore (0) the pick; "no" releases it.
  void Apply(int apply) {
    if (Held()) {
      if (!apply)
        s.held.TakeBack(ctx);
      else if (Texts())
        TextsApply();
      else
        NumbersApply(Numbers().newNo);
      return;
    }
    if (kind == kPinName)
      apply ? PinNameApply() : (void)s.named.TakeBack(ctx);
    else if (apply)
      PinsApply(ctx, view, s.pins, kind == kPinBox, s.picked, Numbers().newNo);
    else
      s.pins.TakeBack(ctx);
  }

  void Release() {
    if (Held() || kind == kPinName) {
      HeldLetGo();
      return;
    }
    PinsRelease(ctx, s.pins);
  }

  // ---- The step machine.
  // Before the command ends.
  void End() {
    FreePinNameBackups();
    PdlChainFree(s.chain);
    s.chainCount = 0;
    s.undo = false;
  }

  void ShowStart() {
    if (kind == kPinName) PinNamePanel_ShowStart(Panel(), UpdatePanel_PinName(MAIN_GetState()).start);
  }

  StepNext Confirmed(bool yes) {
    if (yes) {
      if (kind == kPinSingle || kind == kPinBox) {
        const int r = PinsConfirm(ctx, view, kind == kPinBox, s.pins, Numbers().newNo);
        if (r == kPinsCancelled) {
          Req().CloseDownToFirst();
          return StepNext::kStay;
        }
      }
      Apply(1);
      s.undo = true;
      ShowStart();
    } else {
      Release();
    }
    Req().CloseDownToFirst();
    return StepNext::kStay;
  }

  StepNext Input(const StepAns& a) {
    if (a.step == 0 ? Pick(a.req) : ChainEnd(a.req)) Req().Push(DIN_REQ_CLICK, PROMPT_CONFIRM, ConfirmStep());
    return StepNext::kStay;
  }

  // Back at a pick: a box's first corner dropped, the chain's end pick left,
  // the last update offered to be taken back, or the end.
  StepNext Back(const StepAns& a) {
    if (StepModesWereOn()) return StepNext::kStay;
    if (d.box && DIN_GetItemCount(a.req) > 0) {
      DIN_DropLastItem(a.req);
    } else if (Chain() && a.step == 1) {
      PdlChainFree(s.chain);
      s.chainCount = 0;
      Req().CloseTop();
    } else if (s.undo) {
      Req().Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, UndoStep());
    } else {
      return StepNext::kEnd;
    }
    return StepNext::kStay;
  }

  // Yes to the take-back question restores the last update; no ends the
  // command.
  StepNext TakeBack(bool yes) {
    if (!yes) return StepNext::kEnd;
    Apply(0);
    s.undo = false;
    ShowStart();
    Req().CloseTop();
    return StepNext::kStay;
  }

  // Once the run has begun.
  void Start() {
    Req().Push(d.box ? DIN_REQ_BOX : DIN_REQ_POINT, d.prompt, 0);
    s.undo = false;
    s.picked = {};
    const int n = d.panel;
    plat::CallOnUiThread([n] { PANEL_Show(n); });
    if (kind == kPinName) PinNamePanel_Reset(Panel());
  }
};

UpdRun RunOf(Kind kind, StepCmd& c) {
  return UpdRun{c.row, kind, kDefs[kind], FUNC_RunState<UpdState>(c.row), c.ctx, c.view, c};
}

template <StepNext (UpdRun::*Hook)(const StepAns&)>
StepHook On(Kind kind) {
  return [kind](StepCmd& c, const StepAns& a) {
    UpdRun r = RunOf(kind, c);
    return (r.*Hook)(a);
  };
}

// The pick (and a chain's end pick), its confirmation and the take-back
// question. Finish, back, terminate and the engine's close act at a pick
// only; finish and back switch a coordinate-input mode off first.
StepCommand Update(Kind kind) {
  const StepHook finish = [](StepCmd&, const StepAns&) {
    return StepModesWereOn() ? StepNext::kStay : StepNext::kEnd;
  };
  const auto answer = [kind](bool yes) -> StepHook {
    return [kind, yes](StepCmd& c, const StepAns& a) {
      UpdRun r = RunOf(kind, c);
      return a.step == r.ConfirmStep() ? r.Confirmed(yes) : r.TakeBack(yes);
    };
  };
  const StepDecl pick{.step = 0, .input = On<&UpdRun::Input>(kind), .finish = finish, .back = On<&UpdRun::Back>(kind),
                      .closable = 1};
  const StepDecl question{.yes = answer(true), .no = answer(false), .finish = StepStay, .back = StepStay,
                          .terminate = StepStay, .closable = 0};
  const bool chain = kind == kLineChain;
  StepCommand d;
  d.steps = {pick, question, question};
  if (chain) {
    d.steps.push_back(pick);
    d.steps.back().step = 1;
  }
  d.steps[1].step = chain ? 2 : 1;
  d.steps[2].step = chain ? 3 : 2;
  d.start = [kind](StepCmd& c, int) {
    RunOf(kind, c).Start();
    return StepNext::kStay;
  };
  d.finish = [kind](StepCmd& c) {
    RunOf(kind, c).End();
  };
  d.panel = true;
  d.modesFirst = false;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = kDefs[kind].barKind;
  d.cursorJump = false;
  return d;
}

template <Kind kind>
int RunUpdate(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = Update(kind);
  return StepCommandCall(row, flag, req, d);
}

}  // namespace

int CMD_LineUpdateSingle(const FuncTblRec* row, int flag, DinRequest* req) { return RunUpdate<kLineSingle>(row, flag, req); }
int CMD_LineUpdateChain(const FuncTblRec* row, int flag, DinRequest* req) { return RunUpdate<kLineChain>(row, flag, req); }
int CMD_LineUpdateBox(const FuncTblRec* row, int flag, DinRequest* req) { return RunUpdate<kLineBox>(row, flag, req); }
int CMD_TextUpdateSingle(const FuncTblRec* row, int flag, DinRequest* req) { return RunUpdate<kTextSingle>(row, flag, req); }
int CMD_TextUpdateBox(const FuncTblRec* row, int flag, DinRequest* req) { return RunUpdate<kTextBox>(row, flag, req); }
int CMD_ViaUpdateSingle(const FuncTblRec* row, int flag, DinRequest* req) { return RunUpdate<kViaSingle>(row, flag, req); }
int CMD_ViaUpdateBox(const FuncTblRec* row, int flag, DinRequest* req) { return RunUpdate<kViaBox>(row, flag, req); }
int CMD_PinUpdateSingle(const FuncTblRec* row, int flag, DinRequest* req) { return RunUpdate<kPinSingle>(row, flag, req); }
int CMD_PinUpdateBox(const FuncTblRec* row, int flag, DinRequest* req) { return RunUpdate<kPinBox>(row, flag, req); }
int CMD_PinNameUpdate(const FuncTblRec* row, int flag, DinRequest* req) { return RunUpdate<kPinName>(row, flag, req); }
