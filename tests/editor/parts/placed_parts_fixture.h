// The command thread on a design with parts placed from part-library files:
// shapes written as .chi files and loaded, parts placed from them with their
// pins, and pins put on a net, for the tests of the part commands.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "core/db/pages/environ_access.h"
#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_pages.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "editor/parts/part_marked.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace parts_test {

inline constexpr int32_t kMm = 100000;

struct PlacedParts : tolva::test::CommandThread<tolva::test::SelEngineFixture> {
  void SetUp() override {
    CommandThread::SetUp();
    ASSERT_EQ(ENV_Initialize(ctx), 1);
  }
  void TearDown() override {
    tolva::test::MsgBoxScript::Clear();
    CommandThread::TearDown();
  }
  // A shape with an outline of w x h about its origin and two pads on via
  // row 5, 1 mm apart on the x axis (pins 1 and 2), loaded from its file.
  DataPH* Shape(const char* name, int32_t w = 2 * kMm, int32_t h = 2 * kMm) {
    chi_test::ChiImage img;
    img.body[0] = -w / 2, img.body[1] = -h / 2, img.body[2] = w / 2, img.body[3] = h / 2;
    chi_test::Pad a, b;
    a.x = -kMm / 2, a.viaNo = 5, a.pinNo = 1, a.name = "1";
    b.x = kMm / 2, b.viaNo = 5, b.pinNo = 2, b.name = "2";
    img.pads = {a, b};
    const int32_t l = -w / 2, r = w / 2, bo = -h / 2, t = h / 2;
    img.lines = {chi_test::Side(l, bo, r, bo), chi_test::Side(r, bo, r, t), chi_test::Side(r, t, l, t),
                 chi_test::Side(l, t, l, bo)};
    EXPECT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + name + ".chi", img.Build()));
    DataPH* shape = ChiShapeLoad(ctx, plat::WindowsPath(tolva::test::TempDir()).c_str(), name, 1, nullptr);
    EXPECT_NE(shape, nullptr);
    return shape;
  }
  DataPH* Place(DataPH* shape, const char* assign, int32_t x, int32_t y, PlaceFlags word = 0) {
    DataPH* part = PDP_AllocNewDataArea_Sym();
    PDP_MakeQnSymbolData(ctx, part, shape, "PART", assign, x, y, word, kPdpSideFront);
    PDP_MakeQnSymbolViaData(ctx, part, shape, x, y, word);
    TZMC_ReqElementNo(TZMC_GetClient(), &PdpSymRecord(part)->elementNo, 1);
    EXPECT_EQ(DDM_OneSymAndShpEmulationQN(ctx, part), 1);
    return part;
  }
  // Pin k of the part on the net (made when missing), with its pin reference.
  void OnNet(DataPH* part, int32_t k, int32_t net) {
    if (!NetGrpFind(ctx, net)) DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, net, "N", "", 4));
    const DAMPageNo grpNo = DAM_GetPageNo(ctx->dam, NetGrpFind(ctx, net));
    static_cast<QNFigRec*>(DAM_GetPageData(PDP_GetCripSymUsePinData(part)))[k].lgNet = net;
    SymPlace* place = DDM_GetSymSymPlace_groupQN(ctx, part->key[3].value);
    ForEachPartPage(ctx, place, kPageCodeSymPin, [&](void* page) { SymPinAt(page, k)->netPages[0] = grpNo; });
    PinRef ref{};
    DDM_MakeFmtPinRef(&ref, ctx, DAM_GetPageNo(ctx->dam, place), k, -1);
    DDM_RegistorPinRef(ctx, &ref, net, "N", "");
  }
  static SymbolRec& Rec(DataPH* p) { return *PdpSymRecord(p); }
  static FmtXY PinAt(DataPH* part, int32_t k) {
    const QNFigRec& r = static_cast<QNFigRec*>(DAM_GetPageData(PDP_GetCripSymUsePinData(part)))[k];
    return {r.p.pos.x, r.p.pos.y};
  }
  // The extent box {min x, min y, max x, max y} of a part.
  static std::array<int32_t, 4> Extent(DataPH* p) {
    const int32_t* b = Rec(p).body;
    return {std::min({b[0], b[2], b[4], b[6]}), std::min({b[1], b[3], b[5], b[7]}),
            std::max({b[0], b[2], b[4], b[6]}), std::max({b[1], b[3], b[5], b[7]})};
  }
};

}  // namespace parts_test
