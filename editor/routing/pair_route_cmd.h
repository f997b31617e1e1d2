// Pair routing: two rats lines of two nets are picked and routed side by side
// along a guide path the user clicks (the centre line between the traces).
// Each click appends one segment to each trace, in a routing buffer of its
// own, and moves the previous corner of both so that they stay parallel.
// When a trace reaches its far end, or the user finishes, the pair becomes
// pending (completed to both far ends, or with the rest left as hold lines)
// and is committed by the next pick or the end of the command.
//
// NOTES ON THE DESIGN
// (1) One state record for the program's run: the two lines of the pair side
//     by side in it, and the guide and trace points of every step. Every
//     step is taken on both buffers or on neither, so the two buffers always
//     hold the same number of steps and a step back takes one off each.
// (2) Requests: the idle request (step 0, or 3 while a pair is pending), the
//     second pick (step 1) and the routing request (step 2) above it.
// (3) A refused segment, or a hold line that cannot be made (or comes back
//     with an error) for the trace that stops short, refuses the whole step:
//     both traces go back to what they were before the click, the corners
//     the step moved included. A pair never goes pending with a trace that
//     stops short without its hold line, because the commit would then take
//     the whole rats line away.
// (4) Each picked rats line is shown in use through an edit batch
//     (SigShownKind, the routing marker) until it is given back; its net is
//     told to the other members by the net's own notices. The commit's
//     updates report what they store, and end through a batch that draws the
//     whole view again.
//
// Shared by the command's two source files only.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/editops/edit_batch.h"
#include "core/editops/sig_route_settings.h"
#include "editor/figure/fig_command.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/routing/route_panels.h"
#include "editor/shell/func_run_state.h"

struct SelCondition;
struct SelectObj;
struct SigPlaceTmp;
struct SigPlaceTmpItem;

namespace pair_route {

inline constexpr int kIdle = 0, kSecond = 1, kRouting = 2, kPending = 3;

// One trace of the pair.
struct PairLine {
  SelectObj* sel = nullptr;
  int startEnd = 0;
  int32_t net = 0, phys = 0;
  SigPlaceTmp* buf = nullptr;
  FmtXY S{}, F{};  // start point (nearer the pick) and far end
  SigPlaceTmp* hold = nullptr;
  bool holdFlag = false;
  int32_t baseLen = 0, runLen = 0;
  FmtXY saved{};  // the last point before the next step moves its corner
  EditBatch shown;  // the picked rats line, shown in use until it is given back
};

struct PairRouteState {
  PairLine line[2];
  int n = 0;  // guide points taken
  std::vector<FmtXY> G, A, B;
  std::vector<int32_t> SA, SB;
  std::vector<int> C;
  FmtXY cur{}, lastFar{};
  bool routing = false, endsReached = false, holdOnFinish = false, rtCheck = false, farConnects = false;
  int32_t contrast = 0, savedLock = 0;
  SelCondition* cond[2] = {};
};

struct PairRoute {
  FigCmd& c;
  // What a run keeps between its steps is its run's (FUNC_RunState).
  PairRouteState& s = FUNC_RunState<PairRouteState>(c.row);
  SigRouteSettings set = SigRouteSnapshot(*SigRoute_Settings());

  // ---- pair_route_cmd.cpp ----
  StepNext Start();
  int FirstPick(DinRequest* req);
  void SecondPick(DinRequest* req);
  bool Catch(int i, FmtXY at);
  void TakeNet(int i);
  void CommitPending();
  void Release(int i);
  void EndBuffer(int i);
  void FreeHolds(int erase);
  void Leave();
  void Panel(DinRequest* req, int step, int control);
  StepNext Finish(int step);
  StepNext Back(DinRequest* req, int step);
  StepNext Other(const StepAns& a);

  // ---- pair_route_steps.cpp ----
  void Guide(DinRequest* req);
  bool Complete();
  bool Hold(bool fromButton);
  void BackWhileRouting(DinRequest* req);
  void BackToRouting();
  // Helpers.
  RubberList* Band(FmtXY a, FmtXY b) const;
  void ShowLength(int i) const;
  void ShowLengths() const;
  void TakeLastSteps();
  void RestoreLastEnd(int i);
  void Paint(const SigPlaceTmpItem& it) const;
  void RefusalText(int err, bool completing) const;
  void GoPending(int newStep);
  void SetIdleStep(int step) const;
  void SetLock(int32_t v) const;
  void EnableLevelButtons(int on) const;
  void RtClear() const;
  void RtShow() const;
};

}  // namespace pair_route
