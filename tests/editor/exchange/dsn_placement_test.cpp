// The placement section of the routing-tool design file, byte for byte, over
// parts placed in a small design: place lines with side and rotation,
// components per shape, the checks that keep parts out or only note them,
// and that the sections leave the design as it was.
#include "editor/exchange/dsn_placement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/db/parts/part_pages.h"
#include "core/db/store/work_file.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_via.h"
#include "editor/exchange/dsn_network.h"
#include "editor/exchange/dsn_wiring.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/status_bar.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// The placement word of a side and an angle in degrees.
PlaceFlags Word(int32_t degrees, bool back = false) {
  // The angle goes in as thousandths of a degree above the low eight bits, with bit 0 for the back
  // side: 90 degrees gives 90000 << 8. The shift is done on the unsigned value, so -90 wraps to
  // 0xFFFEA070 and becomes 0xFEA07000, which keeps the sign in the upper 24 bits.
  return static_cast<PlaceFlags>(static_cast<uint32_t>(degrees * 1000) << 8) | (back ? 1u : 0u);
}

// Each test gets three empty output files and a level list in which 1 and 2 are chosen and 3 is
// not. Coordinates are in units of 1/100000 mm, so 1250000 comes out as 12.500.
struct DsnPlacement : drc_test::ConvBoard {
  void SetUp() override {
    ConvBoard::SetUp();
    ENGENV_SetWorkStore(store);
    DsnRun() = DsnRunState{};
    dsn = Open("out.dsn");
    tmp = Open("SpOut.TMP");
    // The run state is global and was just cleared, so the summary file must be opened after that;
    // clearing it later would lose the handle.
    DsnRun().errorList = Open("SpOut.SUM");
    list.entries = {{kDsnSignal, 1, kDsnChosen}, {kDsnSignal, 2, kDsnChosen}, {kDsnSignal, 3, 0}};
    list.count = 3;
    MsgBoxScript::Clear();
  }
  void TearDown() override {
    // The files are closed before the run state is reset, because the summary's handle lives in
    // that state. A test that closes dsn or tmp itself must open it again, or it would be closed
    // twice here.
    DsnFileClose(nullptr, dsn);
    DsnFileClose(nullptr, tmp);
    DsnFileClose(nullptr, DsnRun().errorList);
    DsnRun() = DsnRunState{};
    ENGENV_SetWorkStore(nullptr);
    ConvBoard::TearDown();
  }
  static DsnFile* Open(const char* name) {
    DsnFile* f = DsnFileOpen(nullptr, plat::WindowsPath(tolva::test::TempDir() + name).c_str(), kDsnWrite,
                             kDsnCreateAlways);
    EXPECT_NE(f, nullptr);
    return f;
  }
  static std::string Text(const char* name) {
    return plat::FromSjis(tolva::test::ReadFileBytes(tolva::test::TempDir() + name));
  }
  // The pins stand 1 mm apart on the x axis; with 0 the shape has none, which the pin checks need.
  // A name longer than kShapeNameBytes - 1 bytes is cut.
  DataPH* Shape(const char* name, int pins = 1) {
    std::vector<drc_test::PinPlan> defs;
    for (int i = 0; i < pins; ++i) defs.push_back({"1", int16_t(i + 1), 1, i * 100000, 0});
    DataPH* shape = NewShape(defs);
    std::strncpy(PdpRecords<ShapeRec>(shape)->name, name, kShapeNameBytes - 1);
    return shape;
  }
  // Ties the fill to the shape through the value in key[3] of the shape's page, so that a shape
  // without pins can still have a fill.
  void ShapeFill(DataPH* shape, int16_t level) { PDP_AllocNewDataArea_ShpPln2(level, 0, shape->key[3].value, 4); }
  int Write(int variant, int* pinless = nullptr) { return DsnPlacementWrite(dsn, tmp, variant, list, pinless); }

  DsnFile* dsn = nullptr;
  DsnFile* tmp = nullptr;
  DsnLevelList list;
};

// Parts are placed in mixed shape order, yet each shape gets one component block holding its parts
// in the order they were placed. The exact text also fixes the padding before the angle: three
// spaces for 45, 90 and 180, four for 0 and -90.
TEST_F(DsnPlacement, PlaceLinesByShapeWithSideAndRotation) {
  DataPH* a = Shape("SOP8");
  DataPH* b = Shape("R1608");
  Place(a, 1250000, 300000, Word(90), "U1");
  Place(b, -50000, 0, Word(180, true), "R1");
  Place(a, 0, 0, Word(0), "U2");
  Place(b, 100000, 200000, Word(45), "R2");
  // 123456789 units are 1234.56789 mm, so this y checks rounding to 1234.568 and a number that
  // leaves a single space before it.
  Place(a, 0, 123456789, Word(-90), "U3");
  ASSERT_EQ(Write(0), 0);
  EXPECT_EQ(Text("out.dsn"),
            "(placement\r\n"
            " (unit MM)\r\n"
            " (component SOP8\r\n"
            "  (place U1    12.500    3.000   front   90)\r\n"
            "  (place U2     0.000    0.000   front    0)\r\n"
            "  (place U3     0.000 1234.568   front    -90)\r\n"
            " )\r\n"
            " (component R1608\r\n"
            "  (place R1    -0.500    0.000   back   180)\r\n"
            "  (place R2     1.000    2.000   front   45)\r\n"
            " )\r\n"
            ")\r\n");
  EXPECT_EQ(DsnRun().errorFlag, 0);
  EXPECT_EQ(Text("SpOut.TMP"), "");
  // The board simulator's section has no unit line.
  ASSERT_EQ(DsnFileClose(nullptr, dsn), 1);
  dsn = Open("out.dsn");
  ASSERT_EQ(Write(1), 0);
  EXPECT_EQ(Text("out.dsn").substr(0, 30), "(placement\r\n (component SOP8\r\n");
}

TEST_F(DsnPlacement, AssignNamesEmptyBlankOrFullWidth) {
  DataPH* a = Shape("QFP");
  Place(a, 100000, 200000, Word(0), plat::ToSjis("Ｕ１").c_str());
  Place(a, 1234500, -2000000, Word(0), "");
  Place(a, 0, 0, Word(0), "   ");
  Place(a, 0, 0, Word(0), plat::ToSjis("Ｕ２").c_str());
  ASSERT_EQ(Write(0), 0);
  const std::string s = Text("out.dsn");
  EXPECT_NE(s.find("  (place Ｕ１  "), std::string::npos) << s;
  // These six spaces come from the blank name: one before it, its own three, and part of the
  // padding of 0.000. An empty name before 12.345 would give five.
  EXPECT_NE(s.find("  (place      "), std::string::npos) << s;
  EXPECT_NE(s.find("  (place Ｕ２  "), std::string::npos) << s;
  // The empty name is listed and left out; only the first part is checked.
  EXPECT_EQ(Text("SpOut.SUM"), "部品[QFP]にアサイン名が付いていません\r\n    部品座標 X=  12.345 Y= -20.000\r\n");
  EXPECT_EQ(Text("SpOut.TMP"), "アサインに全角使用　Ｕ１　\r\n");
  EXPECT_EQ(DsnRun().errorFlag, 1);
}

TEST_F(DsnPlacement, ShapesWithoutPinsByVariant) {
  DataPH* pinless = Shape("MARK", 0);
  ShapeFill(pinless, 2);
  DataPH* bare = Shape("HOLE", 0);
  DataPH* offLevel = Shape("LOGO", 0);
  ShapeFill(offLevel, 3);  // a level not chosen
  Place(pinless, 0, 0, Word(0), "M1");
  Place(bare, 0, 0, Word(0), "H1");
  Place(bare, 0, 0, Word(0), "H2");
  Place(offLevel, 0, 0, Word(0), "L1");

  int pinlessPlanes = -1;
  ASSERT_EQ(Write(0, &pinlessPlanes), 0);
  // MARK counts, since its fill is on chosen level 2. LOGO's fill is on level 3, so it is not
  // counted, though its component is still written.
  EXPECT_EQ(pinlessPlanes, 1);
  std::string s = Text("out.dsn");
  EXPECT_NE(s.find(" (component MARK\r\n  (place M1 "), std::string::npos) << s;
  EXPECT_NE(s.find(" (component LOGO\r\n  (place L1 "), std::string::npos) << s;
  EXPECT_EQ(s.find("HOLE"), std::string::npos) << s;
  // One note per placed part, not per shape: HOLE stands twice and gives two lines.
  EXPECT_EQ(Text("SpOut.TMP"), "ピン/塗込無部品　H1　\r\nピン/塗込無部品　H2　\r\n");
  EXPECT_EQ(DsnRun().errorFlag, 1);

  ASSERT_EQ(DsnFileClose(nullptr, dsn), 1);
  ASSERT_EQ(DsnFileClose(nullptr, tmp), 1);
  dsn = Open("out.dsn");
  tmp = Open("SpOut.TMP");
  ASSERT_EQ(Write(1, &pinlessPlanes), 0);
  // In variant 1 a fill no longer lets a part without pins in. The count goes from 1 to 0, which
  // shows that it is set anew and not added to.
  EXPECT_EQ(pinlessPlanes, 0);
  // Nothing placeable: no section at all.
  EXPECT_EQ(Text("out.dsn"), "");
  EXPECT_EQ(Text("SpOut.TMP"), "ピン無部品　M1　\r\nピン無部品　H1　\r\nピン無部品　H2　\r\nピン無部品　L1　\r\n");
}

TEST_F(DsnPlacement, DeletedPartsAndAFailedWrite) {
  DataPH* a = Shape("A");
  DataPH* part = Place(a, 0, 0, Word(0), "U1");
  PdpRecords<SymbolRec>(part)->head |= kPdpDeleted;
  ASSERT_EQ(Write(0), 0);
  EXPECT_EQ(Text("out.dsn"), "");
  // A live part is needed here: with just the deleted one nothing would be written, so no write
  // could fail.
  Place(a, 0, 0, Word(0), "U2");
  DsnFile* readOnly = DsnFileOpen(nullptr, plat::WindowsPath(tolva::test::TempDir() + "out.dsn").c_str(), kDsnRead,
                                  kDsnOpenExisting);
  ASSERT_NE(readOnly, nullptr);
  EXPECT_EQ(DsnPlacementWrite(readOnly, tmp, 0, list, nullptr), kDsnWriteFailed);
  DsnFileClose(nullptr, readOnly);
}

TEST_F(DsnPlacement, TheDriverWritesPlacementLibraryAndPadstacksAndClosesTheLibrary) {
  Place(Shape("A", 2), 100000, 0, Word(0), "U1");
  EXPECT_EQ(DsnPlacementLibraryWrite(nullptr, dsn, tmp, list, 0), 0);
  const std::string s = Text("out.dsn");
  EXPECT_EQ(s.find("(placement\r\n"), 0u) << s;
  EXPECT_NE(s.find(" )\r\n)\r\n(library"), std::string::npos) << s;
  // A part placed as the editor places it (its page's count left 0) has its image.
  EXPECT_NE(s.find("(image A"), std::string::npos) << s;
  // The driver's line closes the library that holds the padstacks.
  int depth = 0;
  for (char c : s) depth += c == '(' ? 1 : c == ')' ? -1 : 0;
  EXPECT_EQ(depth, 0) << s;
  EXPECT_EQ(s.substr(s.size() - 3), ")\r\n");
  // The status bar keeps the last message set, so this shows that the padstack section was reached
  // last.
  EXPECT_EQ(plat::FromSjis(SBAR_GetText()), "パッドスタック 出力中");
}

TEST_F(DsnPlacement, WithoutPartsTheDriverWritesNoPlacementAndGoesOn) {
  EXPECT_EQ(DsnPlacementLibraryWrite(nullptr, dsn, tmp, list, 0), 0);
  EXPECT_EQ(Text("out.dsn").find("(library"), 0u) << Text("out.dsn");
  EXPECT_EQ(Text("SpOut.SUM"), "");
}

TEST_F(DsnPlacement, TheDriverNotesEachFailedSectionAndGoesOn) {
  Place(Shape("A", 2), 100000, 0, Word(0), "U1");
  DsnFile* readOnly = DsnFileOpen(nullptr, plat::WindowsPath(tolva::test::TempDir() + "out.dsn").c_str(), kDsnRead,
                                  kDsnOpenExisting);
  ASSERT_NE(readOnly, nullptr);
  MsgBoxScript::AllowAll();
  EXPECT_EQ(DsnPlacementLibraryWrite(nullptr, readOnly, tmp, list, 0), kDsnWriteFailed);
  DsnFileClose(nullptr, readOnly);
  const std::string rule = std::string(56, '=') + "\r\n";
  // The padstack section had nothing to write here; the closing line's
  // failure gives the 3.
  const std::string lines = "部品配置情報 出力失敗\r\n" + rule + "ライブラリ 出力失敗\r\n" + rule;
  EXPECT_NE(Text("SpOut.SUM").find(lines), std::string::npos) << Text("SpOut.SUM");
  EXPECT_NE(Text("SpOut.TMP").find(lines), std::string::npos) << Text("SpOut.TMP");
}

// The sections read the design only: the store is the same byte for byte
// (element numbers included) after they ran.
TEST_F(DsnPlacement, TheSectionsLeaveTheDesignAsItWas) {
  DataPH* a = Shape("A", 2);
  ShapeFill(a, 1);
  Place(a, 100000, 0, Word(90), "U1");
  Place(a, 500000, 0, Word(0, true), "U2");
  tolva::test::StringBuf s(2);
  s.Add(kSigPointFirst, 0, 0).Add(kSigPointLine, 300000, 0);
  s.head()->level = 1;
  s.head()->lineNo = 1;
  DAMPageNo no{};
  ASSERT_GE(DDM_RegistorSigLine2(ctx, s.data(), 3, "N3", "", &no), 0);
  SigVia v{};
  DDM_MakeFmtSigVia(ctx, 1, -1, 0, 300000, 0, &v);
  ASSERT_TRUE(DDM_RegistorSigVia(ctx, &v, 3, "N3", "", nullptr));
  // Reads store->used anew at each call, so a store that grew differs in length as well as in
  // content.
  const auto dump = [&] { return std::string(reinterpret_cast<const char*>(store), store->used); };
  const std::string before = dump();
  const std::string dsnPath = plat::WindowsPath(tolva::test::TempDir() + "out.dsn");
  for (int variant : {0, 1}) {
    ASSERT_EQ(DsnPlacementLibraryWrite(nullptr, dsn, tmp, list, variant), 0);
    EXPECT_EQ(DsnNetTmpPrepare(nullptr, tmp, dsnPath.c_str(), variant), 0);
    const int w = variant == 0 ? DsnWiringWrite(nullptr, dsn, tmp, list) : DsnWiringWriteBoardSim(nullptr, dsn, tmp, list);
    // A missing relay via name is accepted as a result, since this test asks just whether the
    // store changes.
    EXPECT_TRUE(w == 0 || w == kDsnRelayViaNoName) << w;
  }
  // Shows that wiring was really written; without it an unchanged store could mean that the
  // sections did nothing.
  EXPECT_NE(Text("out.dsn").find("(wire (path L1"), std::string::npos);
  // Compared with == so that a failure does not print the whole binary store.
  EXPECT_TRUE(dump() == before);
}

}  // namespace
