// The routing commands through the command thread on the trace-editing
// board: net 5 (and net 6) with rats lines, levels 1 and 2 designated for
// routing, line row 1 active, a view of 100 design units a pixel, and the
// member client's reports recorded.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/rats.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/sig_via.h"
#include "platform/dc_recording.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/routing/route_panels.h"
#include "editor/shell/option_panels.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/display/display_fixture.h"
#include "tests/core/editops/route_commit_fixture.h"
#include "tests/editor/edit/command_thread_fixture.h"

namespace tolva::test {

struct RouteCmdFixture : CommandThread<route_commit_test::CommitBoard> {
  EnvironTable* env = nullptr;
  char panelMarks[kPanelCount] = {};
  static constexpr int kRoot = 1;

  void SetUp() override {
    CommandThread::SetUp();
    env = ENV_Of(ctx) ? ENV_Of(ctx) : NewEnvTable(ctx);
    ASSERT_NE(env, nullptr);
    for (int i = 0; i < kPanelCount; ++i) main->panels.panelSlots[i] = &panelMarks[i];
    SetUpTestView(port, env);
    ViewWndState* v = port.State();
    v->unitsPerPixel = v->unitsPerPixelY = 100;
    v->x1 = -100000, v->y1 = 50000, v->x2 = 100000, v->y2 = -50000;
    port.SetDc(&stripDc);
    VPT_Register(ui->ViewWindow(), &port);
    ENV_SetLineLenMin(env, 1000);
    DataPH* levels = DDM_Open_LevelTable(ctx);
    TLV_SetLevStatus(levels, 1, 0x80000001u);
    TLV_SetLevStatus(levels, 2, 0x80000002u);
    TLV_SetActiveLevel(levels, 1);
    tLL_SetActiveLTblNo(DDM_Open_LineLineTable(ctx), 1);
    // Plain via rows: row 1 (active) lands on levels 1 and 2.
    tables2_test::Put<int32_t>(defVias, 4, 0);
    SetAperture(7, 6000, 6000, 0, 0);
    ViaPad(1, 1, 7);
    ViaPad(1, 2, 7);
    TVT_Set_ActiveQNViaNo(Vias(), 1);
    TZMC_TestSetElementCounter(2000);
    Reports();
  }
  void TearDown() override {
    VPT_Register(ui->ViewWindow(), nullptr);
    CommandThread::TearDown();
  }

  // A through pin of via row 1 on the net, with rats to another.
  void PinPair(FmtXY a, FmtXY z, int32_t net = route_commit_test::kNet) {
    Pin(a, net);
    Pin(z, net);
    Rats(a, z, net);
  }
  // A through pin of via row 1 on the net, referenced by the net.
  void Pin(FmtXY at, int32_t net = route_commit_test::kNet) {
    Net(net);
    SymPlace* part = tolva::test::AddTestPart(ctx, "U", {"P"}, {{1, "P", 1, at.x, at.y}});
    QNFigRec* fig = nullptr;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) { fig = static_cast<QNFigRec*>(page); });
    ASSERT_NE(fig, nullptr);
    fig->lgNet = net;
    fig->phNet = -1;
    fig->elementNo = ++pinNo;
    SymPin* pin = PartPin(fig, 0);
    ASSERT_NE(pin, nullptr);
    pin->viaNo = 1;
    pin->x = at.x;
    pin->y = at.y;
    PinRef ref{};
    DDM_MakeFmtPinRef(&ref, ctx, DAM_GetPageNo(ctx->dam, part), 0, -1);
    ASSERT_GT(DDM_RegistorPinRef(ctx, &ref, net, "N", ""), 0);
  }
  int32_t pinNo = 500;
  SigRouteSettings& Settings() { return main->panels.sigRoute; }
  void Rats(FmtXY a, FmtXY z, int32_t net = route_commit_test::kNet) {
    Net(net);
    ::Rats r{};
    DDM_MakeFmtRats(ctx, 3, 2, a.x, a.y, z.x, z.y, 0, 0, &r);
    EXPECT_GT(DDM_RegistorRats(ctx, &r, net, "N", ""), 0);
  }
  // Live rats of the net.
  int LiveRats(int32_t net = route_commit_test::kNet) {
    int n = 0;
    if (NetGrpData* grp = NetGrpFind(ctx, net)) ForEachLiveRats(ctx, grp, [&](const ::Rats&) { ++n; });
    return n;
  }
  // Live signal vias of the net.
  std::vector<SigVia> LiveVias(int32_t net = route_commit_test::kNet) {
    std::vector<SigVia> out;
    NetGrpData* grp = NetGrpFind(ctx, net);
    for (int32_t i = 0; grp && i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia))
        ForEachLiveViaOfPage(ctx, page, [&](const SigVia& v) {
          out.push_back(v);
          return false;
        });
    return out;
  }
  int16_t ActiveLevel() { return TLV_GetActiveLevel(DDM_Open_LevelTable(ctx)); }
  // The texts the message strip showed (UTF-8).
  std::vector<std::string> StripTexts() {
    std::vector<std::string> out;
    for (const std::string& l : stripDc.Calls())
      if (l.rfind("TextOut", 0) == 0) out.push_back(l);
    return out;
  }
  plat::RecordingDc stripDc;
  std::vector<PortCall> Beeps() { return ui->Calls(PortCall::kBeep); }
  void Ended() { Wait(DIN_REQ_NONE, kRoot); }
};

}  // namespace tolva::test
