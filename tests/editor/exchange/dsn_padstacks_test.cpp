// The padstack section of the routing-tool design file, byte for byte: via
// and defined-via padstacks of pins, line-drawn and plane-drawn pads with
// their own via pads, and the relay vias of both variants.
#include "editor/exchange/dsn_padstacks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/figures/record_pages.h"
#include "core/tables/aperture_table.h"
#include "tests/editor/exchange/dsn_structure_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// The tests fill pads, the level list and the via tables, call Write, and compare three files: the
// design file, the relay via listing and the error summary.
struct DsnPadstacks : dsn_test::StructureDesign {
  DsnPadLists pads;

  void SetUp() override {
    StructureDesign::SetUp();
    // The message box script is shared by all tests, so it is emptied before and after each one to
    // keep expectations from leaking.
    MsgBoxScript::Clear();
    // Sizes are in 1/100000 mm, so 160000 is written as 1.600. The square's zero Y takes the X
    // size: 100000 gives a rect from -0.5 to 0.5 both ways.
    Aperture(3, 160000, 160000, 0);  // what Via() lands with
    Aperture(5, 100000, 0, 1);       // a square without Y
    Aperture(6, 120000, 120000, 0);
    // Padstacks of defined vias count up from here: row 1 becomes padstack 21 and row 2 becomes
    // 22.
    pads.nextPadstackNo = 20;
  }
  void TearDown() override {
    MsgBoxScript::Clear();
    StructureDesign::TearDown();
  }
  void Aperture(int32_t k, int32_t x, int32_t y, uint16_t shape) {
    TszTblRec* r = TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), k);
    ASSERT_EQ(r->number, k);
    r->outX = x, r->outY = y, r->shape = shape;
  }
  ViaLayerRec* Layers() { return TVT_Get_TvtViaLayerTbl(DDM_Open_ViaTable(ctx)); }
  // Fills rows 1 to 4, giving 0 to the rows past the end of dbNumbers, so a second call replaces
  // the numbers of the first. Each row gets aperture 3 on via layers 1 and 2, and those layers are
  // tied to defined-via levels 1 and 2.
  void* DefVias(std::vector<int32_t> dbNumbers) {
    void* t = DDM_Open_DefViaTable(ctx);
    reinterpret_cast<DefViaTableHead*>(t)->useSwitch = 1;
    for (int32_t n = 1; n <= 4; ++n) {
      DefViaTblRec* r = TDV_Get_DefViaTblRec(t, n);
      r->dbCodeNo = n <= int32_t(dbNumbers.size()) ? dbNumbers[size_t(n - 1)] : 0;
      for (int k = 1; k <= 2; ++k) r->apertures[k][1] = 3;
    }
    for (int k = 1; k <= 2; ++k) Layers()[k].defViaLevel = k;
    return t;
  }
  int Write(int variant = 0) { return DsnPadstackWrite(nullptr, dsn, tmp, pads, list, variant); }
  // Gives a second Write empty files and a fresh run state while the design, pads and level list
  // stay. The error list has to be closed before the state is reset, since the reset drops its
  // handle.
  void Restart() {
    DsnFileClose(nullptr, dsn);
    DsnFileClose(nullptr, tmp);
    DsnFileClose(nullptr, DsnRun().errorList);
    dsn = Open("out.dsn");
    tmp = Open("SpOut.TMP");
    DsnRun() = DsnRunState{};
    DsnRun().errorList = Open("SpOut.SUM");
  }
  std::string Dsn() const { return Text("out.dsn"); }
  std::string Tmp() const { return Text("SpOut.TMP"); }
  std::string Errors() const { return Text("SpOut.SUM"); }
};

constexpr const char* kRelayHead = "========================================================\r\n中継ＶＩＡ\r\n";

TEST_F(DsnPadstacks, ViaPadstacksOfPinsOneShapePerLayerAndRelayViasOnePerLevel) {
  Choose(1, kDsnSignal, 1);
  Choose(2, kDsnSignal, 1);  // the same layer again
  Choose(3, kDsnSignal, 0);  // no layer
  list.entries.push_back({kDsnSignal, 4, 0});  // not chosen
  // The count is kept apart from the vector, so it must be set by hand after the direct push.
  list.count = 4;
  Via(2, 1, {1, 2, 3});
  Via(3, 0, {4});  // lands only where nothing is written
  // Without lands from the list, via 4 has just the square on level 1, which gives a padstack with
  // a single rect.
  Via(4, 0, {})->apt[1] = 5;
  // Each pair is a padstack number and a flag: 1 takes the via of that number, 0 takes a defined
  // via. Via 3 gets no padstack, as its only land is on the unchosen level 4.
  pads.pinPadstacks = {{2, 1}, {3, 1}, {4, 1}};
  ASSERT_EQ(Write(), 0);
  // Levels 1 and 2 share layer 1, so padstack 2 has one L1 shape, plus L0 for the level without a
  // layer. The relay via of the same row repeats L1 for each level and leaves L0 out. DB number 1
  // gives the plain name VIA.
  EXPECT_EQ(Dsn(),
            " (padstack 2\r\n"
            "   (shape (circle L1      1.600 ))\r\n"
            "   (shape (circle L0      1.600 ))\r\n"
            " )\r\n"
            " (padstack 4\r\n"
            "   (shape (rect L1   -0.500000  -0.500000  0.500000  0.500000))\r\n"
            " )\r\n"
            " (padstack VIA\r\n"
            "   (shape (circle L1      1.600 ))\r\n"
            "   (shape (circle L1      1.600 ))\r\n"
            " )\r\n");
  EXPECT_EQ(Tmp(), std::string(kRelayHead) + "ＤＢ変換番号 [1]  ＶＩＡ番号 [2]\r\n\r\n");
  EXPECT_EQ(DsnRun().errorFlag, 0);
}

TEST_F(DsnPadstacks, DefinedViasAreNamedByTheirDbNumbersAndMustNotRepeat) {
  Choose(1, kDsnSignal, 1);
  Choose(2, kDsnSignal, 1);
  // Number 1 is written as VIA and 12 as VIA12; the rows left at 0 give no padstack. Unlike relay
  // vias from via rows, these have one shape for the two levels on L1.
  DefVias({1, 12});
  ASSERT_EQ(Write(), 0);
  EXPECT_EQ(Dsn(),
            " (padstack VIA\r\n   (shape (circle L1      1.600 ))\r\n )\r\n"
            " (padstack VIA12\r\n   (shape (circle L1      1.600 ))\r\n )\r\n");
  EXPECT_EQ(Tmp(), "");  // no via rows: no relay heading

  Restart();
  // Rows 1 and 2 both carry number 3, which stops the defined vias with a message and makes the
  // whole write return failure.
  DefVias({3, 3});
  Via(2, 5, {1, 2});
  MsgBoxScript::Expect("定義ＶＩＡ表のＤＢ番号が重複しています\n処理を中断します");
  EXPECT_EQ(Write(), kDsnWriteFailed);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
  // The relay vias are still written.
  EXPECT_EQ(Dsn(), " (padstack VIA5\r\n   (shape (circle L1      1.600 ))\r\n   (shape (circle L1      1.600 ))\r\n )\r\n");
}

TEST_F(DsnPadstacks, DefinedViasOfPinsAreNumberedAboveThePads) {
  Choose(1, kDsnSignal, 1);
  Choose(2, kDsnSignal, 2);
  DefVias({1});
  // Row 2 loses its L2 flash: the message names it, padstack 22 keeps its L1 shape, and the write
  // still succeeds.
  TDV_Get_DefViaTblRec(DDM_Open_DefViaTable(ctx), 2)->apertures[2][1] = 0;  // no flash on L2
  pads.pinPadstacks = {{21, 0}, {22, 0}};
  MsgBoxScript::Expect("定義VIA番号[ A2 ]の");
  ASSERT_EQ(Write(), 0);
  EXPECT_EQ(Dsn(),
            " (padstack 21\r\n   (shape (circle L1      1.600 ))\r\n   (shape (circle L2      1.600 ))\r\n )\r\n"
            " (padstack 22\r\n   (shape (circle L1      1.600 ))\r\n )\r\n"
            " (padstack VIA\r\n   (shape (circle L1      1.600 ))\r\n   (shape (circle L2      1.600 ))\r\n )\r\n");
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].text, "定義VIA番号[ A2 ]の\"\"に結線ﾌﾗｯｼｭの設定がありません");
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "表を確認");
}

TEST_F(DsnPadstacks, ViasOfOneDbNumberWithDifferentFlashesAreWarnedAndTheFirstWritten) {
  Choose(1, kDsnSignal, 1);
  Choose(2, kDsnPower, 2);
  Via(5, 2, {1, 2});
  // Via 9 has the 1.200 aperture on level 1 where via 5 has 1.600, under the same DB number 2. The
  // clash sets the error flag but does not fail the write; VIA2 takes the flashes of via 5, and
  // the listing names both vias.
  Via(9, 2, {2})->apt[1] = 6;
  ASSERT_EQ(Write(), 0);
  EXPECT_EQ(Errors(),
            "ﾌﾗｯｼｭｻｲｽﾞの異なるVIAに同一DB変換番号[ 2]が使用されています\r\n"
            "VIA番号[5]  ﾌﾗｯｼｭｻｲｽﾞ=   1.600\r\n"
            "VIA番号[9]  ﾌﾗｯｼｭｻｲｽﾞ=   1.200\r\n");
  EXPECT_EQ(DsnRun().errorFlag, 1);
  EXPECT_EQ(Dsn(), " (padstack VIA2\r\n   (shape (circle L1      1.600 ))\r\n   (shape (circle L2      1.600 ))\r\n )\r\n");
  EXPECT_EQ(Tmp(), std::string(kRelayHead) + "ＤＢ変換番号 [2]  ＶＩＡ番号 [5][9]\r\n\r\n");
}

TEST_F(DsnPadstacks, RelayViasWithoutFlashesOnEveryLayerAreLeftOutAndReported) {
  Choose(1, kDsnSignal, 1);
  Choose(2, kDsnPower, 2);
  // The via has a land on level 1 but none on the chosen Power level 2. A pin's padstack would
  // just skip that shape, but a relay via is dropped whole.
  Via(5, 2, {1});
  ASSERT_EQ(Write(), 0);
  EXPECT_EQ(Dsn(), "");
  EXPECT_EQ(Errors(), "フラッシュの設定が無い為中継ＶＩＡを出力できませんでした\r\n");
}

// The simulator's relay vias: the vias the board uses with a land on a
// Signal or Power layer, one shape per layer, listed in the summary.
TEST_F(DsnPadstacks, TheSimulatorsRelayViasAreTheViasInUse) {
  Choose(1, kDsnSignal, 1);
  Choose(2, kDsnSignal, 1);
  Choose(3, kDsnPower, 0);
  Via(1, 0, {1, 2});
  Via(2, 0, {1});     // not used by the design
  Via(3, 0, {3});     // used, but no land on a layer
  Via(6, 0, {1})->setMode = 1024;  // a dummy via
  Via(7, 0, {1, 2})->viaNo = 1;     // a second row of via number 1: still one padstack
  // Only via numbers 1, 3 and 6 are placed as figures, which is what makes a via count as used;
  // via 2 has a land but no figure.
  for (int32_t no : {1, 3, 6}) {
    QNFigRec v{};
    v.kind = kFigKindVia;
    v.tableNo = no;
    DataPH* page = nullptr;
    ASSERT_NE(PDV_InsertNewData(&v, &page), nullptr);
  }
  // Variant 1 names the padstack by via number, not DB number, and writes L1 once although levels
  // 1 and 2 both lie on it.
  ASSERT_EQ(Write(1), 0);
  EXPECT_EQ(Dsn(), " (padstack VIA1\r\n   (shape (circle L1      1.600 ))\r\n )\r\n");
  EXPECT_EQ(Tmp(), std::string(kRelayHead) + "  ＶＩＡ番号[1] \r\n\r\n");
}

TEST_F(DsnPadstacks, ADummyViaIsARelayViaOnlyForTheRouter) {
  Choose(1, kDsnSignal, 1);
  Via(6, 3, {1})->setMode = 1024;
  ASSERT_EQ(Write(1), 0);
  EXPECT_EQ(Dsn(), "");
  EXPECT_EQ(Tmp(), "");
  Restart();
  // Variant 0 picks relay vias by DB number, so number 3 is enough here without any via placed on
  // the board.
  ASSERT_EQ(Write(0), 0);
  EXPECT_EQ(Dsn(), " (padstack VIA3\r\n   (shape (circle L1      1.600 ))\r\n )\r\n");
}

TEST_F(DsnPadstacks, AnIrregularApertureIsWarnedAndLeftOut) {
  Choose(1, kDsnSignal, 1);
  Choose(2, kDsnSignal, 2);
  Aperture(6, 120000, 120000, kTszShapeIrregular);
  // Level 1 gets the irregular aperture and level 2 keeps the round one, so the padstack survives
  // with its L2 shape alone. The write returns 0, and the error flag records the warning.
  Via(2, 0, {2})->apt[1] = 6;
  pads.pinPadstacks = {{2, 1}};
  MsgBoxScript::Expect("形状 NG");
  ASSERT_EQ(Write(), 0);
  EXPECT_EQ(Dsn(), " (padstack 2\r\n   (shape (circle L2      1.600 ))\r\n )\r\n");
  EXPECT_EQ(Errors(), " ---Warnning----形状 NG \r\n");
  EXPECT_EQ(DsnRun().errorFlag, 1);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "警告");
}

TEST_F(DsnPadstacks, FailedWritesGive3) {
  Choose(1, kDsnSignal, 1);
  Via(2, 1, {1});
  pads.pinPadstacks = {{2, 1}};
  // The device /dev/full can be opened but refuses written data as if the disk were full, so the
  // failure comes from the write and not from the open.
  const auto full = [] {
    return DsnFileOpen(nullptr, plat::WindowsPath("/dev/full").c_str(), kDsnWrite, kDsnOpenExisting);
  };
  // The summary work file refuses: the design file is still written whole.
  DsnFileClose(nullptr, tmp);
  tmp = full();
  EXPECT_EQ(Write(), kDsnWriteFailed);
  EXPECT_EQ(Dsn(),
            " (padstack 2\r\n   (shape (circle L1      1.600 ))\r\n )\r\n"
            " (padstack VIA\r\n   (shape (circle L1      1.600 ))\r\n )\r\n");
  DsnFileClose(nullptr, dsn);
  dsn = full();
  EXPECT_EQ(Write(), kDsnWriteFailed);
}

TEST_F(DsnPadstacks, LineAndPlanePadsCarryThePinsOwnViaOnTheOtherLayers) {
  Choose(1, kDsnSignal, 1);
  Choose(2, kDsnSignal, 2);
  ViaLayerRec* layers = Layers();
  // Clears the table first, so that only via layers 1 and 2 map to a level and a layer.
  for (int k = 1; k < 129; ++k) layers[k].level = 0, layers[k].layer = 0;
  for (int16_t k = 1; k <= 2; ++k) layers[k].level = k, layers[k].layer = k;
  Via(2, 0, {1, 2});
  const int32_t c[4][2] = {{-50000, -10000}, {50000, -10000}, {50000, 10000}, {-50000, 10000}};
  // Four corners of a 1.000 by 0.200 mm pad on level 1, with the first corner flagged as the start
  // of the figure. The second loop repeats padstack 3 for another pin, and it must be written
  // once.
  for (int k = 0; k < 4; ++k) pads.rects.push_back({c[k][0], c[k][1], 3, 2, 1, "1", 1, k == 0, 7, "R"});
  for (int k = 0; k < 4; ++k) pads.rects.push_back({c[k][0], c[k][1], 3, 2, 2, "2", 1, k == 0, 7, "R"});  // met
  DsnPadPoint centre, diameter;
  centre.first = 1, centre.kind = diameter.kind = kDsnPadCircle, centre.level = diameter.level = 2;
  centre.padstack = diameter.padstack = 4, centre.viaCode = diameter.viaCode = 2;
  // The second point carries the diameter itself, not a radius: x = 100000 comes out as a circle
  // of 1.000.
  diameter.x = 100000;
  pads.polys = {centre, diameter};
  const std::string figure =
      "(padstack 4\r\n"
      "  (shape ( circle L2     1.000))\r\n"
      "   (shape (circle L1      1.600 ))\r\n"
      ")\r\n";
  // Variant 0 writes the pad as a polygon of four corners, while variant 1 below writes a rect
  // from two opposite corners. In both, via 2 adds its land only on the layer the pad itself does
  // not use.
  ASSERT_EQ(Write(0), 0);
  EXPECT_EQ(Dsn(),
            "(padstack 3\r\n"
            "  (shape ( polygon L1 0   -0.500    -0.100     0.500    -0.100     0.500     0.100    -0.500     0.100  "
            "))\r\n"
            "   (shape (circle L2      1.600 ))\r\n"
            ")\r\n" +
                figure);
  Restart();
  ASSERT_EQ(Write(1), 0);
  EXPECT_EQ(Dsn(),
            "(padstack 3\r\n"
            "  (shape ( rect L1  -0.500    -0.100     0.500     0.100  ))\r\n"
            "   (shape (circle L2      1.600 ))\r\n"
            ")\r\n" +
                figure);
}

TEST_F(DsnPadstacks, RectangleAndPolygonPlanePads) {
  Choose(1, kDsnSignal, 1);
  const auto point = [](int32_t first, int32_t kind, int32_t padstack, int32_t x, int32_t y) {
    DsnPadPoint p;
    p.first = first, p.kind = kind, p.padstack = padstack, p.x = x, p.y = y, p.level = 1;
    return p;
  };
  const int32_t h = 50000;
  // A first value of 1 starts a new figure. The rectangle has five points, the last repeating the
  // first, yet only the opposite corners (-0.5, -0.5) and (0.5, 0.5) are written. The polygon's
  // three points are written as given, with no closing point added.
  pads.polys = {point(1, kDsnPadRect, 5, -h, -h), point(0, kDsnPadRect, 5, h, -h), point(0, kDsnPadRect, 5, h, h),
                point(0, kDsnPadRect, 5, -h, h),  point(0, kDsnPadRect, 5, -h, -h), point(1, kDsnPadPolygon, 6, 0, 0),
                point(0, kDsnPadPolygon, 6, 100000, 0), point(0, kDsnPadPolygon, 6, 0, 100000)};
  ASSERT_EQ(Write(), 0);
  EXPECT_EQ(Dsn(),
            "(padstack 5\r\n"
            "  (shape ( rect L1  -0.500    -0.500  \r\n   0.500     0.500  \r\n))\r\n"
            ")\r\n"
            "(padstack 6\r\n"
            "  (shape ( polygon L1 0 \r\n"
            "   0.000    0.000\r\n"
            "   1.000    0.000\r\n"
            "   0.000    1.000\r\n"
            "))\r\n"
            ")\r\n");
}

}  // namespace
