/*
 * Runs DsnStructureWrite over a small design and compares the design file, the work file, the
 * summary and the return code with what is expected. Every test starts from Board(), which fills
 * the level list, rules and outlines through the fixture, and then adds vias, fills or bad
 * settings before the write. Variant 0 is the router's form and variant 1 the board simulator's.
 * The section leaves its outermost parenthesis open, so tests add a closing one before checking
 * the balance. The files keep growing until closed and opened again, which matters where a test
 * writes more than once.
 */
#include "editor/exchange/dsn_structure.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_page.h"
#include "tests/editor/exchange/dsn_structure_fixture.h"

namespace {

using tolva::test::MsgBoxScript;

struct DsnStructure : dsn_test::StructureDesign {
  // Signal level 1 on layer 1 (rule 1, horizontal), Power level 3 on layer
  // 2, Signal level 2 on layer 3 (rule 2, vertical); the outlines on levels
  // 10 (board) and 11 (wiring).
  void Board() {
    // The order of these calls is the order of list.entries: index 3 is the board outline, which a
    // later test redirects. Levels 1, 2 and 3 sit on layers 1, 3 and 2, so the output must follow
    // the layer and not the list or the level number.
    Choose(1, kDsnSignal, 1);
    Choose(2, kDsnSignal, 3, 2);
    Choose(3, kDsnPower, 2);
    Choose(10, kDsnBoardOutline, 0);
    Choose(11, kDsnWiringOutline, 0);
    SetRule(1, 1);
    SetRule(2, 2);
    Rectangle(10, 0, 0, 10000000, 5000000);
    Rectangle(11, 100000, 100000, 9900000, 4900000);
  }
  std::string Dsn() { return Text("out.dsn"); }
  std::string Tmp() { return Text("SpOut.TMP"); }
  std::string Sum() { return Text("SpOut.SUM"); }
};

// A reader of the S-expressions the router reads: the parentheses balance
// and every layer is named "L" and a number.
void ExpectWellFormed(const std::string& text) {
  int depth = 0;
  for (char c : text) {
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    // Checked at each character, because a total of zero alone would accept a closing parenthesis
    // that comes before its opening one.
    ASSERT_GE(depth, 0) << text;
  }
  EXPECT_EQ(depth, 0) << text;
  for (size_t at = text.find("(layer "); at != std::string::npos; at = text.find("(layer ", at + 1)) {
    size_t i = at + 7;
    ASSERT_EQ(text[i], 'L') << text.substr(at, 20);
    ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(text[i + 1]))) << text.substr(at, 20);
    // Steps off the L and over the digits; a name at the very end of the text stops at the
    // string's null, which is not a digit.
    for (++i; std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    }
    EXPECT_EQ(text[i], ' ') << text.substr(at, 20);
  }
}

TEST_F(DsnStructure, TheRoutersStructureByteByByte) {
  Board();
  // Relay number 1 is written as plain VIA and 5 as VIA5. Both have lands on all three output
  // levels; a relay via without one on the power level stops the export.
  Via(1, 1, {1, 2, 3});
  Via(2, 5, {1, 2, 3});
  Via(3, 1, {1, 2, 3});  // the same relay via again: listed once
  Net(7, "GND");
  Net(8, "VCC");
  Fill(3, 8, 2000000, 0, 1000000);
  Fill(3, 7, 0, 0, 1000000, true);  // newer pages come first
  // A signal level's fill without a net becomes a keepout. Its window starts a quarter in and is
  // half as wide: 3000000 + 125000 gives 31.250, and 250000 more gives 33.750.
  Fill(1, -1, 3000000, 0, 500000, true);
  ASSERT_EQ(DsnStructureWrite(nullptr, dsn, tmp, list, 0), 0);
  // The rectangles are drawn along x first, but the boundary goes up the y axis first. Boundaries
  // and polygons repeat their first point at the end to close. L2 comes from level 3, which sits
  // on layer 2.
  EXPECT_EQ(Dsn(),
            "(PCB SPECTRA\r\n"  // the board has no name yet: the design file's
            " (resolution MM 10000)\r\n"
            " (structure\r\n"
            "  (boundary\r\n"
            "  (path pcb  0    0.000    0.000\r\n"
            "                  0.000   50.000\r\n"
            "                100.000   50.000\r\n"
            "                100.000    0.000\r\n"
            "                  0.000    0.000\r\n"
            "))\r\n"
            "  (boundary\r\n"
            "  (path signal  0    1.000    1.000\r\n"
            "                  1.000   49.000\r\n"
            "                 99.000   49.000\r\n"
            "                 99.000    1.000\r\n"
            "                  1.000    1.000\r\n"
            "))\r\n"
            "(via  VIA  VIA5)\r\n"
            "(grid via 0.1000)\r\n"
            "(grid wire 0.0500)\r\n"
            "(rule\r\n"
            " (width 0.2000)\r\n"
            " (clear 0.1500)\r\n"
            " (clear 0.1500(type wire_area))\r\n"
            " (clear 0.1500(type via_smd via_pin))\r\n"
            ")\r\n"
            " (layer L1 (type signal)(direction hori) ) \r\n"
            " (layer L2 (type power)(use_net   GND   VCC ))\r\n"
            " (layer L3 (type signal)(direction vert) ) \r\n"
            "  (Keepout (polygon L1  0 \r\n"
            "  30.000  0.000 \r\n"
            "  35.000  0.000 \r\n"
            "  35.000  5.000 \r\n"
            "  30.000  5.000 \r\n"
            "  30.000  0.000 )\r\n"
            "  (window (polygon  L1 0 \r\n"
            "  31.250  1.250 \r\n"
            "  33.750  1.250 \r\n"
            "  33.750  3.750 \r\n"
            "  31.250  3.750 \r\n"
            "  31.250  1.250 )\r\n"
            ")\r\n"
            ")\r\n"
            " (plane   GND \r\n"
            "  (polygon L2 0 \r\n"
            "  0.000  0.000 \r\n"
            "  10.000  0.000 \r\n"
            "  10.000  10.000 \r\n"
            "  0.000  10.000 \r\n"
            "  0.000  0.000 )\r\n"
            "  (window (polygon  L2 0 \r\n"
            "  2.500  2.500 \r\n"
            "  7.500  2.500 \r\n"
            "  7.500  7.500 \r\n"
            "  2.500  7.500 \r\n"
            "  2.500  2.500 )\r\n"
            ")\r\n"
            ")\r\n"
            " (plane   VCC \r\n"
            "  (polygon L2 0 \r\n"
            "  20.000  0.000 \r\n"
            "  30.000  0.000 \r\n"
            "  30.000  10.000 \r\n"
            "  20.000  10.000 \r\n"
            "  20.000  0.000 )\r\n"
            ")\r\n"
            ")\r\n");
  // The table gives for each layer the level it came from: L2 is level 3 and L3 is level 2. The
  // power layer has no direction.
  EXPECT_EQ(Tmp(),
            "\r\n===================レイヤーの定義 ======================\r\n"
            "層数 : 4 \r\n"
            "                SPECCTRA       ZU-VOREV      方向\r\n"
            "SIGNAL          L1             1             hori\r\n"
            "POWER           L2             3   \r\n"
            "SIGNAL          L3             2             vert\r\n"
            "========================================================\r\n"
            "DB変換 : OFF\r\n"
            "========================================================\r\n");
  EXPECT_EQ(Sum(), "");
  EXPECT_EQ(DsnRun().errorFlag, 0);
  ExpectWellFormed(Dsn() + ")");
}

// Here vias are named by their own number when the design uses them and they have a land on some
// output level. No relay via is needed: the rows all have 0 there and the write still succeeds.
TEST_F(DsnStructure, TheBoardSimulatorGetsNoWiringOutlineGridsRuleOrDirections) {
  Board();
  Via(1, 0, {1});
  Via(2, 0, {1});  // not used by the design
  Via(3, 0, {});   // used, but no land on an output level
  Via(4, 0, {2});
  Via(5, 0, {1})->setMode = 1024;  // used, but a dummy via: never offered, as in the padstacks
  Via(6, 0, {1})->viaNo = 4;        // a second row of via number 4: one name
  for (int32_t no : {1, 3, 4, 5}) {
    QNFigRec v{};
    v.kind = kFigKindVia;
    v.tableNo = no;
    DataPH* page = nullptr;
    ASSERT_NE(PDV_InsertNewData(&v, &page), nullptr);
  }
  ASSERT_EQ(DsnStructureWrite(nullptr, dsn, tmp, list, 1), 0);
  const std::string text = Dsn();
  EXPECT_NE(text.find(" (resolution MM 1000)\r\n"), std::string::npos) << "millimetres to three decimals";
  EXPECT_EQ(text.find("path signal"), std::string::npos);
  EXPECT_EQ(text.find("(grid"), std::string::npos);
  EXPECT_EQ(text.find("(rule"), std::string::npos);
  EXPECT_NE(text.find("(via  VIA1  VIA4)\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" (layer L1 (type signal) ) \r\n (layer L2 (type power) )\r\n (layer L3 (type signal) ) \r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(Tmp().find("SIGNAL          L1             1 \r\n"), std::string::npos);
  ExpectWellFormed(text + ")");
}

TEST_F(DsnStructure, LevelsOfOneLayerNumberMakeOneLayer) {
  Board();
  Via(1, 1, {1, 2, 3, 4});
  Choose(4, kDsnSignal, 1);  // layer 1 again
  // Without effect in the first run, where the layer numbers name the layers. In the second it
  // keeps level 4 apart from the shared 5.
  Level(4)->dbConvNo = 9;
  ASSERT_EQ(DsnStructureWrite(nullptr, dsn, tmp, list, 0), 0);
  std::string text = Dsn();
  EXPECT_EQ(text.find("(layer L1 "), text.rfind("(layer L1 ")) << text;

  // By DB-conversion number: levels 1 and 2 share 5; level 3 has none.
  ASSERT_EQ(DsnFileClose(nullptr, dsn), 1);
  dsn = Open("out.dsn");
  Level(1)->dbConvNo = 5;
  Level(2)->dbConvNo = 5;
  Level(3)->dbConvNo = 0;
  list.dbConv = 1;
  ASSERT_EQ(DsnStructureWrite(nullptr, dsn, tmp, list, 0), 0);
  text = Dsn();
  EXPECT_EQ(text.find("(layer L5 "), text.rfind("(layer L5 ")) << text;
  // A conversion number of 0 does not stop the export: the layer goes out as L0 and the level's
  // name goes to the summary.
  EXPECT_NE(text.find(" (layer L0 (type power) )"), std::string::npos) << text;
  EXPECT_NE(Sum().find("レイヤの指定が誤りです[" + plat::FromSjis(TLV_Get_LevelName(TLV_Get_TlvClass(), 3)) + "]\r\n"),
            std::string::npos)
      << Sum();
  EXPECT_NE(Tmp().find("DB変換 : ON\r\n"), std::string::npos);
  ExpectWellFormed(text + ")");
}

TEST_F(DsnStructure, FillsBecomePlanesOrKeepoutsByLevelAndNet) {
  Board();
  Via(1, 1, {1, 2, 3});
  Choose(5, kDsnWiringKeepout, 0);
  Choose(6, kDsnViaKeepout, 0);
  Net(7, "GND");
  Fill(3, -1, 0, 0, 100000);        // a power fill without net: not written
  Fill(3, 0, 200000, 0, 100000);    // net 0: a plane
  Fill(1, 7, 400000, 0, 100000);    // a signal fill with a net: not written
  Fill(5, -1, 600000, 0, 100000, true);
  Fill(5, 7, 800000, 0, 100000);    // a keepout level's fill with a net: not written
  // Net 0 does not keep a fill off the via keepout level, and x 1000000 comes out as 10.000.
  Fill(6, 0, 1000000, 0, 100000);
  ASSERT_EQ(DsnStructureWrite(nullptr, dsn, tmp, list, 0), 0);
  const std::string text = Dsn();
  // The keepout levels have layer 0 here; their polygons say SIGNAL where a signal level's own
  // fill says L1.
  const size_t keepout = text.find("  (Keepout (polygon SIGNAL  0 \r\n  6.000  0.000 \r\n");
  EXPECT_NE(keepout, std::string::npos) << text;
  EXPECT_NE(text.find("  (window (polygon SIGNAL 0 \r\n  6.250  0.250 \r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  (via_keepout (polygon SIGNAL 0 \r\n  10.000  0.000 \r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" (plane 0\r\n  (polygon L2 0 \r\n  2.000  0.000 \r\n"), std::string::npos) << text;
  // The first three are starting corners of fills that must stay out, at x 0, 400000 and 800000.
  // The board outline also passes through 0.000 0.000, but it is written with wider spacing and so
  // does not match.
  for (const char* absent : {"  0.000  0.000 \r\n", "  4.000  0.000", "  8.000  0.000", "(plane   GND"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  EXPECT_NE(text.find(" (layer L2 (type power) )\r\n"), std::string::npos) << "no net of the power level's fills";
  ExpectWellFormed(text + ")");
}

TEST_F(DsnStructure, AnEmptyPowerFillPassesAndEveryLaterLayerIsWritten) {
  Board();
  Via(1, 1, {1, 2, 3});
  Net(7, "GND");
  Net(8, "VCC");
  Fill(3, 8, 400000, 0, 100000);
  // Newer fills come first, so this one lies between GND and VCC in the walk; VCC in the output
  // shows that the walk went past it.
  ASSERT_NE(PZB_AllocNewDataArea(3, 9, 0, 0, nullptr), nullptr);  // no points
  Fill(3, 7, 0, 0, 100000);
  ASSERT_EQ(DsnStructureWrite(nullptr, dsn, tmp, list, 0), 0);
  const std::string text = Dsn();
  EXPECT_NE(text.find(" (layer L2 (type power)(use_net   GND   VCC ))\r\n (layer L3 (type signal)"), std::string::npos)
      << text;
  EXPECT_NE(text.find(" (plane   VCC "), std::string::npos);
  ExpectWellFormed(text + ")");
}

TEST_F(DsnStructure, RelayViasWithoutALandOrAtAllStopWithSix) {
  const struct {
    const char* name;
    std::vector<std::pair<int32_t, std::vector<int16_t>>> vias;  // relay, land levels
    const char* line;
  } cases[] = {
      {"no relay via", {{0, {1, 2, 3}}}, "中継ＶＩＡ 0 が未設定です\r\n"},
      {"no land on the power level", {{1, {1, 2, 3}}, {4, {1, 2}}}, "中継ＶＩＡ 4 が未設定です\r\n"},
  };
  Board();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows restart at 1 for each case, so the second case overwrites the relay number 0 of the
    // first.
    int32_t k = 1;
    for (const auto& [relay, levels] : c.vias) {
      QNViaTblRec* r = Via(k++, relay, {});
      for (int16_t l : levels) r->apt[l] = 3;
    }
    DsnRun().errorFlag = 0;
    EXPECT_EQ(DsnStructureWrite(nullptr, dsn, tmp, list, 0), kDsnRelayViaNoLand);
    // The summary keeps the lines of earlier cases. The two cases name different numbers, 0 and 4,
    // so one cannot pass for the other.
    EXPECT_NE(Sum().find(c.line), std::string::npos) << Sum();
    EXPECT_EQ(DsnRun().errorFlag, 1);
  }
}

TEST_F(DsnStructure, DefinedViasNameThemselvesAndMustNotRepeatOrMeetARelayVia) {
  Board();
  void* defVias = DDM_Open_DefViaTable(ctx);
  ASSERT_NE(defVias, nullptr);
  reinterpret_cast<DefViaTableHead*>(defVias)->useSwitch = 1;
  const struct {
    const char* name;
    std::vector<int32_t> dbNumbers;  // of defined vias 1, 2, ...
    int32_t relay;
    int want;
    const char* box;  // null: none
    const char* list;  // the via list written, or the summary line
  } cases[] = {
      {"names first, then relay vias", {1, 0, 7}, 5, 0, nullptr, "(via  VIA  VIA7  VIA5)\r\n"},
      {"no relay via is needed", {2}, 0, 0, nullptr, "(via  VIA2)\r\n"},
      {"a number twice", {3, 3}, 5, kDsnRelayViaNoLand, "定義ＶＩＡ表のＤＢ番号が重複しています", "中継ＶＩＡ 0 が未設定です\r\n"},
      {"no number at all", {}, 5, kDsnRelayViaNoLand, "定義ＶＩＡ表にＤＢ変換番号の設定がありません", "中継ＶＩＡ 0 が未設定です\r\n"},
      {"a relay via that is a defined via", {1, 5}, 5, kDsnWriteFailed, "中継VIA番号が重複しています（定義VIAと通常VIAで）", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows 1 to 4 are rewritten in each case, with 0 past the end of the list, so no number stays
    // from the case before. A row with 0 is passed over: 1, 0, 7 gives VIA and VIA7.
    for (int32_t n = 1; n <= 4; ++n)
      TDV_Get_DefViaTblRec(defVias, n)->dbCodeNo = n <= int32_t(c.dbNumbers.size()) ? c.dbNumbers[size_t(n - 1)] : 0;
    Via(1, c.relay, {1, 2, 3});
    MsgBoxScript::Clear();
    if (c.box) MsgBoxScript::Expect(c.box);
    ASSERT_EQ(DsnFileClose(nullptr, dsn), 1);
    dsn = Open("out.dsn");
    EXPECT_EQ(DsnStructureWrite(nullptr, dsn, tmp, list, 0), c.want);
    EXPECT_EQ(MsgBoxScript::Shown().size(), c.box ? 1u : 0u);
    if (c.want == 0) {
      EXPECT_NE(Dsn().find(c.list), std::string::npos) << Dsn();
    }
    if (c.want == kDsnRelayViaNoLand) {
      EXPECT_NE(Sum().find(c.list), std::string::npos) << Sum();
    }
    if (c.want == kDsnWriteFailed) {
      EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "警告");
      // Defined via 5 and relay via 5 would both be named VIA5; the work file gives the number
      // they share.
      EXPECT_NE(Tmp().find("\n中継VIA番号が重複しています DB番号 5\r\n"), std::string::npos) << Tmp();
    }
  }
}

TEST_F(DsnStructure, UnsetRuleValuesAreListedAndTheExportGoesOn) {
  Board();
  Via(1, 1, {1, 2, 3});
  // A zero entry ends a rule's list, as in SetRule's last row, so clearing the first one hides all
  // that follow.
  Rule(1)->entries[0] = RuleEntry{};  // level 1's rule loses every entry
  ASSERT_EQ(DsnStructureWrite(nullptr, dsn, tmp, list, 0), 0);
  EXPECT_EQ(Sum(),
            "ＶＩＡ格子 が未設定です\r\n"
            "配線格子 が未設定です\r\n"
            "配線幅 が未設定です\r\n"
            "配線方向 が未設定です\r\n"
            "クリアランス  wire-wire が未設定です\r\n"
            "クリアランス  wire_area が未設定です\r\n"
            "クリアランス  via_smd, via_pin が未設定です\r\n"
            "L1 配線方向が水平、垂直以外です\r\n");
  EXPECT_EQ(DsnRun().errorFlag, 1);
  const std::string text = Dsn();
  // An unset value still goes into the file, here as a negative number that rounds to zero at four
  // decimals.
  EXPECT_NE(text.find("(grid via -0.0000)\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" (layer L1 (type signal)(direction hori) ) \r\n"), std::string::npos);
  ExpectWellFormed(text + ")");
}

TEST_F(DsnStructure, AnOpenOutlineStopsWithItsCodeAndLine) {
  Board();
  Via(1, 1, {1, 2, 3});
  Choose(12, kDsnBoardOutline, 0);
  // Index 3 is level 10's entry from Board(); moving it to 12 keeps the closed rectangle there
  // from being found.
  list.entries[3].level = 12;  // the board outline is an open chain
  Add(12, tolva::test::FigLine(0, 0, 100, 0));
  EXPECT_EQ(DsnStructureWrite(nullptr, dsn, tmp, list, 0), kDsnNoBoardOutline);
  EXPECT_EQ(Sum(), "基板外形層に閉図形未発見\r\n");
  EXPECT_EQ(Tmp(), "基板外形層に閉図形未発見\r\n");
  // An open outline is reported by the return code and by one line in both files; unlike unset
  // rule values, it leaves the error flag at 0.
  EXPECT_EQ(DsnRun().errorFlag, 0);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

}  // namespace
