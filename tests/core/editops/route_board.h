// The board of the trace-editing tests: the via board (levels 1..4 on layers
// and via layers 1..4, holes, defined vias with generated rows) plus parts
// whose pins have part-pin records, a view that records its paints, and
// recorders of the member client's reports and of message boxes.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "core/base/view/view_port_recording.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/sig_string.h"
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
  // Pad words of defined via 1 on via layer v, and a generated row of it
  // with every pad unconnected.
  uint32_t Unconnected(int v) { return TVT_MakeAptNo(0, 1, via_board::Apt(v, 0)); }
  uint32_t Connected(int v) { return TVT_MakeAptNo(0, 2, via_board::Apt(v, 1)); }
  int32_t Plain() { return Generated(1, {Unconnected(1), Unconnected(2), Unconnected(3), Unconnected(4)}); }
  void SetMode(int32_t viaNo, uint16_t mode) { Via(viaNo)->setMode = mode; }

  std::vector<TzmcReport> Reports() { return TZMC_TestTakeReports(); }
  const std::vector<plat::MessageBoxCall>& Boxes() { return tolva::test::MsgBoxScript::Shown(); }
  // Exactly one box so far, with the text, caption and OK with the icon.
  void ExpectOneBox(const char* text, const char* caption, unsigned icon) {
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, text);
    EXPECT_EQ(Boxes()[0].caption, caption);
    EXPECT_EQ(Boxes()[0].type, unsigned(plat::MB_OK) | icon);
  }
};

// Every string of a net group, in page order.
inline std::vector<SigStringData*> NetStrings(DDMContext* ctx, const NetGrpData* grp) {
  std::vector<SigStringData*> out;
  for (int32_t i = 0; grp && i < grp->count; ++i)
    if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
      for (int32_t k = 0; auto* s = static_cast<SigStringData*>(SigVarRecord(page, k)); ++k)
        if (s->kind == kSigKindString) out.push_back(s);
  return out;
}

// What a report says besides its payload: operation, data code, sub-mode,
// level-or-mode field, element number and the three values.
using ReportHead = std::array<int64_t, 8>;
inline ReportHead Head(const TzmcReport& r) {
  return {r.operation, r.dataCode, r.subMode, r.levelOrMode, r.elementNo, r.values[0], r.values[1], r.values[2]};
}

// The bytes of a value, for comparing report payloads.
template <typename T>
std::vector<unsigned char> Bytes(const T& v) {
  const auto* p = reinterpret_cast<const unsigned char*>(&v);
  return {p, p + sizeof v};
}

}  // namespace route_board
