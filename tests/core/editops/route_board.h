// The board of the trace-editing tests: the via board (levels 1..4 on layers
// and via layers 1..4, holes, defined vias with generated rows) plus parts
// whose pins have part-pin records, a view that records its paints, and
// recorders of the member client's reports and of message boxes.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/view/view_port_recording.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/store/design_context.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/sym_walk_internal.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/tables/via_board_fixture.h"
#include "tests/support/test_env.h"

namespace route_board {

struct BoardPin {
  int32_t viaNo, x, y, net, elementNo;
};

struct RouteBoard : via_board::ViaBoard {
  TzmcReportRecorder recorder;
  RecordingViewPort port;
  int window = 0;
  plat::Hwnd view = &window;

  void SetUp() override {
    ViaBoard::SetUp();
    VPT_Register(view, &port);
    tolva::test::MsgBoxScript::AllowAll();
  }
  void TearDown() override {
    VPT_Register(view, nullptr);
    tolva::test::MsgBoxScript::Clear();
    ViaBoard::TearDown();
  }

  // A placed part of one pin with its part pin; the pin figure record.
  QNFigRec* PartPin1(const BoardPin& p) {
    SymPlace* part = tolva::test::AddTestPart(ctx, "U", {"P"}, {{1, "P", p.viaNo, p.x, p.y}});
    QNFigRec* rec = nullptr;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) { rec = static_cast<QNFigRec*>(page); });
    rec->lgNet = p.net;
    rec->phNet = -1;
    rec->elementNo = p.elementNo;
    return rec;
  }
  // The part pin of figure record k of the part holding page.
  SymPin* PartPin(QNFigRec* page, int32_t k) {
    void* pinPage = DDM_GetSymPinPage_QnPinPage(ctx, page);
    return pinPage ? DDM_GetSymPinAdr_QnPin(ctx, page, k, pinPage) : nullptr;
  }
  // A generated row of defined via d with the given words on via layers 1..4.
  int32_t Generated(int32_t d, std::vector<uint32_t> words) {
    QNViaTblRec row{};
    row.defViaNo = d;
    row.drlNo = 1;
    for (size_t v = 0; v < words.size(); ++v) row.apt[v + 1] = words[v];
    return TVT_AddViaTblRec(ctx, &row);
  }
  // Via row viaNo's aperture word on via layer v (level v).
  void ViaPad(int32_t viaNo, int v, uint32_t aperture) { Via(viaNo)->apt[v] = aperture; }
  void SetMode(int32_t viaNo, uint16_t mode) { Via(viaNo)->setMode = mode; }

  std::vector<TzmcReport> Reports() { return TZMC_TestTakeReports(); }
  const std::vector<plat::MessageBoxCall>& Boxes() { return tolva::test::MsgBoxScript::Shown(); }
};

// The bytes of a value, for comparing report payloads.
template <typename T>
std::vector<unsigned char> Bytes(const T& v) {
  const auto* p = reinterpret_cast<const unsigned char*>(&v);
  return {p, p + sizeof v};
}

}  // namespace route_board
