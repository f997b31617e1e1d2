// Route change: the stretch of one net's path between two picked lines is
// replaced by a rats line, a new path is routed along that rats line and
// committed in its place. This header holds the command's record, which
// outlives its handler calls, and its state table: what each answer does in
// each phase of the command.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/editops/edit_batch.h"

struct SelCondition;
struct SelectObj;
struct SigPlaceTmp;

// The steps stored in the command's requests.
enum RouteChangeStep : int32_t { kRcStepPick1 = 0, kRcStepPick2 = 1, kRcStepRoute = 2, kRcStepDone = 3 };

// Step 2 holds two requests: the yes/no question (a click request) and,
// after the replacement, the routing request. The table tells them apart.
enum class RcPhase { Pick1, Pick2, Confirm, Route, Done };
RcPhase RouteChangePhase(int32_t step, int32_t requestType);

enum class RcAction {
  Unhandled,  // the handler gives 2: the menu selection takes the answer
  Ignore,     // nothing happens, the request waits again
  FirstPick,
  SecondPick,
  Replace,           // yes at the question
  Decline,           // no at the question: back to the first pick
  EndAtPick1,        // finish or back with nothing picked
  TerminateAtPick1,  // the same without erasing the net tip
  EndAtPick2,        // finish after the first pick: the net released
  BackAtPick2,       // the first pick given back
  TerminateAtPick2,
  RoutePoint,
  RouteFinish,
  RouteBack,
  CommitAndPick,  // a point after the route was completed
  CommitAndEnd,
  CommitAndTerminate,
  Reopen,  // back after the route was completed
  Panel,
  LineChanged,
  CloseAgree,
  CloseRefuse,
};

struct RcRow {
  RcPhase phase;
  int32_t answer;  // DinAnswerKind
  RcAction action;
};
// Every row; a pair without a row is Unhandled.
const RcRow* RouteChangeTable(size_t* count);
RcAction RouteChangeAction(RcPhase phase, int32_t answer);

// The command's record, kept between its calls in its run (FUNC_RunState);
// the zero-width warning switch outlives the run (ROUTING_Remembered).
struct RouteChangeState {
  SelCondition* cond = nullptr;
  SelectObj* pick1 = nullptr;
  SelectObj* pick2 = nullptr;
  SelectObj* stretch = nullptr;  // the picked stretch until it is replaced
  EditBatch shown;               // the stretch shown while the question waits, then the rats line routed
  SelectObj* rats = nullptr;     // the rats line that replaced it
  FmtXY pickPoint{};
  int32_t net = 0;
  int32_t netLineNo = 0;
  int32_t baseLen = 0;   // the whole net's length when it was taken
  int32_t addedLen = 0;  // placed lines and the hold line
  FmtXY stretchStart{}, stretchEnd{};
  int cursorKind = 0;  // the cursor kind before the replacement

  // The routing.
  SigPlaceTmp* buf = nullptr;
  SigPlaceTmp* hold = nullptr;
  bool holdFlag = false;
  int startEnd = 0;
  FmtXY start{}, end{}, cur{};
  int32_t routeNet = 0, routePhys = 0;
  bool endConnects = false;
  int n = 0;  // lines and vias placed
  bool viaPending = false;
  bool holdPossible = false;
  SigPlaceTmp* preview = nullptr;
  int previewFlags = 0;  // bit 0 start-side taper, bit 1 end-side taper
  bool rtCheck = false;
  int32_t contrast = 0;
  bool completeOnFinish = false;  // "RES" off: finish routes to the end
  int popup = 0;                  // the level choice of this level change
  bool thermal = false;
  int32_t thermalVia = 0;
  int finishMarker = 0;  // 3 when the route was completed by finish
};
