// The board import's directory: the head and directory entries, the ids read
// and passed over, the order of the flash data and the passes after it.
#include "core/db/parts/part_records.h"
#include "core/tables/system_table.h"
#include "core/tables/via_table.h"
#include "editor/shell/status_bar.h"
#include "tests/editor/files/pcb_import_fixture.h"

namespace {

using namespace pcb_test;
using tolva::test::MsgBoxScript;

using PcbDirectory = PcbImportFixture;

// Counts figure lines over the whole design, whatever their level, so a line stored on an
// unexpected level shows up too.
int32_t LineCount() {
  int32_t n = 0;
  for (DataPH* h : PcbImportFixture::Pages(kKindFigLines)) n += h->cnt;
  return n;
}

// The head counts itself, so an empty board claims one entry and leaves no section to read.
TEST_F(PcbDirectory, AHeadOfOneEntryReadsNothingAndStillAnswersOne) {
  EXPECT_EQ(Import(Board{}), 1);
  EXPECT_EQ(LineCount(), 0);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_F(PcbDirectory, AnUnreadableHeadOrEntryAnswersZeroAndKeepsEarlierSections) {
  MsgBoxScript::Expect("HDR1 Read Error.");
  // Ten bytes are fewer than the 16 of a directory entry, so not even the head can be read.
  EXPECT_EQ(ImportBytes(std::string(10, '\0')), 0);

  Board b;
  b.Add<PcbLineRec>(kPcbLines, {Line(2, 0, 0, 1000, 0)});
  std::string f = b.File();
  // Five entries claimed: entries 2 and 3 read the line's bytes (unknown ids),
  // entry 4 runs past the end of the file.
  PcbDirEntry head{0, 5, 0, 0};
  // The file is 2 x 16 + 44 = 76 bytes long, and entry 4 would take bytes 64 to 80. Entry 1 is
  // genuine, so its line stays in the design although the import answers 0.
  std::memcpy(f.data(), &head, sizeof head);
  MsgBoxScript::Expect("HDR2 Read Error.");
  EXPECT_EQ(ImportBytes(f), 0);
  EXPECT_EQ(LineCount(), 1);
}

TEST_F(PcbDirectory, GridsSignalLinesAndUnknownIdsChangeNothing) {
  Board b;
  // The sections hold a valid line, so a count of 0 shows that the id alone decides whether they
  // are read.
  for (int32_t id : {90, 91, 92, 1001, 12345}) b.Add<PcbLineRec>(id, {Line(2, 0, 0, 1000, 0)});
  EXPECT_EQ(Import(b), 1);
  EXPECT_EQ(LineCount(), 0);
}

TEST_F(PcbDirectory, FurtherLinesAreReadAsLines) {
  Board b;
  b.Add<PcbLineRec>(kPcbMoreLines, {Line(2, 0, 0, 1000, 0)});
  EXPECT_EQ(Import(b), 1);
  EXPECT_EQ(LineCount(), 1);
  EXPECT_EQ(extent.maxx, 1000);
}

TEST_F(PcbDirectory, OfTwoFlashSectionsOnlyTheLaterIsRead) {
  // A flash section whose record size is wrong is a read error when read:
  // the message tells which of the two was read.
  PcbFlashRec flash{};
  flash.owner = 1;
  flash.level = 2;
  // The bad section is one byte short in its record size as well as its data.
  const std::string good = Bytes(flash), bad = good.substr(0, 31);
  {
    Board b;
    b.Raw(kPcbFlashData, 31, 1, bad);
    b.Raw(kPcbFlashData, 32, 1, good);
    b.Add<PcbLineRec>(kPcbLines, {Line(2, 0, 0, 1000, 0)});
    EXPECT_EQ(Import(b), 1);
    EXPECT_TRUE(MsgBoxScript::Shown().empty()) << "the earlier section is passed over";
  }
  {
    Board b;
    b.Raw(kPcbFlashData, 32, 1, good);
    b.Raw(kPcbFlashData, 31, 1, bad);
    MsgBoxScript::Expect("QNflash Read Error.");
    // A refused section is reported in a box but does not change the answer of 1; answers of 0 are
    // for an unreadable directory.
    EXPECT_EQ(Import(b), 1);
    EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
  }
  EXPECT_EQ(LineCount(), 1) << "the line section before the flashes was read";
}

// Parts find their shape among those already read, so here the part is left out, and without a
// message.
TEST_F(PcbDirectory, APartSectionBeforeTheShapesImportsNoPart) {
  Board b;
  b.Raw(kPcbParts, 100, 1, Bytes(Part(0, kPcbNoIndex, kPcbNoIndex, "R1")));
  b.Raw(kPcbShapes, 52, 1, Bytes(Shape("SH1")));
  EXPECT_EQ(Import(b), 1);
  EXPECT_TRUE(Pages(kKindParts).empty());
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_F(PcbDirectory, AnUnnamedTemplateNamesTheDesign) {
  // Seven leading hyphens count as unnamed and are replaced; six hyphens are an ordinary name and
  // stay.
  SYS_SetEnvironName(ctx, "-------x");
  EXPECT_EQ(Import(Board{}), 1);
  EXPECT_STREQ(SYS_GetEnvironName(ctx), "Ornex2");
  SYS_SetEnvironName(ctx, "------x");
  EXPECT_EQ(Import(Board{}), 1);
  EXPECT_STREQ(SYS_GetEnvironName(ctx), "------x");
}

TEST_F(PcbDirectory, CiSetsTheViaDisplaySlotsRefusingLevelsAbove128) {
  std::vector<int16_t> ci(200, 0);
  // Words 25, 26 and 24 are the levels of slots 0, 1 and 2, in that order, and words 27 to 29
  // their colours. 128 is the highest level accepted. The refused 200 leaves slot 0's level as it
  // was, but its colour is still set.
  ci[25] = 200, ci[26] = 7, ci[24] = 128;
  ci[27] = 11, ci[28] = 12, ci[29] = 13;
  auto* vias = static_cast<char*>(DDM_Open_ViaTable(ctx));
  auto* head = reinterpret_cast<ViaTableHead*>(vias + kDataPHBytes);
  const int16_t before = head->slots[0].level;
  Board b;
  b.Add<int16_t>(kPcbCI, ci);
  EXPECT_EQ(Import(b), 1);
  // Opened again so that the check does not depend on a pointer taken before the import.
  head = reinterpret_cast<ViaTableHead*>(static_cast<char*>(DDM_Open_ViaTable(ctx)) + kDataPHBytes);
  EXPECT_EQ(head->slots[0].level, before);
  EXPECT_EQ(head->slots[0].colour, 11);
  EXPECT_EQ(head->slots[1].level, 7);
  EXPECT_EQ(head->slots[2].level, 128);
  EXPECT_EQ(head->slots[2].colour, 13);
}

TEST_F(PcbDirectory, ProgressCountsTwentyStepsPerSection) {
  std::vector<PcbLineRec> lines(3, Line(2, 0, 0, 10, 0));
  PcbImportRun run = Run(Board{}.Add<PcbLineRec>(kPcbLines, lines).File());
  PcbDirEntry e = First(run);
  ASSERT_EQ(PcbReadLines(run, e), 1);
  // Before record 2 of 3: 2 x 20 / 3 + 0.5 = 13.8, shown as 13 of 20.
  const std::string line = SBAR_GetText();
  size_t filled = 0;
  // A filled step is a two-byte character, so the search moves on by two bytes.
  for (size_t at = line.find("\x81\xA1"); at != std::string::npos; at = line.find("\x81\xA1", at + 2)) ++filled;
  EXPECT_EQ(filled, 13u) << line;
}

}  // namespace

namespace {

TEST_F(PcbDirectory, ViaRowsEndWithOneApertureWordPerViaLayer) {
  // The rows describe levels 1, 2 and 3 in order, and only the third is on a layer.
  PcbLevelRec plain{4, {'L', '\0'}, 0, 1, 0};
  PcbLevelRec onLayer{4, {'C', '\0'}, 1, 1, 0};
  PcbViaTblRec v{};
  v.drill = 100;
  v.padFlash[2][0] = 4;  // level 2: on no layer
  v.padFlash[3][0] = 5;  // level 3: layer 1
  PcbViaTblRec nowhere{};
  nowhere.padFlash[2][0] = 6;
  Board b;
  b.Add<PcbLevelRec>(kPcbLevelTbl, {plain, plain, onLayer});
  b.Add<PcbViaTblRec>(kPcbViaTbl, {v, nowhere});
  ASSERT_EQ(Import(b), 1);
  void* vias = DDM_Open_ViaTable(ctx);
  ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(vias);
  int32_t layerOne = 0;
  // Looks up which row stands for layer 1, so the test does not depend on the table's order.
  for (int32_t j = 1; j < kViaLayerRows; ++j)
    if (layers[j].layer == 1) layerOne = j;
  ASSERT_GT(layerOne, 0);
  const QNViaTblRec* row = TVT_Get_QNViaTblRec(vias, 1);
  // The aperture is the pad's flash number plus 128, 5 + 128 = 133, in the row of layer 1. The
  // flash 4 of level 2 has no layer to go to and must leave no trace.
  for (int32_t j = 0; j < kViaLayerRows; ++j) EXPECT_EQ(row->apt[j], j == layerOne ? 133u : 0u) << j;
  const QNViaTblRec* other = TVT_Get_QNViaTblRec(vias, 2);
  for (int32_t j = 0; j < kViaLayerRows; ++j) EXPECT_EQ(other->apt[j], 0u) << j;
}

}  // namespace
