// One call of the route change command: its design context, the record and
// the routing settings read for the call. The picks, the question and the
// replacement are in route_change_picks.cpp; the routing, its finish and the
// commit in route_change_route.cpp.
#pragma once
#include <cstdint>

#include "core/editops/sig_route_settings.h"
#include "editor/figure/fig_command.h"
#include "editor/routing/route_change_state.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/sig_del_panels.h"

// The replacement of a picked stretch: marked as going, its length taken
// off base, deleted, and a rats line from a to b put in its place on the
// rats level and line with the first free rats flash (*flash). The delete
// is told to the edit's sink. The length left.
int32_t RouteChangeReplaceStretch(DDMContext* ctx, EditSink& sink, plat::Hwnd view, SelectObj* stretch, FmtXY a,
                                  FmtXY b, int32_t base, int16_t ratsLevel, int32_t ratsLine, int32_t* flash);

struct RouteChange {
  FigCmd& c;
  RouteChangeState& s;
  SigRouteSettings set = SigRouteSnapshot(*SigRoute_Settings());

  // The answer of one call, run by the state table.
  int Run(DinRequest* req);

  // ---- picks, question, replacement ----
  int Start();
  void FirstPick(DinRequest* req);
  void SecondPick(DinRequest* req);
  void Decline();
  // 0 to wait, or the handler's result when the command ended.
  int Replace();
  int EndAtPick1(bool eraseTip);
  int EndAtPick2(bool eraseTip);
  void BackAtPick2();
  // Every ending path: the condition deleted, the net tip erased (when
  // asked and net names are shown), the panel hidden, the via button, the
  // via kind and the angle lock given back, the command ended.
  int EndCommand(bool eraseTip);
  void FreePicks();
  // The signal delete panel, whose net name and length fields and mode
  // controls the picks use.
  void DelPanelModes(int on);
  void DelPanelOptions(int on);
  void DelPanelNet(const char* sjis);
  void DelPanelLength(int32_t length);

  // ---- routing ----
  // After the replacement: the rats line caught and the routing request
  // pushed. 0, or the handler's result when the command ended.
  int StartRouting();
  void RoutePoint(DinRequest* req);
  void RouteFinish(DinRequest* req);
  void RouteBack(DinRequest* req);
  void Panel(DinRequest* req, RcPhase phase, int32_t control);
  void Rubber(DinRequest* req);
  // The route into the design in place of the rats line; the net released
  // before (point answer) or after it.
  void Commit(bool releaseFirst);
  int CommitAndPick(DinRequest* req);
  int CommitAndEnd(bool terminate);
  int Reopen(DinRequest* req);
};
