// Small designs for the void passes: tables with one plane line, vias and
// holes; a fill on level 2 (layer 1); helpers that add signal vias, figure
// vias and lines, fills and placed parts; and a progress port that records
// what it is sent.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/progress/progress.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_page.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"
#include "core/tables/system_table.h"
#include "core/void/passes/void_types.h"
#include "core/void/void_owner.h"
#include "tests/core/void/plane_fixture.h"

namespace void_passes_test {

using tables2_test::Put;

// Records every message; answers the cancel question with 1 from the
// cancelAt-th question on (0: never).
struct RecordingPort : ProgressPort {
  std::vector<std::string> log;
  int asked = 0;
  int cancelAt = 0;
  // Cancel from the first question after a text beginning with this.
  std::string cancelAfterText;
  bool armed = false;
  bool showsText = true;  // what TextShown answers
  bool TextShown() override { return showsText; }
  void Text(const char* utf8) override {
    log.push_back(std::string("T ") + (utf8 ? utf8 : ""));
    if (!cancelAfterText.empty() && std::string(utf8).rfind(cancelAfterText, 0) == 0) armed = true;
  }
  void Pos(int32_t done, int32_t total) override {
    log.push_back("P " + std::to_string(done) + "/" + std::to_string(total));
  }
  int IsCancel() override {
    ++asked;
    log.push_back("C");
    return armed || (cancelAt > 0 && asked >= cancelAt) ? 1 : 0;
  }
};

inline constexpr int16_t kFillLevel = 2;
inline constexpr int32_t kPlaneWidth = 2000;  // half width 1000
inline constexpr int32_t kPadApt = 10;        // round 0.6 mm
inline constexpr int32_t kViaWithPad = 1;     // pad on level 2, hole 1
inline constexpr int32_t kViaNoPad = 2;       // hole 1 only
inline constexpr int32_t kViaShortHole = 3;   // hole 2 (layers 2-3) only

inline VoidSettings NoClearances() {
  VoidSettings vs{};
  vs.pinClearance = vs.viaClearance = vs.lineClearance = vs.fillClearance = vs.holeClearance = -1;
  vs.maxPoints = 10000;
  return vs;
}

struct VoidDesign : void_test::PlaneDesign {
  void SetUp() override {
    PlaneDesign::SetUp();
    MakeHoles(8);
    TablesUp();
    SetPlaneLineWidth(1, kPlaneWidth);
    SYS_SetFigPlaneMethod_Offset(ctx, 1);
    for (int16_t k = 1; k <= 4; ++k) SetLevel(k, k, 2);  // level k on layer k
    SetLevel(5, 1, 2);                                    // a second level of layer 1
    SetLevel(kFillLevel, 1, 2);
    SetLevel(1, 2, 2);
    Put<int32_t>(Level(kFillLevel), 12, 1);  // via layer 1
    SetAperture(kPadApt, 60000, 60000, 0);
    SetHole(1, 30000, 0, 0, 0);  // through every layer
    SetHole(2, 30000, 0, 2, 3);
    SetVia(kViaWithPad, kPadApt, 1);
    SetVia(kViaNoPad, 0, 1);
    SetVia(kViaShortHole, 0, 2);
  }
  void SetVia(int32_t k, int32_t aperture, int32_t hole) {
    QNViaTblRec* row = Via(k);
    row->viaNo = k;
    row->setMode = kViaSetUser;
    row->apt[1] = uint32_t(aperture);
    row->drlNo = hole;
  }

  // A fill of straight edges through the points (outline only), its area
  // set.
  DataPH* PolygonFill(int16_t level, const std::vector<FmtXY>& pts, int32_t net = -1) {
    using namespace void_test;
    Figure outline{kPzbOutlineHead, 0, 0, {{kP, pts[0].x, pts[0].y}}};
    for (size_t i = 0; i < pts.size(); ++i) outline.records.push_back({i == 0 ? kS : kP, pts[i].x, pts[i].y});
    DataPH* h = Page({outline}, 1, level, net);
    MinMaxRect a;
    PZB_ReCalcArea(&a, h);
    dam_Set_area_of_DataPH(h, a.minx, a.miny, a.maxx, a.maxy, nullptr);
    return h;
  }
  // A rectangular fill.
  DataPH* Fill(int16_t level, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t net = -1) {
    return PolygonFill(level, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, net);
  }
  // The 20 mm board fill of the tests.
  DataPH* BoardFill() { return Fill(kFillLevel, 0, 0, 2000000, 2000000, 9); }

  // The working set of a fill as the void starts it (not shrunk).
  Nuris* SetOf(DataPH* fill) {
    Nuri* r = PlanePageToNuriRegular(ctx, DAM_GetPageData(fill));
    return NurisAppend(nullptr, r);
  }
  VoidWork Work(DataPH* fill, ProgressPort* port = nullptr, int32_t excludedNet = -1, int32_t bits = 0) {
    VoidWork w{};
    w.progress = port;
    w.progressTotal = 99;
    w.planeArea = MinMaxRect{fill->area[0], fill->area[1], fill->area[2], fill->area[3]};
    w.lineWidth = kPlaneWidth;
    w.halfWidth = kPlaneWidth / 2;
    w.excludedNet = excludedNet;
    w.exclusionBits = bits;
    return w;
  }

  void SigVia(int32_t net, int32_t viaNo, int32_t x, int32_t y) {
    ::SigVia v{};
    v.length = kSigViaBytes;
    v.kind = 4;
    v.viaNo = viaNo;
    v.physNet = -1;
    v.x = x;
    v.y = y;
    std::string name = "N" + std::to_string(net);
    if (!NetGrpFind(ctx, net)) {
      NetGrpData* grp = DDM_NetGrpCreate(ctx, net, name.c_str(), "", 0);
      ASSERT_NE(grp, nullptr);
      ASSERT_GT(DDM_PCBInf_AddNetPage(ctx, grp), 0);
    }
    ASSERT_NE(DDM_RegistorSigVia(ctx, &v, net, name.c_str(), "", nullptr), nullptr);
  }
  // A figure via (their pages are listed under level 0).
  void FigVia(int32_t net, int32_t viaNo, int32_t x, int32_t y) {
    QNFigRec r{};
    r.kind = kFigKindVia;
    r.tableNo = viaNo;
    r.p.pos.x = x;
    r.p.pos.y = y;
    r.phNet = r.lgNet = net;
    r.pinNo = -1;
    DataPH* page = nullptr;
    ASSERT_NE(PDV_InsertNewData(&r, &page), nullptr);
  }
  QNFigRec Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t net = -1, int16_t pinNo = -1) {
    QNFigRec r{};
    r.kind = kFigKindLine;
    r.tableNo = 1;
    r.u.ends = {x1, y1, x2, y2};
    r.p.d.dx = x2 - x1;
    r.p.d.dy = y2 - y1;
    r.phNet = r.lgNet = net;
    r.pinNo = pinNo;
    return r;
  }
  void FigLine(int16_t level, const QNFigRec& r) {
    QNFigRec copy = r;
    DataPH* page = nullptr;
    ASSERT_NE(PDL_InsertNewData(level, &copy, &page), nullptr);
  }
  void SetLineWidth(int32_t k, int32_t width) {
    auto* row = reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 +
                                           size_t(k) * 72);
    row->aptNo = 0;
    row->width = width;
  }

  // A placed part: a pin figure page with the pins (via, position, net, pin
  // number) and, when given, a part-line page of the lines on lineLevel.
  struct Pin {
    int32_t viaNo, x, y, net;
    int16_t pinNo;
  };
  SymPlace* Part(const std::vector<Pin>& pins, const std::vector<QNFigRec>& lines = {}, int16_t lineLevel = kFillLevel,
                 uint32_t placement = 0) {
    SymPlace* part = DDM_SymPlaceCreate(ctx, nullptr, nullptr, 0);
    std::strcpy(part->assignName, "U1");
    part->placement = placement;
    DAMPageNo partNo = No(part);
    void* pinPage = DAM_CreatePage(dam(), 7, kPageCodePinFigure, uint32_t(60 * pins.size() + 60));
    for (size_t i = 0; i < pins.size(); ++i) {
      char* rec = static_cast<char*>(pinPage) + 60 * i;
      RecPut<int32_t>(rec, kPinRecViaNo, pins[i].viaNo);
      RecPut<int32_t>(rec, kPinRecX, pins[i].x);
      RecPut<int32_t>(rec, kPinRecY, pins[i].y);
      RecPut<int32_t>(rec, kPinRecLogNet, pins[i].net);
      RecPut<int16_t>(rec, kPinRecPinNo, pins[i].pinNo);
    }
    DAM_SetCount(dam(), pinPage, int32_t(pins.size()));
    part = DDM_SymAddPageNo(ctx, static_cast<SymPlace*>(DAM_GetPage(dam(), partNo)), pinPage);
    if (!lines.empty()) {
      const int32_t keys[4] = {lineLevel, 0, 0, 0};
      void* linePage = DAM_CreateKeyedPage(dam(), 7, kPageCodeShapeLine, uint32_t(60 * lines.size() + 60), keys);
      std::memcpy(linePage, lines.data(), 60 * lines.size());
      DAM_SetCount(dam(), linePage, int32_t(lines.size()));
      part = DDM_SymAddPageNo(ctx, static_cast<SymPlace*>(DAM_GetPage(dam(), partNo)), linePage);
    }
    EXPECT_GT(DDM_PCBInf_AddSymPage(ctx, part), 0);
    return static_cast<SymPlace*>(DAM_GetPage(dam(), partNo));
  }
};

// The boxes of the holes of every region of a set, in order.
inline std::vector<MinMaxRect> HoleBoxes(const Nuris* s) {
  std::vector<MinMaxRect> out;
  for (int32_t i = 0; s && i < s->count; ++i)
    for (int32_t k = 1; (*s)[i] && k < (*s)[i]->count; ++k) out.push_back((*(*s)[i])[k]->box);
  return out;
}

// Whether a hole's box holds the point.
inline bool CutAt(const std::vector<MinMaxRect>& holes, int32_t x, int32_t y) {
  for (const MinMaxRect& r : holes)
    if (r.minx <= x && x <= r.maxx && r.miny <= y && y <= r.maxy) return true;
  return false;
}

inline int32_t Width(const MinMaxRect& r) { return r.maxx - r.minx; }

}  // namespace void_passes_test
