// Each via-number function's own rule, one case per function, on the test
// board (levels 1..4 on layers 1..4, via layer v on defined-via level v).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/tables/via_numbers.h"
#include "tests/core/tables/via_board_fixture.h"

namespace {

using via_board::Apt;

// The plane stand-in: the point (0, 0) lies in a plane on the levels listed.
std::vector<int16_t> g_planeLevels;
// Plain function with its levels in a global, because it is installed as a bare function pointer
// and has no fixture to read from. The unnamed arguments play no part, so a plane counts for
// whatever net is asked about.
int PlaneAt(DDMContext*, int32_t, int32_t x, int32_t y, int16_t level, int32_t) {
  if (x != 0 || y != 0) return 0;
  for (int16_t l : g_planeLevels)
    if (l == level) return 1;
  return 0;
}

// The board with the plane test installed and reports recorded. Vias and pins mostly stand at the
// origin, where the lines of Lines begin and where PlaneAt can answer 1.
struct Members : via_board::ViaBoard {
  TzmcReportRecorder recorder;
  const FmtXY origin{0, 0};

  void SetUp() override {
    ViaBoard::SetUp();
    Up();
    // SetUp also runs between the cases of one test, so the global level list and the reports left
    // by the setup itself must be emptied here.
    g_planeLevels.clear();
    TVT_SetViaPlaneTest(&PlaneAt);
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    // The installed function outlives the fixture unless it is taken out again.
    TVT_SetViaPlaneTest(nullptr);
    ViaBoard::TearDown();
  }
  // A generated row of defined via d with the given words on via layers 1..4.
  int32_t Row(int32_t d, int32_t drill, std::vector<uint32_t> words) {
    // The first word goes to via layer 1, as index 0 is not used; via layers without a word keep
    // 0.
    QNViaTblRec row{};
    row.defViaNo = d;
    row.drlNo = drill;
    for (size_t v = 0; v < words.size(); ++v) row.apt[v + 1] = words[v];
    return TVT_AddViaTblRec(ctx, &row);
  }
  void Lines(std::initializer_list<int16_t> levels) {
    // Each line starts at the origin, so it reaches a via or pin standing there on that level.
    for (int16_t l : levels) Line(1, l, 0, 0, 9000, 0);
  }
  // The words of a pad without the fixed mark. For via layer 2 they hold aperture 21 (kind 1, pad
  // index 0) and 22 (kind 2, pad index 1).
  uint32_t Unconnected(int v) { return TVT_MakeAptNo(0, 1, Apt(v, 0)); }
  uint32_t Connected(int v) { return TVT_MakeAptNo(0, 2, Apt(v, 1)); }
};

// The rule is the text a failure is traced with; run gets the fixture so that a case can use its
// helpers.
struct Case {
  const char* rule;
  std::function<void(Members&)> run;
};

// The cases don't build on each other: the runner sets the board up anew for each of them.
const Case kCases[] = {
    {"a pin answers 2 when its number changed and 1 when it stayed",
     [](Members& b) {
       b.Lines({1, 4});
       QNFigRec* pin = b.Part({Members::Pin(5, 0, 0, 1)});
       EXPECT_EQ(DDM_SetPinNewViaNo(b.ctx, 1, pin, 1, 0, 0, 1, 1), 2);
       EXPECT_EQ(b.Word(pin->tableNo, 1), b.Connected(1));
       // Nothing on the board changed, so the same row is found again and the pin keeps its
       // number.
       EXPECT_EQ(DDM_SetPinNewViaNo(b.ctx, 1, pin, 1, 0, 0, 1, 1), 1);
     }},
    {"a pin on one layer gets pads there only, without a drill",
     [](Members& b) {
       // Drill 0 is the first candidate, and levels 1 to 4 lose their unconnected lands. Only the
       // level a line reaches then gets a pad, aperture 22 on level 2, and a single layer needs no
       // hole.
       b.SetDrills(1, {0, 1});
       for (int g = 1; g <= 4; ++g) b.SetDefViaApt(1, g, 0, 0);
       b.Lines({2});
       QNFigRec* pin = b.Part({Members::Pin(5, 0, 0, 1)});
       EXPECT_EQ(DDM_SetPinNewViaNo(b.ctx, 1, pin, 1, 0, 0, 1, 1), 2);
       EXPECT_EQ(+b.Via(pin->tableNo)->drlNo, 0);
       EXPECT_EQ(b.Word(pin->tableNo, 2), TVT_MakeAptNo(0, 2, Apt(2, 1)));
       EXPECT_EQ(b.Word(pin->tableNo, 1), 0u);
       QNFigRec* alone = b.Part({Members::Pin(5, 500000, 0, 1)});
       EXPECT_EQ(DDM_SetPinNewViaNo(b.ctx, 1, alone, 1, 0, 0, 1, 1), 0);  // no layer at all
       EXPECT_EQ(alone->tableNo, 5);
     }},
    {"a pin without a defined via takes the fallback and keeps its number without one",
     [](Members& b) {
       QNFigRec* pin = b.Part({Members::Pin(5, 0, 0, 1)});
       EXPECT_EQ(DDM_SetPinNewViaNo(b.ctx, 1, pin, 0, 0, 0, 1, 1), 1);
       EXPECT_EQ(pin->tableNo, 5);
       // The defined via is 0 and the fallback 9. The answer stays 1 although the number goes from
       // 5 to 9.
       EXPECT_EQ(DDM_SetPinNewViaNo(b.ctx, 1, pin, 0, 9, 0, 1, 1), 1);
       EXPECT_EQ(pin->tableNo, 9);
     }},
    {"two placed levels are both connected, fixed where the pad is thermal",
     [](Members& b) {
       b.SetNegative(3);
       b.NameDefViaLevel(3, "GND");
       // Level 3 is negative, so its connection is a thermal, aperture 34, and gets the fixed
       // mark. Level 1 lies inside the through hole but is not one of the two placed levels, so it
       // stays unconnected.
       int32_t n = DDM_SigPlaceGetDefVia2ViaNo(b.ctx, &b.origin, 1, 1, 0, 1, 2, 3);
       ASSERT_GE(n, kViaFirstGenerated);
       EXPECT_EQ(b.Word(n, 2), b.Connected(2));
       EXPECT_EQ(b.Word(n, 3), TVT_MakeAptNo(1, 4, Apt(3, 3)));
       EXPECT_EQ(b.Word(n, 1), b.Unconnected(1));
       EXPECT_EQ(DDM_SigPlaceGetDefVia2ViaNo(b.ctx, &b.origin, 1, 1, 0, 1, 2, 7), 0);  // level 7 has no layer
       EXPECT_EQ(DDM_SigPlaceGetDefVia2ViaNo2(b.ctx, &b.origin, 1, 4, 0, 1), 0);  // no drill candidate: 0
     }},
    {"a plane of the net on a negative level connects the via with a fixed pad",
     [](Members& b) {
       b.SetNegative(4);
       g_planeLevels = {4};
       b.Lines({1});
       SigVia* v = b.Via(1, 5, 0, 0);
       // A second via like the first: the two calls differ only in the last argument but one. With
       // 1 the plane connects level 4, with 0 it is not asked and the pad stays unconnected.
       SigVia* w = b.Via(1, 5, 0, 0);
       ASSERT_EQ(DDM_SetViaNewViaNo_PlnCheck(b.ctx, 1, v, 1, 0, 0, 1, 1, 1), 1);
       EXPECT_EQ(b.Word(v->viaNo, 4), TVT_MakeAptNo(1, 2, Apt(4, 1)));
       ASSERT_EQ(DDM_SetViaNewViaNo_PlnCheck(b.ctx, 1, w, 1, 0, 0, 1, 0, 1), 1);
       EXPECT_EQ(b.Word(w->viaNo, 4), b.Unconnected(4));
       int32_t n = DDM_SigPlaceGetDefVia2ViaNo_PlnCheck(b.ctx, &b.origin, 1, 1, 0, 1, 1, 1, 2);
       EXPECT_EQ(b.Word(n, 4), TVT_MakeAptNo(1, 2, Apt(4, 1)));
     }},
    {"a placed via connects a selected level where a plane holds it",
     [](Members& b) {
       g_planeLevels = {3, 4};
       b.Lines({1});
       // Planes lie on levels 3 and 4, but only level 3 gets the selected status, so only its pad
       // is connected by a plane. Level 1 is connected by its line and carries no fixed mark.
       TLV_SetLevStatus(DDM_Open_LevelTable(b.ctx), 3, 0x4000000);
       int32_t n = DDM_SigTViaHaichi_GetViaNo(b.ctx, &b.origin, 1, 1);
       ASSERT_GE(n, kViaFirstGenerated);
       EXPECT_EQ(b.Word(n, 3), TVT_MakeAptNo(1, 2, Apt(3, 1)));
       EXPECT_EQ(b.Word(n, 4), b.Unconnected(4));
       EXPECT_EQ(b.Word(n, 1), b.Connected(1));
     }},
    {"the inner connection makes chosen via layers clear or thermal and counts them",
     [](Members& b) {
       b.Lines({1, 4});
       int32_t start = b.Row(1, 1, {});
       QNFigRec* pin = b.Part({Members::Pin(start, 0, 0, 1)});
       // The list type holds one entry, so the second is laid directly behind it. The entry of via
       // layer 2 starts with 0 and is passed over; that of via layer 3 starts with 1 and is
       // changed.
       struct {
         PinInnViaLayerList list;
         PinInnViaLayerEntry more;
       } layers{{2, 1, {{0, 2, 2, ""}}}, {1, 3, 3, ""}};
       PinInnConnParam lists{0, nullptr, &layers.list};
       int32_t counter = 0;
       int32_t n = DDM_PinInnConnect_GetNewViaNo(b.ctx, start, &lists, pin, &counter);
       ASSERT_GE(n, kViaFirstGenerated);
       EXPECT_EQ(counter, 1);
       EXPECT_EQ(b.Word(n, 3), TVT_MakeAptNo(1, 3, Apt(3, 2)));
       EXPECT_EQ(b.Word(n, 2), b.Unconnected(2));
       // Mode 0 made a clearance, aperture 33; mode 1 makes a thermal, aperture 34. The calls add
       // to the counter without resetting it, so it reaches 2.
       lists.mode = 1;
       n = DDM_PinInnConnect_GetNewViaNo(b.ctx, start, &lists, pin, &counter);
       EXPECT_EQ(counter, 2);
       EXPECT_EQ(b.Word(n, 3), TVT_MakeAptNo(1, 4, Apt(3, 3)));
       EXPECT_EQ(DDM_PinInnConnect_GetNewViaNo(b.ctx, 5, &lists, pin, &counter), 0);  // not a generated row
     }},
    {"disconnecting a via layer a line reaches is refused; connecting can fix the pad",
     [](Members& b) {
       b.Lines({1, 2});
       int32_t start = b.Row(1, 1, {b.Connected(1), b.Connected(2)});
       // The last three arguments are the via layer, connect or disconnect, and the fixed mark. A
       // refusal is -2, apart from the 0 for an unknown via layer.
       EXPECT_EQ(DDM_Tdv_ViaNoUpdate_Via(b.ctx, &b.origin, 1, 0, start, 2, 0, 0), -2);
       int32_t n = DDM_Tdv_ViaNoUpdate_Via(b.ctx, &b.origin, 1, 0, start, 3, 1, 1);
       ASSERT_GE(n, kViaFirstGenerated);
       EXPECT_EQ(b.Word(n, 3), TVT_MakeAptNo(1, 2, Apt(3, 1)));
       EXPECT_EQ(DDM_Tdv_ViaNoUpdate_Via(b.ctx, &b.origin, 1, 0, start, 99, 1, 1), 0);  // no such via layer
       int32_t pinNo = DDM_Tdv_ViaNoUpdate_Pin(b.ctx, &b.origin, 1, 0, start, 4, 1, 1);
       EXPECT_EQ(b.Word(pinNo, 4), TVT_MakeAptNo(1, 2, Apt(4, 1)));
       // No line reaches level 4, so a connection that isn't fixed does not last and the pad is
       // unconnected.
       pinNo = DDM_Tdv_ViaNoUpdate_Pin(b.ctx, &b.origin, 1, 0, start, 4, 1, 0);
       EXPECT_EQ(b.Kind(pinNo, 4), 1u);  // not fixed: the lines decide again
     }},
    {"the through switch takes the first through candidate, drill 0 included",
     [](Members& b) {
       // Hole 4 spans layers 2..3, just what the lines need, so it wins without the through
       // switch. With the switch it is passed over and the next candidate, 0, counts as through.
       b.SetDrills(1, {4, 0, 1});
       b.Lines({2, 3});
       int32_t start = b.Row(1, 1, {});
       int32_t through = DDM_Tdv_ViaNoUpdate_Via(b.ctx, &b.origin, 1, 1, start, 2, 1, 0);
       EXPECT_EQ(+b.Via(through)->drlNo, 0);
       EXPECT_EQ(b.Kind(through, 1), 1u);  // every level inside
       int32_t covering = DDM_Tdv_ViaNoUpdate_Via(b.ctx, &b.origin, 1, 0, start, 2, 1, 0);
       EXPECT_EQ(+b.Via(covering)->drlNo, 4);
       EXPECT_EQ(b.Word(covering, 1), 0u);  // outside holes 2..3
       // Starting from the stored row instead of a point leads to the same contents, and equal
       // contents share one row number.
       EXPECT_EQ(DDM_Tdv_GetNewViaNo_ViaTbl(b.ctx, b.Via(start), 1, 0, 0, 1), through);
     }},
    {"an unreached thermal-class pad stays as a fixed thermal word on the check's vias",
     [](Members& b) {
       b.SetAperture(40, 50000, 50000, 0, 2 << 2);  // class 2: thermal
       b.Lines({1, 4});
       // The word 40 is a bare aperture with no kind and no fixed mark, so only the aperture's
       // class can make it thermal.
       int32_t start = b.Row(1, 1, {0, 40});
       SigVia* v = b.Via(1, start, 0, 0);
       EXPECT_EQ(dRC_SetViaNewViaNo(b.ctx, 1, v, 1, 0, 0, 1, 0), 2);
       EXPECT_EQ(b.Word(v->viaNo, 2), TVT_MakeAptNo(1, 4, 40));
       EXPECT_EQ(dRC_SetViaNewViaNo(b.ctx, 1, v, 1, 0, 0, 1, 0), 2);  // the fixed word takes the defined via's thermal
       EXPECT_EQ(b.Word(v->viaNo, 2), TVT_MakeAptNo(1, 4, Apt(2, 3)));
       // The row settles at the third call: aperture 40, then 24 from the defined via, then no
       // change, which answers 1.
       EXPECT_EQ(dRC_SetViaNewViaNo(b.ctx, 1, v, 1, 0, 0, 1, 0), 1);
       EXPECT_EQ(dRC_SetViaNewViaNo(b.ctx, 1, v, 0, 0, 0, 1, 0), 0);
     }},
    {"a check pin lies inside its drill everywhere and needs pads to be checked",
     [](Members& b) {
       // Hole 2 covers only layers 1..2. The check wants the pin inside its drill on every level,
       // so it passes on to hole 1, the through one.
       b.SetDrills(2, {2, 1});
       QNFigRec* pin = b.Part({Members::Pin(5, 0, 0, 1)});
       EXPECT_EQ(DDM_dRC_SetViaNewViaNo(b.ctx, 1, pin, 2, 0, 0, 1, 0, 1), 1);
       EXPECT_EQ(+b.Via(pin->tableNo)->drlNo, 1);
       EXPECT_EQ(b.Word(pin->tableNo, 4), b.Unconnected(4));
       // Without lands (index 0) and clearances (index 2), defined via 3 has no pad for a pin that
       // no line reaches.
       for (int g = 1; g <= 16; ++g) b.SetDefViaApt(3, g, 0, 0), b.SetDefViaApt(3, g, 2, 0);
       EXPECT_EQ(DDM_dRC_SetViaNewViaNo(b.ctx, 1, pin, 3, 0, 0, 1, 0, 1), 0);
     }},
    {"a pin refresh makes every pad inside the drill unconnected, fixed ones too",
     [](Members& b) {
       b.Lines({1, 4});
       int32_t start = b.Row(1, 1, {TVT_MakeAptNo(1, 2, 1), b.Connected(2)});
       QNFigRec* pin = b.Part({Members::Pin(start, 0, 0, 1)});
       EXPECT_EQ(DDM_PinViaNoUpdate(b.ctx, pin), 1);
       // Lines reach the pin on levels 1 and 4, yet the refresh doesn't connect them; it takes the
       // defined via and the drill from the pin's row.
       for (int v = 1; v <= 4; ++v) EXPECT_EQ(b.Word(pin->tableNo, v), b.Unconnected(v)) << v;
       // Row 5 is not a generated one, so there is no defined via to refresh from.
       pin->tableNo = 5;
       EXPECT_EQ(DDM_PinViaNoUpdate(b.ctx, pin), 0);
     }},
    {"a row is remade with the defined via's apertures, kinds kept",
     [](Members& b) {
       QNViaTblRec row{};
       row.drlNo = 3;
       row.apt[1] = TVT_MakeAptNo(1, 2, 99);
       row.apt[2] = TVT_MakeAptNo(0, 4, 98);
       row.apt[3] = TVT_MakeAptNo(0, 0, 97);
       // The kind picks the new aperture: kind 2 on via layer 1 gives 12, kind 4 on via layer 2
       // gives 24, and kind 0 clears the word. The drill comes from the row, the defined via from
       // the argument.
       int32_t n = DDM_Tdv_MakeViaTblRec(b.ctx, 2, &row);
       ASSERT_GE(n, kViaFirstGenerated);
       EXPECT_EQ(b.Word(n, 1), TVT_MakeAptNo(1, 2, Apt(1, 1)));
       EXPECT_EQ(b.Word(n, 2), TVT_MakeAptNo(0, 4, Apt(2, 3)));
       EXPECT_EQ(b.Word(n, 3), 0u);
       EXPECT_EQ(+b.Via(n)->drlNo, 3);
       EXPECT_EQ(+b.Via(n)->defViaNo, 2);
       EXPECT_EQ(DDM_Tdv_MakeViaTblRec(b.ctx, 77, &row), 0);
     }},
    {"the member client's pads make one reported row, and none when it exists",
     [](Members& b) {
       // The new row takes its defined via 2 and drill 3 from the row the pin names; the words
       // supply only the pads.
       int32_t start = b.Row(2, 3, {});
       QNFigRec pin = Members::Pin(start, 0, 0, 1);
       CmfPinHolder holder{nullptr, &pin};
       uint32_t words[kViaLayerRows] = {0, b.Connected(1), b.Unconnected(2)};
       // Drops the reports made so far, so that the count below covers this call alone.
       TZMC_TestTakeReports();
       int32_t n = DDM_cmfTViaMakeNewVia(b.ctx, words, &holder);
       ASSERT_GE(n, kViaFirstGenerated);
       std::vector<TzmcReport> reports = TZMC_TestTakeReports();
       ASSERT_EQ(reports.size(), 1u);
       const TzmcReport& r = reports[0];
       EXPECT_EQ(r.operation, 1);
       EXPECT_EQ(r.dataCode, 0x2060u);
       EXPECT_EQ(r.subMode, 4);
       EXPECT_EQ(r.levelOrMode, 0);
       EXPECT_EQ(r.elementNo, 0);
       EXPECT_EQ(r.values[0] | r.values[1] | r.values[2], 0);
       ASSERT_EQ(r.payload.size(), 552u);
       QNViaTblRec sent;
       std::memcpy(&sent, r.payload.data(), sizeof sent);
       EXPECT_EQ(sent.viaNo, 0);
       EXPECT_EQ(sent.setMode, 0);
       EXPECT_EQ(sent.defViaNo, 2);
       EXPECT_EQ(sent.drlNo, 3);
       EXPECT_EQ(sent.apt[1], b.Connected(1));
       // The pads, defined via and drill now match a stored row, so its number comes back and
       // nothing is reported.
       EXPECT_EQ(DDM_cmfTViaMakeNewVia(b.ctx, words, &holder), n);
       EXPECT_TRUE(TZMC_TestTakeReports().empty());
     }},
};

// Runs the cases in one test. gtest's own SetUp serves the first and its TearDown the last; in
// between both are called by hand to renew the board. A failed ASSERT leaves only its own case, so
// the following ones still run.
TEST_F(Members, EachFunctionFollowsItsOwnRule) {
  bool first = true;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.rule);
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    c.run(*this);
  }
}

}  // namespace
