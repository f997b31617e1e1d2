/*
 * Checks how net lengths are added up from signal strings, selected points and figure lines, and
 * the text list written from them. String lengths are asked for directly, while the list goes
 * through DDM_DrcSignalLineDistanceOut to the path held in param and is read back by ListFile.
 * Figure records are written by hand into pages from FigPage, so a test controls which net, kind
 * and status each one has.
 */
#include "core/nets/net_lengths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/db/figures/figure_record.h"
#include "core/nets/sig_lin_dlg_row.h"
#include "platform/paths.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::Pt;

const std::initializer_list<Pt> kFilletString = {
    {kSigPointFirst, 0, 0}, {kSigPointFillet, 1000, 0, 200}, {kSigPointLine, 1000, 1000}};

struct NetLengths : select_test::SelectDesign {
  std::filesystem::path dir;
  // The block is sized by DrcParamBytes and zeroed by the trailing parentheses. param only points
  // into it, so paramBlock must stay declared first: members are initialised in order of
  // declaration.
  std::unique_ptr<char[]> paramBlock{new char[DrcParamBytes(1)]()};
  DRCParam* param = reinterpret_cast<DRCParam*>(paramBlock.get());

  void SetUp() override {
    SelectDesign::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("net_lengths_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string stored = plat::WindowsPath((dir / "dist.txt").string());
    // The copy stops one byte short of the limit, and the zeroed block supplies the terminator.
    std::strncpy(param->outputs[kDrcOutLineLength].path, stored.c_str(), kDrcOutputPathBytes - 1);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    SelectDesign::TearDown();
  }
  QNFigRec* FigPage(uint32_t code, int32_t records) {
    auto* page = static_cast<QNFigRec*>(DAM_CreatePage(dam(), 8, code, uint32_t(records * 60)));
    DAM_SetPageKey(dam(), page, 1, 1);
    DDM_AddPageToLevelPage(ctx, page, 1);
    // The count is set by hand because the records are written straight into the page, not added
    // one by one.
    DAM_SetCount(dam(), page, records);
    return page;
  }
  std::string ListFile() {
    // Binary mode keeps the \r\n line ends that the tests compare.
    std::ifstream in(dir / "dist.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(NetLengths, AFilletNetHasThreePiecesAndArcPointsNoLength) {
  AddString(5, 1, 2, kFilletString);
  int32_t pieces = 0;
  // The right-angle corner at (1000, 0) with radius 200 takes 200 off each leg, leaving 800 and
  // 800, and adds a quarter circle of 200 * pi / 2 = 314.
  EXPECT_EQ(ddm_DrcStringDistCalc(ctx, &pieces, StringOf(5)), 800 + 314 + 800);
  EXPECT_EQ(pieces, 3);
  EXPECT_EQ(DDM_GetNetLength(ctx, 5), 1914);

  AddString(6, 1, 2, {{kSigPointFirst, 1000, 0}, {kSigPointArcCentre2, 0, 0, 1000}});
  pieces = 0;
  EXPECT_EQ(ddm_DrcStringDistCalc(ctx, &pieces, StringOf(6)), 0);
  EXPECT_EQ(pieces, 0);
  EXPECT_EQ(DDM_GetNetLength(ctx, 0), 0);
  EXPECT_EQ(DDM_GetNetLength(ctx, -5), 0);
}

TEST_F(NetLengths, SelectedPiecesAndTheLastEntryLeftOut) {
  AddString(5, 1, 2, kFilletString);
  SelectObj* sel = Sel(5, kPageCodeSigString, 0, 0);   // the piece up to the fillet
  EXPECT_EQ(DDM_GetSelObjNetLength2(ctx, sel), 800);
  EXPECT_EQ(DDM_GetSelObjNetLength2_CDel(ctx, sel), 0);  // a one-entry group: nothing
  sel = Sel(5, kPageCodeSigString, 0, 1, sel);           // the fillet and the run after it
  EXPECT_EQ(DDM_GetSelObjNetLength2(ctx, sel), 800 + 800 + 314);
  EXPECT_EQ(DDM_GetSelObjNetLength2_CDel(ctx, sel), 800);
  // Straight distances on both sides of each selected point: from the first
  // point to the fillet's tangent, and from the corner point itself to both
  // of its neighbours.
  EXPECT_EQ(DDM_GetSelObjNetLength(ctx, sel), 800 + (1000 + 1000));
}

TEST_F(NetLengths, TheDistanceListLine) {
  std::strcpy(Net(1)->netName, "GND");
  QNFigRec* lines = FigPage(kPageCodeFigLinePage, 11);
  for (int i = 0; i < 10; ++i) {
    lines[i].kind = kFigKindLine;
    lines[i].phNet = 1;
    // The first line makes up the rest: 1233667 + 9 * 100 = 1234567, which the list prints as
    // 12.3457, in units of 100000.
    lines[i].length = i == 0 ? 1234567 - 9 * 100 : 100;
  }
  lines[10] = lines[1];
  lines[10].status = 0x100000;  // left out of lengths
  QNFigRec* vias = FigPage(kPageCodeFigViaPage, 3);
  for (int i = 0; i < 3; ++i) {
    vias[i].kind = kFigKindVia;
    vias[i].phNet = i < 2 ? 1 : 2;
  }
  SymPlace* part = AddPart({{1, 0, 0, 1, 0}, {1, 10, 0, 1, 0}, {1, 20, 0, 1, 0}, {1, 30, 0, 1, 0}, {1, 40, 0, 0, 0}});
  void* pins = DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure);
  for (int i = 0; i < 4; ++i) reinterpret_cast<QNFigRec*>(PinRecAt(ctx, pins, i))->phNet = 1;
  EXPECT_EQ(DDM_DrcSignalLineDistanceOut(ctx, param), 1);
  // The numbers are pins, vias, lines and length. The fifth pin, the via of net 2 and the eleventh
  // line are not counted, and net 2, with only a via, gets no line of its own.
  EXPECT_EQ(ListFile(), "GND[4,2,10,12.3457]\r\n");
}

TEST_F(NetLengths, LongestFirstUnnamedByNumberAndZeroLengthsStillMeasured) {
  // Nets 11..14 (a, b, c, d) of lengths 5, 9, 5, 7; net 15 of length 0 comes
  // first in the pages and does not stop the others being measured.
  QNFigRec* lines = FigPage(kPageCodeFigLinePage, 5);
  const int32_t nets[] = {15, 11, 12, 13, 14}, lengths[] = {0, 5, 9, 5, 7};
  for (int i = 0; i < 5; ++i) {
    lines[i].kind = kFigKindLine;
    lines[i].phNet = nets[i];
    lines[i].length = lengths[i];
    if (nets[i] != 15) std::snprintf(Net(nets[i])->netName, kNetNameBytes, "%c", 'a' + (nets[i] - 11));
  }
  DDM_DrcSignalLineDistanceOut(ctx, param);
  // The order is 9, 7, 5, 5, 0, and of the two equal nets the later one, c, comes before a. Four
  // decimals round 5, 7 and 9 alike to 0.0001, so only the order shows the sorting.
  EXPECT_EQ(ListFile(),
            "b[0,0,1,0.0001]\r\nd[0,0,1,0.0001]\r\nc[0,0,1,0.0001]\r\na[0,0,1,0.0001]\r\n15[0,0,1,0.0000]\r\n");
}

TEST_F(NetLengths, SignalStringsJoinTheirNetsEntry) {
  std::strcpy(Net(5)->netName, "SIG");
  AddString(5, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 300000, 0}});
  // The physical net number puts the string in the same entry as the figure line below: 300000 +
  // 100000 prints as 4.0000, with two pieces.
  StringOf(5)->physNet = 5;
  QNFigRec* lines = FigPage(kPageCodeFigLinePage, 1);
  lines[0].kind = kFigKindLine;
  lines[0].phNet = 5;
  lines[0].length = 100000;
  DDM_DrcSignalLineDistanceOut(ctx, param);
  EXPECT_EQ(ListFile(), "SIG[0,0,2,4.0000]\r\n");
}

TEST_F(NetLengths, OnlyErrorLinesAreDeleted) {
  QNFigRec* lines = FigPage(kPageCodeFigLinePage, 3);
  lines[0].phNet = 3;
  lines[0].lgNet = 0;   // an error mark
  lines[1].phNet = 0;   // first net field 0: stays
  lines[2].phNet = 3;
  lines[2].lgNet = 3;   // a net's line: stays
  // The delete call takes no context and finds its pages through this handle, which is reset
  // afterwards so that it does not outlive the test's store.
  DAM_SetStoreHandle(store, 0, 0, nullptr);
  EXPECT_EQ(DDM_DeleteZukeiErrLine(1), 0);
  DAM_SetStoreHandle(nullptr, 0, 0, nullptr);
  EXPECT_EQ(lines[0].status, kFigDeleted);
  EXPECT_EQ(lines[1].status, 0u);
  EXPECT_EQ(lines[2].status, 0u);
}

}  // namespace
