// The manual void command through the command thread: what a box or a
// polygon gathers and in which order, the picked plane never, the groups of
// additional selection taken back one by one, the marks all gone after every
// way out, the void run with its message, and the operation back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "core/db/planes/plane_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/root_pages.h"
#include "core/editops/sig_copy_chain.h"
#include "core/nets/sig_register.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sig_string.h"
#include "editor/planes/manual_void_gather.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/engine_env.h"
#include "tests/editor/planes/void_cmd_design.h"
#include "tests/editor/shell/main_ops_recorder.h"

namespace void_cmd_test {
namespace {

constexpr int kMenu = 40438, kPromptPick = 6, kPromptConfirm = 8, kPromptBack = 24, kPromptBox = 149,
              kPromptPolygon = 150, kPromptChain = 151;

// An engine double: keeps the items it was given and answers the code.
struct RecordingEngine {
  static inline std::vector<ManualVoidItem> items;
  static inline int code = 0;
  static inline int32_t padLines = 0, padPlanes = 0;
  static inline uint32_t partMark = 0, pinMarks[3] = {};  // as the engine saw them
  static inline DataPH *part = nullptr, *pins = nullptr;
  static VoidOpeBack* Manual(plat::Hwnd, DDMContext*, const ManualVoidItems* list, const VoidSettings*, ProgressPort*,
                             int32_t lines, int32_t planes, int* out) {
    items.assign(list->items, list->items + list->count);
    padLines = lines;
    padPlanes = planes;
    if (part) partMark = static_cast<SymbolRec*>(DAM_GetPageData(part))->head;
    for (int i = 0; pins && i < 3; ++i) pinMarks[i] = static_cast<QNFigRec*>(DAM_GetPageData(pins))[i].status;
    *out = code;
    return nullptr;
  }
};

struct ManualVoidCmd : VoidCmdDesign {
  void SetUp() override {
    VoidCmdDesign::SetUp();
    RecordingEngine::items.clear();
    RecordingEngine::code = 0;
    RecordingEngine::padLines = RecordingEngine::padPlanes = 0;
    RecordingEngine::part = RecordingEngine::pins = nullptr;
  }
  void Record() {
    VoidCmdEngine engine;
    engine.autoVoid = AutoWithoutOwner;
    engine.manualVoid = RecordingEngine::Manual;
    VoidCmd_SetEngineForTest(&engine);
  }
  // The class page's selection mode (0 BOX, 2 polygon) and additional
  // selection.
  static void Mode(int32_t mode, bool addSelect) {
    PzbSetVoidSelectMode(PZB_Get_PzbClass(), mode);
    PzbSetVoidAddSelect(PZB_Get_PzbClass(), addSelect);
  }
  template <typename Change>
  static void Param(Change change) {
    Panel(true, change);
  }
  static void Clearances(double all) {
    Param([all](VoidPanelParam& p) {
      for (double& c : p.clearances) c = all;
    });
  }
  void Start() {
    ui->MenuRaw(kMenu);
    Wait(DIN_REQ_POINT, kPromptPick);
  }
  void PickFill(int prompt = kPromptBox) {
    ui->Points({{0, 1000000}});
    Wait(prompt == kPromptBox ? DIN_REQ_BOX : DIN_REQ_POINT, prompt);
  }
  // The status and work words of every figure via and line, and of every
  // plane's status and head work word.
  std::vector<int64_t> Marks() {
    std::vector<int64_t> out;
    for (int kind : {int(kKindFigVias), int(kKindFigLines)})
      for (DataPH* p = dam_NextPage(nullptr, kind, 0, 0); p; p = dam_NextPage(p, kind, 0, 0))
        for (int32_t i = 0; i < p->cnt; ++i) {
          const QNFigRec& r = static_cast<QNFigRec*>(DAM_GetPageData(p))[i];
          out.push_back(r.status), out.push_back(r.work);
        }
    for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
      out.push_back(p->status), out.push_back(Recs(p)[0].head.work);
    return out;
  }
  // Picks the fill, gathers the box and runs the void: what the engine got.
  std::vector<uint32_t> VoidAroundBox(tolva::test::ViewPoint a, tolva::test::ViewPoint b) {
    PickFill();
    ui->Box(a, b);
    Wait(DIN_REQ_CLICK, kPromptConfirm);
    ui->Click(true);
    Wait(DIN_REQ_POINT, kPromptPick);
    return Codes(RecordingEngine::items);
  }
  static std::vector<uint32_t> Codes(const std::vector<ManualVoidItem>& items) {
    std::vector<uint32_t> out;
    for (const ManualVoidItem& i : items) out.push_back(i.dataCode);
    return out;
  }
  // A signal string of straight segments through the points.
  void SigString(int32_t net, int16_t level, const std::vector<FmtXY>& pts) {
    const auto n = int32_t(pts.size());
    std::vector<char> rec(size_t(SigStringBytes(n)));
    auto* str = reinterpret_cast<SigStringData*>(rec.data());
    str->length = uint16_t(rec.size());
    str->kind = kSigKindString;
    str->level = level;
    str->lineNo = 1;
    str->physNet = -1;
    str->capacity = str->used = n;
    for (int32_t k = 0; k < n; ++k) {
      SigPoint* p = SigStringPoint(rec.data(), k);
      p->kind = k == 0 ? kSigPointFirst : kSigPointLine;
      p->x = pts[size_t(k)].x;
      p->y = pts[size_t(k)].y;
    }
    const std::string name = "N" + std::to_string(net);
    if (!NetGrpFind(ctx, net)) {
      ASSERT_GT(DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, net, name.c_str(), "", 0)), 0);
    }
    ASSERT_GT(DDM_RegistorSigLine(ctx, rec.data(), net, name.c_str(), ""), 0);
  }
  // The in-use mark of the point a string item names.
  uint16_t PointMark(const ManualVoidItem& item) {
    SigPoint* points = nullptr;
    int32_t used = 0;
    if (!DDM_SigLineCopy_GetDDMSlinedata(ctx, item.pageNo, item.recordIndex, &used, &points, nullptr, nullptr, nullptr))
      return 0xFFFF;
    return points[item.pointIndex].marks & 0x4;
  }
  // A small fill at (x, y) on the board fill's level.
  DataPH* SmallFill(int32_t x, int32_t y) { return Fill(kFillLevel, x, y, x + 100000, y + 100000, 4); }
};

TEST_F(ManualVoidCmd, ABoxGathersViasLinesAndPlanesInOrderButNeverThePickedPlane) {
  Record();
  Clearances(0.2);
  SmallFill(300000, 300000);  // listed first, gathered after the lines
  FigLine(kFillLevel, Line(100000, 100000, 200000, 100000));
  FigVia(-1, kViaWithPad, 150000, 150000);
  SigVia(3, kViaWithPad, 250000, 250000);
  const auto before = Marks();
  Start();
  PickFill();
  ui->Box({-50000, 50000}, {500000, 500000});  // crosses the picked fill's left side
  Wait(DIN_REQ_CLICK, kPromptConfirm);
  const auto marked = Marks();
  EXPECT_NE(marked, before) << "the gathered elements are marked";
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(Codes(RecordingEngine::items),
            (std::vector<uint32_t>{kPageCodeFigVias, kPageCodeFigLines, kPageCodePlanePage, kPageCodeSigVia}));
  EXPECT_NE(RecordingEngine::items[2].pageNo, fill->pageNo);
  EXPECT_EQ(RecordingEngine::items[3].net, 3);
  EXPECT_EQ(Marks(), before) << "every mark taken back after the run";
  ui->Space();
  Ended();
}

// Segments are taken by their first point: one with an end inside or one
// crossing the box, on the plane's level or another level of its layer;
// never one on another layer or one wholly outside.
TEST_F(ManualVoidCmd, ABoxGathersSignalSegmentsOfThePlanesLayerBeforeSignalVias) {
  Record();
  Clearances(0.2);
  SigString(4, kFillLevel, {{100000, 100000}, {200000, 100000}, {900000, 100000}, {900000, 900000}});
  SigString(5, 5, {{-100000, 300000}, {700000, 300000}});  // crosses the box, level 5 on the same layer
  SigString(6, 3, {{100000, 400000}, {200000, 400000}});   // another layer
  SigVia(3, kViaWithPad, 250000, 250000);
  Start();
  PickFill();
  ui->Box({50000, 50000}, {500000, 500000});
  Wait(DIN_REQ_CLICK, kPromptConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptPick);
  const auto& items = RecordingEngine::items;
  EXPECT_EQ(Codes(items),
            (std::vector<uint32_t>{kPageCodeSigString, kPageCodeSigString, kPageCodeSigString, kPageCodeSigVia}));
  ASSERT_EQ(items.size(), 4u);
  const struct {
    int32_t point, net;
  } want[] = {{0, 4}, {1, 4}, {0, 5}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].pointIndex, want[i].point);
    EXPECT_EQ(items[i].net, want[i].net);
    EXPECT_EQ(PointMark(items[i]), 0) << "the point's mark taken back after the run";
  }
  ui->Space();
  Ended();
}

// Marks made by a box stay until the group goes back (No, or back with
// additional selection), and a marked segment is never listed twice.
TEST_F(ManualVoidCmd, SignalSegmentMarksLastUntilTheirGroupGoesBack) {
  Record();
  Mode(0, true);
  Clearances(0.2);
  SigString(4, kFillLevel, {{100000, 100000}, {200000, 100000}});
  MvClasses c;
  c.lines = true;
  MvList list;
  list.Reset(fill->pageNo);
  const FmtXY box[4] = {{50000, 50000}, {500000, 50000}, {500000, 500000}, {50000, 500000}};
  ASSERT_EQ(ManualVoid_GatherBox(ctx, box, 1, kFillLevel, c, list), 1);
  const ManualVoidItem item = list.OfGroup(1).at(0);
  EXPECT_EQ(PointMark(item), 0x4);
  EXPECT_EQ(ManualVoid_GatherBox(ctx, box, 2, kFillLevel, c, list), 0) << "already in group 1";
  ManualVoid_Unmark(ctx, 1, list);
  EXPECT_EQ(PointMark(item), 0);
  EXPECT_EQ(list.Count(), 0);
  const std::vector<FmtXY> triangle{{150000, 50000}, {250000, 300000}, {50000, 300000}};  // crosses the segment
  EXPECT_EQ(ManualVoid_GatherPolygon(ctx, triangle, 1, kFillLevel, c, list), 1);
  ManualVoid_Unmark(ctx, 1, list);
  EXPECT_EQ(PointMark(item), 0);
}

// With the pin target on, a box or polygon meeting a pad line, or holding a
// vertex of a pad plane, marks that pad's pin (and its part) for the engine's pad passes
// and counts the pad; the marks go back after the run. A pad line elsewhere
// marks nothing.
TEST_F(ManualVoidCmd, BoxesAndPolygonsMarkThePinsOfThePadsTheyMeetForTheEngine) {
  Record();
  Clearances(-1);
  Param([](VoidPanelParam& p) { p.clearances[0] = 0.2; });
  PzbSetVoidTarget(PZB_Get_PzbClass(), 1);
  SetLineWidth(1, 20000);
  SymPlace* part = Part({}, {Line(500000, 500000, 600000, 500000, -1, 1), Line(500000, 1500000, 600000, 1500000, -1, 2)});
  part->symbolNo = 7;
  DataPH* rec = dam_AppendPage(kKindParts, 512, kFillLevel, 0, 0, 7, nullptr);
  DAM_SetCount(dam(), DAM_GetPageData(rec), 1);
  part->partRecordPage = rec->pageNo;
  DataPH* pins = dam_AppendPage(kKindPartPins, 512, kFillLevel, 0, 0, 7, nullptr);
  auto* pin = static_cast<QNFigRec*>(DAM_GetPageData(pins));
  pin[0].pinNo = 1, pin[1].pinNo = 2, pin[2].pinNo = 3;
  DAM_SetCount(dam(), DAM_GetPageData(pins), 3);
  {  // a pad plane of pin 3: a copy of a plane outline as a shape plane page
    DataPH* outline = Fill(kFillLevel, 500000, 800000, 600000, 900000);
    const int32_t keys[4] = {kFillLevel, 0, 0, 0};
    const uint32_t bytes = outline->pageSize - uint32_t(kDataPHBytes);
    void* shape = DAM_CreateKeyedPage(dam(), 7, kPageCodeShapePlanePage, bytes, keys);
    ASSERT_NE(shape, nullptr);
    std::memcpy(shape, DAM_GetPageData(outline), bytes);
    DAM_SetCount(dam(), shape, outline->cnt);
    static_cast<PzbRec*>(shape)[0].head.pinNo = 3;
    part = DDM_SymAddPageNo(ctx, part, shape);
    outline->status |= kPageStsDeleted;  // only the shape's copy stays
  }
  RecordingEngine::part = rec;
  RecordingEngine::pins = pins;
  Start();
  for (const bool polygon : {false, true}) {
    SCOPED_TRACE(polygon ? "polygon" : "box");
    RecordingEngine::padLines = RecordingEngine::padPlanes = 0;
    Mode(polygon ? 2 : 0, false);
    if (!polygon) {
      PickFill();
      ui->Box({450000, 505000}, {700000, 850000});  // within the line's half width above it
    } else {
      PickFill(kPromptPolygon);
      for (FmtXY p : {FmtXY{450000, 490000}, FmtXY{700000, 490000}, FmtXY{450000, 1000000}}) {
        ui->Points({{p.x, p.y}});
        Wait(DIN_REQ_POINT, kPromptPolygon);
      }
      ui->Space();
    }
    Wait(DIN_REQ_CLICK, kPromptConfirm);
    ui->Click(true);
    Wait(DIN_REQ_POINT, kPromptPick);
    EXPECT_EQ(RecordingEngine::padLines, 1);
    EXPECT_EQ(RecordingEngine::padPlanes, 1);
    EXPECT_EQ(RecordingEngine::pinMarks[2] & 0x4000u, 0x4000u);
    EXPECT_EQ(RecordingEngine::partMark & 0x2u, 0x2u);
    EXPECT_EQ(RecordingEngine::pinMarks[0] & 0x4000u, 0x4000u);
    EXPECT_EQ(RecordingEngine::pinMarks[1] & 0x4000u, 0u);
    EXPECT_EQ(static_cast<SymbolRec*>(DAM_GetPageData(rec))->head, 0u) << "marks taken back";
    for (int i : {0, 2}) {
      EXPECT_EQ(pin[i].status, 0u);
      EXPECT_EQ(pin[i].work, 0);
    }
  }
  ui->Space();
  Ended();
}

// Whole parts: one showing a shape page on a displayed level is gathered,
// one showing nothing is not, and the mark goes back after the run.
TEST_F(ManualVoidCmd, ABoxGathersOnlyPartsThatShowOnADisplayedLevel) {
  Record();
  Clearances(-1);
  Param([](VoidPanelParam& p) { p.clearances[0] = 0.2; });
  PzbSetVoidTarget(PZB_Get_PzbClass(), 0);
  const auto part = [&](int32_t x, int16_t shapeNo) {
    DataPH* page = dam_AppendPage(kKindParts, uint32_t(sizeof(SymbolRec)), kFillLevel, 0, 0, shapeNo, nullptr);
    auto* s = static_cast<SymbolRec*>(DAM_GetPageData(page));
    s->shapeKey = shapeNo;
    const int32_t c[8] = {x, 100000, x + 50000, 100000, x + 50000, 150000, x, 150000};
    std::copy(c, c + 8, s->body);
    std::copy(c, c + 8, s->padArea);
    DAM_SetCount(dam(), s, 1);
    return page;
  };
  DataPH* shown = part(100000, 11);
  part(300000, 12);  // no pins, no shape pages
  DataPH* line = dam_AppendPage(kKindShapeLine, 512, kFillLevel, 0, 0, 11, nullptr);
  DAM_SetCount(dam(), DAM_GetPageData(line), 1);
  Start();
  PickFill();
  ui->Box({50000, 50000}, {500000, 500000});
  Wait(DIN_REQ_CLICK, kPromptConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptPick);
  ASSERT_EQ(RecordingEngine::items.size(), 1u);
  EXPECT_EQ(RecordingEngine::items[0].pageNo, shown->pageNo);
  EXPECT_EQ(static_cast<SymbolRec*>(DAM_GetPageData(shown))->head, 0u);
  ui->Space();
  Ended();
}

TEST_F(ManualVoidCmd, EachClassIsGatheredOnlyWithItsClearanceSet) {
  Record();
  SmallFill(300000, 300000);
  FigLine(kFillLevel, Line(100000, 100000, 200000, 100000));
  FigVia(-1, kViaWithPad, 150000, 150000);
  const struct {
    int clearance;  // the one set: 1 VIAs, 4 holes, 2 lines, 3 planes
    std::vector<uint32_t> codes;
  } cases[] = {
      {1, {kPageCodeFigVias}},
      {4, {kPageCodeFigVias}},
      {2, {kPageCodeFigLines}},
      {3, {kPageCodePlanePage}},
  };
  Start();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.clearance);
    Clearances(-1);
    Param([&](VoidPanelParam& p) { p.clearances[k.clearance] = 0.2; });
    EXPECT_EQ(VoidAroundBox({50000, 50000}, {500000, 500000}), k.codes);
  }
  ui->Space();
  Ended();
}

TEST_F(ManualVoidCmd, ElementsOfThePlanesNetAreSparedOnlyWithTheirSwitches) {
  Record();
  Clearances(0.2);
  Param([](VoidPanelParam& p) { std::snprintf(p.netName, sizeof p.netName, "N3"); });
  SigVia(3, kViaWithPad, 150000, 150000);
  FigLine(kFillLevel, Line(100000, 300000, 200000, 300000, 3));
  SigString(3, kFillLevel, {{100000, 400000}, {200000, 400000}});
  const struct {
    int32_t bits;
    std::vector<uint32_t> codes;
  } cases[] = {
      {0, {kPageCodeFigLines, kPageCodeSigString, kPageCodeSigVia}},
      {0x1, {kPageCodeSigVia}},
      {0x2, {kPageCodeFigLines, kPageCodeSigString, kPageCodeSigVia}},  // VIAs need the hole bit too
      {0x12, {kPageCodeFigLines, kPageCodeSigString}},
  };
  Start();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.bits);
    Param([&](VoidPanelParam& p) { p.nonTargetBits = k.bits; });
    EXPECT_EQ(VoidAroundBox({50000, 50000}, {500000, 500000}), k.codes);
  }
  ui->Space();
  Ended();
}

TEST_F(ManualVoidCmd, AClickWhileACoordinateEntryModeIsOnOnlySwitchesItOff) {
  Start();
  ENGENV_SetAbsZahyou(1);
  ui->Points({{0, 1000000}});
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(ENGENV_GetAbsZahyou(), 0);
  EXPECT_EQ(Page(fillPage)->status & 0x6000u, 0u) << "no plane picked";
  PickFill();
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptPick);
  ui->Back();
  Ended();
}

TEST_F(ManualVoidCmd, NoTakesTheGroupBackAndABoxMeetingNothingAsksNothing) {
  Record();
  FigVia(-1, kViaWithPad, 150000, 150000);
  Start();
  PickFill();
  const auto before = Marks();  // the picked plane selected and highlighted
  ui->Box({700000, 700000}, {800000, 800000});
  Wait(DIN_REQ_BOX, kPromptBox);
  ui->Box({50000, 50000}, {500000, 500000});
  Wait(DIN_REQ_CLICK, kPromptConfirm);
  ui->Click(false);
  Wait(DIN_REQ_BOX, kPromptBox);
  EXPECT_EQ(Marks(), before);
  ui->Back();  // no group: the plane is left
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(Page(fillPage)->status & 0x6000u, 0u);
  ui->Back();  // no void made: the command ends
  Ended();
  EXPECT_TRUE(RecordingEngine::items.empty());
}

TEST_F(ManualVoidCmd, APolygonOfTwoPointsIsDiscardedAndOneOfThreeGathersWhatItHolds) {
  Record();
  Mode(2, false);
  FigVia(-1, kViaWithPad, 150000, 150000);
  FigVia(-1, kViaWithPad, 450000, 400000);  // inside the bounding box, outside the triangle
  Start();
  PickFill(kPromptPolygon);
  ui->Points({{100000, 100000}});
  Wait(DIN_REQ_POINT, kPromptPolygon);
  ui->Points({{500000, 100000}});
  Wait(DIN_REQ_POINT, kPromptPolygon);
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptPolygon);
  EXPECT_TRUE(RecordingEngine::items.empty());
  SetVia(4, 0, 0);
  FigVia(-1, kViaNoPad, 200000, 150000);  // a drill only: taken
  FigVia(-1, 4, 250000, 150000);          // neither pad nor drill: left
  for (FmtXY p : {FmtXY{100000, 100000}, FmtXY{500000, 100000}, FmtXY{100000, 500000}}) {
    ui->Points({{p.x, p.y}});
    Wait(DIN_REQ_POINT, kPromptPolygon);
  }
  ui->Space();
  Wait(DIN_REQ_CLICK, kPromptConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptPick);
  ASSERT_EQ(RecordingEngine::items.size(), 2u);
  ui->Space();
  Ended();
}

TEST_F(ManualVoidCmd, AChainGathersTheFigureLinesJoiningTheTwoPickedLines) {
  Record();
  Mode(1, false);
  Param([](VoidPanelParam& p) { p.clearances[2] = 0.2; });
  FigLine(kFillLevel, Line(100000, 100000, 200000, 100000));
  FigLine(kFillLevel, Line(200000, 100000, 300000, 200000));
  FigLine(kFillLevel, Line(300000, 200000, 400000, 200000));
  FigLine(kFillLevel, Line(400000, 200000, 500000, 200000));  // beyond the second pick
  Start();
  PickFill(kPromptChain);
  ui->Points({{150000, 100000}});
  Wait(DIN_REQ_POINT, kPromptChain);
  ui->Back();  // the chain begun is dropped
  Wait(DIN_REQ_POINT, kPromptChain);
  ui->Points({{150000, 100000}});
  Wait(DIN_REQ_POINT, kPromptChain);
  ui->Points({{350000, 200000}});
  Wait(DIN_REQ_CLICK, kPromptConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(Codes(RecordingEngine::items),
            (std::vector<uint32_t>{kPageCodeFigLines, kPageCodeFigLines, kPageCodeFigLines}));
  ui->Space();
  Ended();
}

// A first pick on no figure line falls back on the signal line there; the
// route between the two picked segments is gathered, its marks taken back
// after the run.
TEST_F(ManualVoidCmd, AChainFallsBackOnSignalLinesAndGathersTheRouteBetweenThePicks) {
  Record();
  Mode(1, false);
  Param([](VoidPanelParam& p) { p.clearances[2] = 0.2; });
  SigString(4, kFillLevel, {{100000, 100000}, {200000, 100000}, {300000, 100000}, {400000, 100000}, {500000, 100000}});
  Start();
  PickFill(kPromptChain);
  ui->Points({{150000, 100000}});
  Wait(DIN_REQ_POINT, kPromptChain);
  ui->Back();  // the chain begun is dropped
  Wait(DIN_REQ_POINT, kPromptChain);
  ui->Points({{150000, 100000}});
  Wait(DIN_REQ_POINT, kPromptChain);
  ui->Points({{350000, 100000}});
  Wait(DIN_REQ_CLICK, kPromptConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptPick);
  const auto& items = RecordingEngine::items;
  std::vector<int32_t> points;
  for (const ManualVoidItem& i : items) {
    EXPECT_EQ(i.dataCode, kPageCodeSigString);
    EXPECT_EQ(i.net, 4);
    EXPECT_EQ(PointMark(i), 0);
    points.push_back(i.pointIndex);
  }
  std::sort(points.begin(), points.end());
  EXPECT_EQ(points, (std::vector<int32_t>{0, 1, 2}));
  ui->Space();
  Ended();
}

TEST_F(ManualVoidCmd, WithAdditionalSelectionEachBoxIsAGroupBackTakesThemBackOneByOne) {
  Record();
  Mode(0, true);
  FigVia(-1, kViaWithPad, 150000, 150000);
  FigVia(-1, kViaWithPad, 650000, 150000);
  const auto before = Marks();
  Start();
  PickFill();
  ui->Box({100000, 100000}, {200000, 200000});
  Wait(DIN_REQ_BOX, kPromptBox);
  const auto one = Marks();
  ui->Box({600000, 100000}, {700000, 200000});
  Wait(DIN_REQ_BOX, kPromptBox);
  ui->Back();
  Wait(DIN_REQ_BOX, kPromptBox);
  EXPECT_EQ(Marks(), one) << "only the second group went back";
  ui->Box({600000, 100000}, {700000, 200000});
  Wait(DIN_REQ_BOX, kPromptBox);
  EXPECT_TRUE(RecordingEngine::items.empty()) << "nothing runs before the finish";
  ui->Space();
  Wait(DIN_REQ_CLICK, kPromptConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(RecordingEngine::items.size(), 2u);
  EXPECT_EQ(Marks(), before);
  ui->Space();
  Ended();
}

TEST_F(ManualVoidCmd, TheVoidRunsAndBackOffersTheOperationBackOnlyAfterIt) {
  FigVia(-1, kViaWithPad, 1000000, 1000000);
  const std::vector<unsigned char> before = Bytes(fill);
  Start();
  PickFill();
  ui->Box({900000, 900000}, {1100000, 1100000});
  Wait(DIN_REQ_CLICK, kPromptConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptPick);
  const auto made = NewFills();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(dam_Get_key_of_DataPH(made[0], 1), 5) << "on the active level";
  EXPECT_EQ(Islands(made[0]), 1);
  const auto status = StatusTexts();
  EXPECT_NE(std::find(status.begin(), status.end(), "　Manualボイド実行中です・・・"), status.end());
  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptBack);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_TRUE(NewFills().empty());
  EXPECT_EQ(Bytes(Page(fillPage)), before);
  ui->Back();
  Ended();
}

TEST_F(ManualVoidCmd, TooManyPointsIsToldAndTheMarksStillGoBack) {
  Record();
  RecordingEngine::code = kVoidTooManyPoints;
  FigVia(-1, kViaWithPad, 150000, 150000);
  const auto before = Marks();
  Start();
  PickFill();
  ui->Box({100000, 100000}, {200000, 200000});
  Wait(DIN_REQ_CLICK, kPromptConfirm);
  MsgBoxScript::Expect("構成点数が指定を超えました.\n中止します.", plat::IDOK);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(Marks(), before);
  ui->Back();  // no record: the command ends
  Ended();
}

// The list stops at its capacity: nothing is written past it.
TEST(ManualVoidList, AppendingStopsAtTheCapacity) {
  MvList list;
  list.Reset(7);
  for (int32_t i = 0; i < kManualVoidCapacity; ++i) ASSERT_TRUE(list.Append({kPageCodeFigVias, 1, i, 0, 0}, 1));
  EXPECT_FALSE(list.full());
  EXPECT_FALSE(list.Append({kPageCodeFigVias, 1, 65000, 0, 0}, 1));
  EXPECT_TRUE(list.full());
  EXPECT_EQ(list.Count(), kManualVoidCapacity);
  EXPECT_EQ(list.Items()->capacity, kManualVoidCapacity);
  EXPECT_EQ(list.Items()->items[kManualVoidCapacity - 1].recordIndex, kManualVoidCapacity - 1);
  list.Remove(1);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(ManualVoidCmd, AGatheringStopsAtTheListsCapacityAndKeepsWhatItHas) {
  Record();
  FigVia(-1, kViaWithPad, 150000, 150000);
  FigVia(-1, kViaWithPad, 160000, 150000);
  MvList list;
  list.Reset(fill->pageNo);
  for (int32_t i = 0; i < kManualVoidCapacity - 1; ++i) list.Append({kPageCodeFigVias, 1, 0, 0, 0}, 1);
  MvClasses c;
  c.vias = true;
  const FmtXY box[4] = {{100000, 100000}, {200000, 100000}, {200000, 200000}, {100000, 200000}};
  EXPECT_EQ(ManualVoid_GatherBox(ctx, box, 2, kFillLevel, c, list), 1);
  EXPECT_EQ(list.Count(), kManualVoidCapacity);
  EXPECT_TRUE(list.full());
  ManualVoid_Unmark(ctx, 2, list);
  EXPECT_EQ(list.Count(), kManualVoidCapacity - 1);
}

// The panel's mode buttons as the main window was last told, and the rubber
// band of the request on top.
struct ManualVoidDrawing : ManualVoidCmd {
  struct Ops : tolva::test::MainOpsRecorder {
    std::map<int, bool> enabled;
    void EnablePanelControl(plat::Hwnd, int id, bool on) override { enabled[id] = on; }
  } ops;
  // True once the box, chain and polygon buttons were all last set to 'on'
  // (the switches reach the window through the UI thread's queue).
  bool Modes(bool on) {
    return tolva::test::PumpEventsUntil([&] {
      for (int id : {int(kMvBox), int(kMvChain), int(kMvPolygon)})
        if (!ops.enabled.count(id) || ops.enabled[id] != on) return false;
      return true;
    });
  }
  struct Step {
    int kind;
    int32_t x, y;
    bool operator==(const Step&) const = default;
  };
  static std::vector<Step> Band() {
    std::vector<Step> out;
    DIN_LockStack();
    if (const RubberList* list = DIN_TopRequest()->rubber)
      for (int32_t i = 0; i < list->stepCount; ++i) {
        RubberStep s;
        std::memcpy(&s, RubberListSteps(list) + i, sizeof s);
        out.push_back({s.kind, s.x, s.y});
      }
    DIN_UnlockStack();
    return out;
  }
  static int TopStep() { return DIN_TopRequest()->step; }
};

// The band runs from the first point through every point given to the
// cursor, and back takes its last point off; the modes stay off until the
// polygon is closed or dropped.
TEST_F(ManualVoidDrawing, APolygonShowsAsItIsDrawnWithTheModeButtonsOff) {
  constexpr int kGather = 1, kPolygon = 4;
  Record();
  Mode(2, false);
  FigVia(-1, kViaWithPad, 150000, 150000);
  Start();
  PickFill(kPromptPolygon);
  EXPECT_TRUE(Band().empty());
  ui->Points({{100000, 100000}});
  Wait(DIN_REQ_POINT, kPromptPolygon);
  EXPECT_EQ(TopStep(), kPolygon);
  EXPECT_EQ(Band(), (std::vector<Step>{{RUBBER_MOVE, 100000, 100000}, {RUBBER_REL_LINE, 0, 0}}));
  EXPECT_TRUE(Modes(false));
  for (FmtXY p : {FmtXY{500000, 100000}, FmtXY{500000, 500000}}) {
    ui->Points({{p.x, p.y}});
    Wait(DIN_REQ_POINT, kPromptPolygon);
  }
  EXPECT_EQ(Band(), (std::vector<Step>{{RUBBER_MOVE, 100000, 100000},
                                       {RUBBER_LINE, 500000, 100000},
                                       {RUBBER_LINE, 500000, 500000},
                                       {RUBBER_REL_LINE, 0, 0}}));
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptPolygon);
  EXPECT_EQ(Band(), (std::vector<Step>{
                        {RUBBER_MOVE, 100000, 100000}, {RUBBER_LINE, 500000, 100000}, {RUBBER_REL_LINE, 0, 0}}));
  EXPECT_TRUE(Modes(false));
  ui->Back();  // two points left: the polygon goes
  Wait(DIN_REQ_POINT, kPromptPolygon);
  EXPECT_EQ(TopStep(), kGather);
  EXPECT_TRUE(Band().empty());
  EXPECT_TRUE(Modes(true));
  for (FmtXY p : {FmtXY{100000, 100000}, FmtXY{500000, 100000}, FmtXY{100000, 500000}}) {
    ui->Points({{p.x, p.y}});
    Wait(DIN_REQ_POINT, kPromptPolygon);
  }
  EXPECT_TRUE(Modes(false));
  ui->Space();
  Wait(DIN_REQ_CLICK, kPromptConfirm);
  EXPECT_TRUE(Modes(true));
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(RecordingEngine::items.size(), 1u) << "the closed band's polygon was gathered";
  ui->Space();
  Ended();
}

// A chain begun holds the modes off until it is gathered or dropped, and an
// abort frees them whatever it interrupts.
TEST_F(ManualVoidDrawing, AChainBegunHoldsTheModeButtonsOffUntilItEnds) {
  Record();
  Mode(1, false);
  Param([](VoidPanelParam& p) { p.clearances[2] = 0.2; });
  FigLine(kFillLevel, Line(100000, 100000, 200000, 100000));
  FigLine(kFillLevel, Line(200000, 100000, 300000, 200000));
  Start();
  PickFill(kPromptChain);
  ui->Points({{150000, 100000}});
  Wait(DIN_REQ_POINT, kPromptChain);
  EXPECT_FALSE(Band().empty()) << "the band from the picked line";
  EXPECT_TRUE(Modes(false));
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptChain);
  EXPECT_TRUE(Modes(true));
  ui->Points({{150000, 100000}});
  Wait(DIN_REQ_POINT, kPromptChain);
  EXPECT_TRUE(Modes(false));
  ui->Points({{250000, 150000}});
  Wait(DIN_REQ_CLICK, kPromptConfirm);
  EXPECT_TRUE(Modes(true));
  ui->Click(false);
  Wait(DIN_REQ_POINT, kPromptChain);
  ui->Points({{150000, 100000}});
  Wait(DIN_REQ_POINT, kPromptChain);
  EXPECT_TRUE(Modes(false));
  ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);  // the abort, as at the program's end
  Ended();
  EXPECT_TRUE(Modes(true));
}

}  // namespace
}  // namespace void_cmd_test
