// The wiring section of the routing-tool export, byte for byte, over signal
// strings, signal vias and fills of a small design: number forms of both
// variants, grouping by net and level, via names and power contacts, the
// protected planes, and the stops.
#include "editor/exchange/dsn_wiring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/nets/sig_format.h"
#include "core/nets/sig_via.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"
#include "tests/editor/exchange/dsn_structure_fixture.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::StringBuf;

// Adds signal strings, signal vias and a choice between the two writers to the structure design.
// Line number 1 is 20000 wide, which is 0.2 mm at 100000 units per millimetre; line number 2 has
// no width and serves the test of the zero-width stop.
struct DsnWiring : dsn_test::StructureDesign {
  void SetUp() override {
    StructureDesign::SetUp();
    MsgBoxScript::Clear();
    LineWidth(1, 20000);
    LineWidth(2, 0);
  }
  void LineWidth(int32_t lineNo, int32_t width) {
    // The row is addressed by hand: past the page header and 16 more bytes, then lineNo rows on.
    // This relies on the table's layout, and lineNo must name a row inside the table.
    auto* row = reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 +
                                           size_t(lineNo) * sizeof(ZLinTbl));
    row->aptNo = 0;
    row->width = width;
  }
  struct Pt {
    uint16_t kind;
    int32_t x, y, value;
  };
  // A signal string of the net on the level with line number lineNo.
  void Route(int16_t level, int32_t net, const char* name, std::vector<Pt> points, int32_t lineNo = 1) {
    StringBuf s(int32_t(points.size()));
    for (const Pt& p : points) s.Add(p.kind, p.x, p.y, p.value);
    s.head()->level = level;
    s.head()->lineNo = lineNo;
    DAMPageNo no{};
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_GE(DDM_RegistorSigLine2(ctx, s.data(), net, name, "", &no), 0);
  }
  void SignalVia(int32_t viaNo, int32_t net, const char* name, int32_t x, int32_t y) {
    Net(net, name);  // a via joins an existing net group
    SigVia v{};
    DDM_MakeFmtSigVia(ctx, viaNo, -1, 0, x, y, &v);
    ASSERT_TRUE(DDM_RegistorSigVia(ctx, &v, net, name, "", nullptr));
  }
  std::string Out() { return Text("out.dsn"); }
  std::string Tmp() { return Text("SpOut.TMP"); }
  // Variant 0 writes whole numbers at 10000 per millimetre, variant 1 millimetres with three
  // decimals.
  int Write(int variant) {
    return variant == 0 ? DsnWiringWrite(nullptr, dsn, tmp, list) : DsnWiringWriteBoardSim(nullptr, dsn, tmp, list);
  }
};

TEST_F(DsnWiring, TheExampleLineInBothNumberForms) {
  // The last argument of Choose is the layer number that appears after the L in the output.
  Choose(1, kDsnSignal, 1);
  Route(1, 7, "GND", {{kSigPointFirst, 100000, 200000, 0}, {kSigPointLine, 300000, 200000, 0}});
  ASSERT_EQ(Write(0), 0);
  // Variant 0 divides database units by 10, so the width 20000 becomes 2000 and x 100000 becomes
  // 10000. Variant 1 divides by 100000, giving 0.200 and 1.000 for the same values.
  EXPECT_EQ(Out(),
            "(wiring\r\n (resolution MM 10000)\r\n"
            "# Net GND\r\n"
            "(wire (path L1 2000  \r\n"
            "10000  20000 30000  20000 )\r\n"
            "(net GND)\r\n"
            "(type protect))\r\n"
            ")\r\n");
  ASSERT_EQ(DsnFileClose(nullptr, dsn), 1);
  // The file is started over, because the next check compares its whole content with variant 1's
  // output.
  dsn = Open("out.dsn");
  ASSERT_EQ(Write(1), 0);
  EXPECT_EQ(Out(),
            "(wiring\r\n"
            "(wire (path L1 0.200  \r\n"
            "1.000  2.000 3.000  2.000 )\r\n"
            "(net GND)\r\n"
            ")\r\n"
            ")\r\n");
}

TEST_F(DsnWiring, NegativeCoordinatesAreCutTowardZero) {
  Choose(1, kDsnSignal, 1);
  Route(1, 7, "N", {{kSigPointFirst, -12345, -19, 0}, {kSigPointLine, -12345, 12345, 0}});
  ASSERT_EQ(Write(0), 0);
  // -12345 / 10 gives -1234 and -19 / 10 gives -1. Rounding down would give -1235 and -2.
  EXPECT_NE(Out().find("-1234  -1 -1234  1234 )"), std::string::npos) << Out();
}

TEST_F(DsnWiring, NetsAreGroupedPerLevelAndVisitedInFirstAppearance) {
  Choose(1, kDsnSignal, 1);
  Choose(2, kDsnSignal, 2);
  Route(1, 7, "A", {{kSigPointFirst, 0, 0, 0}, {kSigPointLine, 100, 0, 0}});
  Route(1, 8, "B", {{kSigPointFirst, 0, 500, 0}, {kSigPointLine, 100, 500, 0}});
  Route(2, 7, "A", {{kSigPointFirst, 0, 0, 0}, {kSigPointLine, 0, 100, 0}});
  // Registered after B's line, yet it has to appear under A's first heading, ahead of B.
  Route(1, 7, "A", {{kSigPointFirst, 100, 0, 0}, {kSigPointLine, 200, 0, 0}});
  ASSERT_EQ(Write(0), 0);
  const std::string s = Out();
  // Level 1: net A's two lines under one heading, then B; then level 2's A.
  const size_t a1 = s.find("# Net A\r\n"), b = s.find("# Net B\r\n"), a2 = s.find("# Net A\r\n", a1 + 1);
  ASSERT_NE(a1, std::string::npos) << s;
  ASSERT_NE(b, std::string::npos) << s;
  ASSERT_NE(a2, std::string::npos) << s;
  EXPECT_LT(a1, b);
  EXPECT_LT(b, a2);
  // The first path on L2 is also the last path of all, so level 2 has one wire and no level 1 wire
  // follows it.
  EXPECT_EQ(s.find("(path L2"), s.rfind("(path L"));
  EXPECT_GT(s.find("(path L2"), a2);
  const std::string firstGroup = s.substr(a1, b - a1);
  size_t wires = 0;
  for (size_t at = firstGroup.find("(wire"); at != std::string::npos; at = firstGroup.find("(wire", at + 1)) ++wires;
  EXPECT_EQ(wires, 2u) << firstGroup;
}

TEST_F(DsnWiring, AnArcIsOneWirePerChordWithTheArcsWidthAndNet) {
  Choose(1, kDsnSignal, 1);
  // A quarter circle of radius 10 mm about the origin.
  Route(1, 7, "N", {{kSigPointFirst, 1000000, 0, 0}, {kSigPointArcCentre2, 0, 0, 1000000}, {kSigPointLine, 0, 1000000, 0}});
  ASSERT_EQ(Write(0), 0);
  const std::string s = Out();
  size_t wires = 0, nets = 0;
  for (size_t at = s.find("(wire (path L1 2000  \r\n"); at != std::string::npos; at = s.find("(wire (path", at + 1)) ++wires;
  for (size_t at = s.find("(net N)\r\n"); at != std::string::npos; at = s.find("(net N)", at + 1)) ++nets;
  // The exact number of chords is left open; what matters is that the arc is split and that each
  // wire carries its own net line.
  EXPECT_GT(wires, 2u) << s;
  EXPECT_EQ(wires, nets);
  // The chords run from the start to the end and join each other.
  EXPECT_NE(s.find("(wire (path L1 2000  \r\n100000  0 "), std::string::npos) << s;
  EXPECT_NE(s.find(" 0  100000 )\r\n(net N)\r\n(type protect))\r\n)\r\n"), std::string::npos) << s;
}

TEST_F(DsnWiring, ALevelOfLayerZeroWritesL0WiresAndNoPlanes) {
  Choose(1, kDsnSignal, 0);
  Route(1, 7, "N", {{kSigPointFirst, 0, 0, 0}, {kSigPointLine, 100, 0, 0}});
  Net(7, "N");
  // The fill belongs to a named net and lies on a chosen level, so it is the layer number 0 that
  // keeps it out of the output, while the wire on the same level is still written.
  Fill(1, 7, 0, 0, 100000);
  ASSERT_EQ(Write(0), 0);
  EXPECT_NE(Out().find("(path L0 "), std::string::npos) << Out();
  EXPECT_EQ(Out().find("(poly"), std::string::npos) << Out();
}

TEST_F(DsnWiring, VariantOneHasNoNetHeadingsAndNoProtectMarks) {
  Choose(1, kDsnSignal, 1);
  Route(1, 7, "N", {{kSigPointFirst, 0, 0, 0}, {kSigPointLine, 100000, 0, 0}});
  Via(3, 12, {1});
  SignalVia(3, 7, "N", 50000, 0);
  Fill(1, 7, 0, 0, 100000, true);
  ASSERT_EQ(Write(1), 0);
  const std::string s = Out();
  EXPECT_EQ(s.find("# Net"), std::string::npos) << s;
  EXPECT_EQ(s.find("protect"), std::string::npos) << s;
  // This variant names the via by its number in the via table, 3, and not by its DB number 12. The
  // position 50000 becomes 0.500.
  EXPECT_NE(s.find("(via VIA3 0.500  0.000 (net N)\r\n)\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("  (net N))\r\n"), std::string::npos) << s;
}

TEST_F(DsnWiring, ViasAreNamedByTheirDbNumberOnceForTheBoardAfterAllWires) {
  Choose(1, kDsnSignal, 1);
  Choose(2, kDsnSignal, 2);
  Route(1, 7, "A", {{kSigPointFirst, 0, 0, 0}, {kSigPointLine, 100, 0, 0}});
  Route(2, 8, "B", {{kSigPointFirst, 0, 0, 0}, {kSigPointLine, 100, 0, 0}});
  // DB number 1 is written as plain "VIA" with no digit, while 12 gives "VIA12".
  Via(1, 1, {1, 2});
  Via(2, 12, {1, 2});
  SignalVia(2, 7, "A", 10, 20);
  SignalVia(1, 8, "B", 30, 40);
  // Placed after B's via, but expected under A's heading together with A's first one.
  SignalVia(1, 7, "A", 50, 60);
  ASSERT_EQ(Write(0), 0);
  const std::string s = Out();
  const std::string vias =
      "# Net A\r\n"
      "(via VIA12 1  2 (net A)\r\n(type protect))\r\n"
      "(via VIA 5  6 (net A)\r\n(type protect))\r\n"
      "# Net B\r\n"
      "(via VIA 3  4 (net B)\r\n(type protect))\r\n"
      ")\r\n";
  ASSERT_GE(s.size(), vias.size());
  // Comparing the tail of the file shows that the section's closing parenthesis directly follows
  // the last via.
  EXPECT_EQ(s.substr(s.size() - vias.size()), vias) << s;
  EXPECT_GT(s.find("(via"), s.rfind("(wire"));
}

TEST_F(DsnWiring, ARelayViaWithoutNumberIsVia0NotedAndGivesFive) {
  Choose(1, kDsnSignal, 1);
  Via(4, 0, {1});
  SignalVia(4, 7, "A", 100, 200);
  // The missing number does not break off the section: the via is written as VIA0, its table
  // number 4 is noted in the temporary file, and the code comes back after the closing
  // parenthesis.
  EXPECT_EQ(Write(0), kDsnRelayViaNoName);
  EXPECT_NE(Out().find("(via VIA0 10  20 (net A)\r\n"), std::string::npos) << Out();
  EXPECT_EQ(Tmp(), "VIA名称の定義されていない中継VIA(4)が存在\r\n\r\n");
  EXPECT_EQ(Out().substr(Out().size() - 3), ")\r\n");
}

TEST_F(DsnWiring, TheContactNamesTheFirstPowerLayerWithAThermalAperture) {
  Choose(1, kDsnSignal, 1);
  Choose(3, kDsnPower, 3);
  Choose(4, kDsnPower, 4);
  Choose(5, kDsnPower, 5);
  DataPH* sizes = TSZ_Get_TszClass();
  ASSERT_NE(sizes, nullptr);
  // In the first case shape 1 on level 3 is passed over and shape 5 on level 4 gives L4. In the
  // second, shape 7 on level 3 is taken at once. Shapes 3, 8 and 1 give no contact at all.
  const struct {
    uint16_t shapes[3];  // of the apertures on levels 3, 4 and 5
    const char* contact;
  } cases[] = {
      {{1, 5, 4}, "( contact L4 )"},
      {{7, 6, 1}, "( contact L3 )"},
      {{3, 8, 1}, ""},
  };
  // The via is placed once; the cases change only its table row and the apertures, which the
  // writer looks up while writing.
  SignalVia(1, 7, "A", 0, 0);
  for (const auto& c : cases) {
    QNViaTblRec* row = Via(1, 1, {1});
    for (int i = 0; i < 3; ++i) {
      // The aperture array is indexed by level number, so apertures 10, 11 and 12 go to levels 3,
      // 4 and 5.
      row->apt[3 + i] = uint32_t(10 + i);
      TSZ_Get_TszTblRec(sizes, 10 + i)->shape = c.shapes[i];
    }
    ASSERT_EQ(DsnFileClose(nullptr, dsn), 1);
    dsn = Open("out.dsn");
    ASSERT_EQ(Write(0), 0);
    EXPECT_NE(Out().find(std::string("(via VIA 0  0 ") + c.contact + "(net A)\r\n"), std::string::npos)
        << c.contact << "\n" << Out();
  }
}

TEST_F(DsnWiring, ThePlaneWithAWindowIsClosedPerContour) {
  Choose(1, kDsnSignal, 1);
  Net(7, "GND");
  Fill(1, 7, 0, 0, 400000, true);
  Fill(1, -1, 0, 0, 400000);  // a keepout of the structure: not here
  ASSERT_EQ(Write(0), 0);
  // The side of 400000 becomes 40000, and the window runs from a quarter to three quarters of it,
  // 10000 to 30000. Both contours repeat their first point at the end.
  EXPECT_EQ(Out(),
            "(wiring\r\n (resolution MM 10000)\r\n"
            "# Net GND\r\n"
            "  (wire (poly  L1 0 \r\n"
            "  0  0\r\n  40000  0\r\n  40000  40000\r\n  0  40000\r\n  0  0)\r\n"
            "  (window (poly  L1 0 \r\n"
            "  10000  10000\r\n  30000  10000\r\n  30000  30000\r\n  10000  30000\r\n  10000  10000) )\r\n"
            "  (net GND)(type protect))\r\n"
            ")\r\n");
}

TEST_F(DsnWiring, AZeroWidthLineStopsAfterItsWarning) {
  Choose(1, kDsnSignal, 1);
  Route(1, 7, "A", {{kSigPointFirst, 0, 0, 0}, {kSigPointLine, 100, 0, 0}});
  // Line number 2 is the one without width. A's line comes first, so its wire is already in the
  // file when B's stops the run.
  Route(1, 8, "B", {{kSigPointFirst, 0, 0, 0}, {kSigPointLine, 100, 0, 0}}, 2);
  for (int variant : {0, 1}) {
    SCOPED_TRACE(variant);
    MsgBoxScript::Clear();
    MsgBoxScript::Expect("ライン幅が０のラインが使用されていますので、終了します");
    ASSERT_EQ(DsnFileClose(nullptr, dsn), 1);
    dsn = Open("out.dsn");
    EXPECT_EQ(Write(variant), kDsnStoppedAfterMessage);
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "警告");
    const std::string s = Out();
    EXPECT_EQ(s.find("(net B)"), std::string::npos) << s;
    EXPECT_NE(s.find("(net A)"), std::string::npos) << s;
    // The board simulator's section is closed all the same.
    int depth = 0;
    // Adding 1 for each opening and subtracting 1 for each closing parenthesis leaves the number
    // still open. Variant 0 returns with "(wiring" unclosed, which gives 1.
    for (char c : s) depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    EXPECT_EQ(depth, variant == 0 ? 1 : 0) << s;
  }
}

TEST_F(DsnWiring, ASignalViaWithoutDbNumberStopsADesignWithDefinedVias) {
  Choose(1, kDsnSignal, 1);
  // With this switch on, a via that yields no DB number stops the export; with the design's
  // defaults, as in the relay via test, it is written as VIA0 and the run goes on.
  reinterpret_cast<DefViaTableHead*>(DDM_Open_DefViaTable(ctx))->useSwitch = 1;
  TDV_Get_DefViaTblRec(DDM_Open_DefViaTable(ctx), 2)->dbCodeNo = 12;
  // The row's own DB number is 0, so the name VIA12 can only come from row 2 of the defined vias.
  Via(1, 0, {1})->defViaNo = 2;  // named by its defined via
  Via(2, 0, {1});
  SignalVia(1, 7, "A", 100, 200);
  SignalVia(2, 7, "A", 250000, 150000);
  // The message gives the position in millimetres even for variant 0: 250000 becomes 2.500 and
  // 150000 becomes 1.500.
  MsgBoxScript::Expect("DB変換番号の設定されていない信号VIAがありましたので終了します (2.500, 1.500)  ");
  EXPECT_EQ(Write(0), kDsnStoppedAfterMessage);
  EXPECT_NE(Out().find("(via VIA12 10  20 (net A)"), std::string::npos) << Out();
  EXPECT_EQ(Tmp(), "DB変換番号の設定されていない信号VIAがありました (2.500, 1.500)\n  ");
}

TEST_F(DsnWiring, AFailedWriteGivesThree) {
  Choose(1, kDsnSignal, 1);
  Route(1, 7, "A", {{kSigPointFirst, 0, 0, 0}, {kSigPointLine, 100, 0, 0}});
  // A handle opened for reading only makes the writer's appends fail without needing a full disk.
  DsnFile* readOnly = DsnFileOpen(nullptr, plat::WindowsPath(tolva::test::TempDir() + "out.dsn").c_str(), kDsnRead,
                                  kDsnOpenExisting);
  ASSERT_NE(readOnly, nullptr);
  EXPECT_EQ(DsnWiringWrite(nullptr, readOnly, tmp, list), kDsnWriteFailed);
  DsnFileClose(nullptr, readOnly);
}

}  // namespace
