// NOTES ON THE DESIGN
// (1) The picked pin, VIA, arc or fillet is let go before the leader's
//     records are inserted: a figure arc lives on a line page, which the
//     insertion may move.
// (2) The label is made again from the element's sizes whenever the panel
//     changes while an element is held, so digits or the flash/hole and
//     diameter/radius choice given at any stage reach the leader.
// (3) The text height and digits of a leader are read from the panel's
//     record when they are used; every change of them goes there first.
#include "editor/artwork/leader_cmd.h"

#include <cmath>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/via_table.h"
#include "editor/artwork/artwork_commands.h"
#include "editor/artwork/leader_geometry.h"
#include "editor/artwork/leader_picks.h"
#include "editor/artwork/leader_records.h"
#include "editor/figure/dim_pin_net_panels.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/pin_net_records.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/view_snap.h"

namespace {

using pin_net::Get;

enum class Kind { kVia, kArc, kArrow };

// Steps of the VIA and arc leaders.
enum : int { kStepPick = 0, kStepStart = 1, kStepBend = 2, kStepText = 3 };
// Steps of the arrow leader.
enum : int { kArrowStart = 0, kArrowBend = 1, kArrowEnd = 2, kArrowString = 3, kArrowText = 4 };
constexpr int kStringCheckFont = 2;

// What a run keeps between its steps (FUNC_RunState).
struct Run {
  std::vector<LeaderEntry> made;  // the leaders of this run, oldest first
  LeaderEntry cur;                // the one being given
  LeaderPick pick;
  bool started = false;  // the edit work taken, the panel shown
};
int PanelOf(Kind k) {
  return k == Kind::kVia ? kLeaderViaPanelNo : k == Kind::kArc ? kLeaderArcPanelNo : kLeaderArrowPanelNo;
}

struct Settings {
  int digits = 2;
  int32_t h = 0;  // design units
  bool hole = false, radius = false, textWanted = false;
};

class Leader {
 public:
  Leader(FigCmd& c, Kind k) : c_(c), k_(k), r_(FUNC_RunState<Run>(c.row)) {}

  StepNext Start() {
    if (k_ == Kind::kArc && !PzbEditWorkAlloc(c_.view)) return StepNext::kEnd;
    r_.started = true;
    PanelRecord* rec = Panel();
    EnvironTable* env = Env();
    if (rec && env) {
      pin_net::Set(rec, &DimTextRec::textMode, int32_t{0});
      pin_net::Set(rec, &DimTextRec::decimals, static_cast<int32_t>(ENV_GetFraction(env)));
      pin_net::Set(rec, &DimTextRec::height, ENV_GetTextHeight(env) / kUnitsPerMm);
    }
    FigPanelShow(c_.ctx, PanelOf(k_));
    PushFirst();
    return StepNext::kStay;
  }

  // The end: what the run holds let go, the panel hidden (neither when the
  // start could not take the edit work).
  void End() {
    if (!r_.started) return;
    Release();
    if (k_ == Kind::kArc) PzbEditWorkFree(c_.view, FUNC_GetName(c_.row));
    r_.made.clear();
    StepPanelHide();
  }

  StepNext Finish(int step) {
    if (c_.depth <= 1) return StepNext::kEnd;
    if (k_ == Kind::kArrow && step == kArrowEnd)
      Make(kLeaderNoTail, false);  // no end point: no tail
    else
      CloseTop(step);
    return StepNext::kStay;
  }

  // On the first request the last leader of the run is taken back; with
  // none left the command ends.
  StepNext Back(int step) {
    if (c_.depth > 1) {
      CloseTop(step);
      return StepNext::kStay;
    }
    if (r_.made.empty()) return StepNext::kEnd;
    LeaderErase(c_.ctx, c_.view, r_.made.back());
    r_.made.pop_back();
    return StepNext::kStay;
  }

 private:
  FigCmd& c_;
  Kind k_;
  Run& r_;

  PanelRecord* Panel() {
    MainWndState* st = MAIN_GetState();
    return st ? PANEL_Record(st, PanelOf(k_)) : nullptr;
  }
  EnvironTable* Env() { return c_.ctx ? DDM_Open_EnvironTable(c_.ctx) : nullptr; }
  Settings Read() {
    Settings s;
    if (PanelRecord* r = Panel()) {
      s.digits = Get(r, &DimTextRec::decimals);
      s.h = static_cast<int32_t>(std::lround(Get(r, &DimTextRec::height) * kUnitsPerMm));
      s.hole = Get(r, &DimTextRec::flashHole) == 1;
      s.radius = Get(r, &DimTextRec::diaRadius) == 1;
      s.textWanted = Get(r, &DimTextRec::textGiven) != 0;
    }
    return s;
  }
  bool Picks() const { return k_ != Kind::kArrow; }
  bool Held() const { return r_.pick.kind != LeaderPick::kNone; }

  // The entry takes the panel's height and digits, and a held element's
  // label is made again from them.
  void Sync() {
    const Settings st = Read();
    LeaderEntry& e = r_.cur;
    e.h = st.h, e.digits = st.digits;
    if (!Held()) return;
    if (k_ == Kind::kVia)
      e.label = LeaderSizeLabel(false, st.hole ? e.hole : e.size, e.digits);
    else if (k_ == Kind::kArc)
      e.label = LeaderSizeLabel(st.radius, st.radius ? e.size : 2.0 * e.size, e.digits);
  }

  void Release() {
    if (Held()) LeaderRelease(c_.ctx, c_.view, &r_.pick);
  }

  void PushFirst() {
    r_.cur = {};
    const int prompt = k_ == Kind::kVia ? PROMPT_VIA_OR_PIN : k_ == Kind::kArc ? PROMPT_ARC : PROMPT_START;
    c_.Push(DIN_REQ_POINT, prompt, 0);
  }
  void PushPoint(int prompt, int step, FmtXY base, int stage) {
    Sync();
    c_.Push(DIN_REQ_POINT_BASE, prompt, step, 0, stage ? LeaderMakeRubber(c_.ctx, stage, r_.cur) : nullptr, &base);
  }
  // Closes the top request; the element picked goes when its start-point
  // request closes.
  void CloseTop(int step) {
    c_.CloseTop();
    if (Picks() && step == kStepStart) Release();
  }
  void BackToFirst() {
    while (c_.depth > 1) c_.CloseTop();
    r_.cur = {};
  }

  // The snapped point; for the points that need no direction from the base
  // an angle lock is replaced by the raw point snapped without it.
  static FmtXY Point(DinRequest* req, bool noLock) {
    FmtXY p = FigSnapPoint(req);
    if (noLock && DIN_GetItemSnapKind(req, 1) == SNAP_LOCK) {
      const FmtXY raw = FigCursorPoint(req);
      int code = 0;
      const int64_t v = SnapInputPoint(&code, raw.x, raw.y, raw.x, raw.y, 0, req->workCatch);
      p = {static_cast<int32_t>(v & 0xFFFFFFFF), static_cast<int32_t>(v >> 32)};
    }
    DIN_DropLastItem(req);
    return p;
  }

 public:
  void Input(DinRequest* req, int step) {
    if (k_ == Kind::kArrow) return ArrowInput(req, step);
    LeaderEntry& e = r_.cur;
    switch (step) {
      case kStepPick: {
        const FmtXY at = FigCursorPoint(req);
        DIN_DropLastItem(req);
        if (!Pick(at)) return c_.Beep(plat::MB_ICONERROR);
        e.text = true;
        return PushPoint(PROMPT_START, kStepStart, at, 0);
      }
      case kStepStart:
        e.s = Point(req, true);
        return PushPoint(PROMPT_BEND, kStepBend, e.s, 1);
      case kStepBend:
        e.b = Point(req, false);
        return PushPoint(PROMPT_TEXT_POSITION, kStepText, e.b, 2);
      case kStepText:
        e.t = Point(req, true);
        return Make(kLeaderWithTail, true);
      default:
        return;
    }
  }

  bool Pick(FmtXY at) {
    LeaderEntry& e = r_.cur;
    if (k_ == Kind::kArc) return LeaderPickArc(c_.ctx, c_.view, at, &r_.pick, &e.size);
    int32_t viaNo = 0;
    if (!LeaderPickVia(c_.ctx, c_.view, at, &r_.pick, &viaNo)) return false;
    e.size = TVT_GetFlashSize(c_.ctx, viaNo, 0).x;
    e.hole = TVT_GetHoleSize(c_.ctx, viaNo, 0).x;
    return true;
  }

  void ArrowInput(DinRequest* req, int step) {
    LeaderEntry& e = r_.cur;
    switch (step) {
      case kArrowStart:
        e.s = Point(req, false);
        return PushPoint(PROMPT_BEND, kArrowBend, e.s, 1);
      case kArrowBend:
        e.b = Point(req, false);
        e.text = Read().textWanted;
        if (!e.text) return PushPoint(PROMPT_END, kArrowEnd, e.b, 2);
        c_.Push(DIN_REQ_STRING, PROMPT_ENTER_TEXT, kArrowString, 0, nullptr, nullptr,
                StringIO("", kLeaderTextMax, kStringCheckFont, 0));
        return;
      case kArrowEnd:
        e.e = Point(req, false);
        return Make(kLeaderWithTail, false);
      case kArrowString: {
        const char* typed = DIN_GetStringAnswer(req);
        if (!typed || !*typed) return c_.Beep(plat::MB_ICONERROR);  // nothing to write: asked again
        e.label = typed;
        return PushPoint(PROMPT_TEXT_POSITION, kArrowText, e.b, 2);
      }
      case kArrowText:
        e.t = Point(req, true);
        return Make(kLeaderWithTail, true);
      default:
        return;
    }
  }

  void Make(int code, bool textWanted) {
    Sync();
    LeaderEntry e = r_.cur;
    Release();
    if (!LeaderAddRecords(c_.ctx, code, &e, textWanted)) {
      c_.Beep(plat::MB_ICONERROR);
      BackToFirst();
      return;
    }
    LeaderBuild(c_.ctx, c_.view, &e, textWanted);
    r_.made.push_back(e);
    BackToFirst();
  }

  void PanelChange(DinRequest* req, int id) {
    PanelRecord* rec = Panel();
    EnvironTable* env = Env();
    if (rec && env) {
      if (id == kDimDecimals || id == kDimDecimalsUp || id == kDimDecimalsDown)
        ENV_SetFraction(env, Get(rec, &DimTextRec::decimals));
      else if (id == kDimHeight)
        ENV_SetTextHeight(env, static_cast<int32_t>(std::lround(Get(rec, &DimTextRec::height) * kUnitsPerMm)));
    }
    if (k_ == Kind::kArrow && id == kDimGiven) {
      // The text is asked for after the bend point: give that again.
      while (c_.depth > 2) c_.CloseTop();
      return;
    }
    Sync();
    const int step = req->step;
    const bool followsText = k_ == Kind::kArrow ? step == kArrowEnd || step == kArrowText : step == kStepText;
    if (followsText) FigCmd::SetRubber(req, LeaderMakeRubber(c_.ctx, 2, r_.cur));
  }
};

// The leaders tell their steps apart themselves: one declaration answers
// every step. The engine may close the command at its first request only.
StepCommand LeaderCommand(Kind k) {
  StepCommand d;
  d.steps = {{.step = kStepAny,
              .input = StepWith<Leader>([](Leader& l, const StepAns& a) { l.Input(a.req, a.step); }, k),
              .finish = StepAs<Leader>([](Leader& l, const StepAns& a) { return l.Finish(a.step); }, k),
              .back = StepAs<Leader>([](Leader& l, const StepAns& a) { return l.Back(a.step); }, k),
              // The active line's change is no change of the panel's.
              .panel = StepWith<Leader>(
                  [](Leader& l, const StepAns& a) {
                    if (a.kind == DIN_ANS_PANEL) l.PanelChange(a.req, a.Value());
                  },
                  k)}};
  d.start = [k](StepCmd& c, int) { return Leader{c, k}.Start(); };
  d.finish = [k](StepCmd& c) { Leader{c, k}.End(); };
  return d;
}

int Call(Kind k, const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand kCommands[] = {LeaderCommand(Kind::kVia), LeaderCommand(Kind::kArc),
                                          LeaderCommand(Kind::kArrow)};
  return StepCommandCall(row, flag, req, kCommands[static_cast<int>(k)]);
}

}  // namespace

int CMD_LeaderLineVia(const FuncTblRec* row, int flag, DinRequest* req) { return Call(Kind::kVia, row, flag, req); }
int CMD_LeaderLineArc(const FuncTblRec* row, int flag, DinRequest* req) { return Call(Kind::kArc, row, flag, req); }
int CMD_LeaderLineArrow(const FuncTblRec* row, int flag, DinRequest* req) {
  return Call(Kind::kArrow, row, flag, req);
}
