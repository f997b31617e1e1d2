// A board for the via-number tests: positive levels 1..4 on layers 1..4,
// each on its own via layer whose defined-via level is its index; holes,
// defined vias, nets with lines and signal vias, and placed parts with pin
// figures, built through the modules that store them.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_via_layers.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_numbers.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace via_board {

using tables2_test::Get;
using tables2_test::Put;

// Aperture of defined-via level g and pad kind k on every defined via.
constexpr int32_t Apt(int g, int k) { return 10 * g + k + 1; }

struct ViaBoard : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    nets_.clear();
    MakeLevels(8);
    for (int k = 1; k <= 4; ++k) SetLevel(k, int16_t(k), 2);
    MakeApertures(256);
    SetAperture(1, 50000, 50000, 0, 1);  // the first land (flash use): rats levels take it
    MakeHoles(8);
    SetHole(1, 30000, 30000, 0, 0);  // through
    SetHole(2, 30000, 30000, 1, 2);
    SetHole(3, 30000, 30000, 1, 4);
    SetHole(4, 30000, 30000, 2, 3);
    MakeDefVias(8, 1);
    for (int d = 1; d <= 8; ++d)
      for (int g = 1; g <= 16; ++g)
        for (int k = 0; k < 4; ++k) SetDefViaApt(d, g, k, Apt(g, k));
    SetDrills(1, {1});
  }
  // Brings the tables up and gives via layer v defined-via level v.
  void Up() {
    TablesUp();
    Rebuild();
  }
  void Rebuild() {
    TVT_ViaLayerInit_idx(ctx, levels - kDataPHBytes, 0, 128, Layers());
    TLV_ViaLayerNoInit(ctx);
    for (int v = 1; v < kViaLayerRows; ++v)
      if (Layers()[v].number != 0) Layers()[v].defViaLevel = v;
  }
  ViaLayerRec* Layers() { return TVT_Get_TvtViaLayerTbl(Vias()); }
  char* DefVia(int32_t d) { return defVias + 358 + size_t(d) * 426; }
  void SetDrills(int32_t d, std::vector<int32_t> drills) {
    for (int k = 0; k < 32; ++k) Put<int32_t>(DefVia(d), 10 + 4 * size_t(k), k < int(drills.size()) ? drills[size_t(k)] : 0);
  }

  // Nets and their records.
  void Net(int32_t netNo) {
    if (std::find(nets_.begin(), nets_.end(), netNo) != nets_.end()) return;
    NetGrpData* g = DDM_NetGrpCreate(ctx, netNo, "N", "", 0);
    ASSERT_NE(g, nullptr);
    DDM_PCBInf_AddNetPage(ctx, g);
    nets_.push_back(netNo);
  }
  // A straight line of the net on the level from (x1, y1) to (x2, y2).
  void Line(int32_t netNo, int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t marks = 0) {
    Net(netNo);
    tolva::test::StringBuf s(4);
    s.head()->level = level;
    s.Add(0x111, x1, y1).Add(0x112, x2, y2);
    s.pt(0)->marks = marks;
    ASSERT_GT(DDM_RegistorSigLine(ctx, s.data(), netNo, "N", ""), 0);
  }
  // A signal via of the net; the stored record.
  SigVia* Via(int32_t netNo, int32_t viaNo, int32_t x, int32_t y) {
    Net(netNo);
    SigVia v{};
    v.length = kSigViaBytes;
    v.kind = kSigKindVia;
    v.viaNo = viaNo;
    v.x = x;
    v.y = y;
    return static_cast<SigVia*>(DDM_RegistorSigVia(ctx, &v, netNo, "N", "", nullptr));
  }
  using DesignTables::Via;

  // A placed part whose pin figure page holds the given pins; the page.
  QNFigRec* Part(const std::vector<QNFigRec>& pins) {
    SymPlace* part = DDM_SymPlaceCreate(ctx, nullptr, nullptr, 0);
    DAMPageNo partNo = No(part);
    auto* page = static_cast<QNFigRec*>(DAM_CreatePage(dam(), 7, kPageCodePinFigure, uint32_t(60 * pins.size() + 60)));
    for (size_t i = 0; i < pins.size(); ++i) page[i] = pins[i];
    DAM_SetCount(dam(), page, int32_t(pins.size()));
    part = DDM_SymAddPageNo(ctx, static_cast<SymPlace*>(DAM_GetPage(dam(), partNo)), page);
    EXPECT_GT(DDM_PCBInf_AddSymPage(ctx, part), 0);
    return page;
  }
  static QNFigRec Pin(int32_t viaNo, int32_t x, int32_t y, int32_t net) {
    QNFigRec r{};
    r.kind = kFigKindVia;
    r.tableNo = viaNo;
    r.p.pos = {x, y};
    r.phNet = -1;
    r.lgNet = net;
    r.pinNo = 1;
    return r;
  }

  // Kind of a row's word on via layer v.
  uint32_t Kind(int32_t viaNo, int v) { return ViaAptKind(Via(viaNo)->apt[v]); }
  uint32_t Word(int32_t viaNo, int v) { return Via(viaNo)->apt[v]; }

 private:
  std::vector<int32_t> nets_;
};

}  // namespace via_board
