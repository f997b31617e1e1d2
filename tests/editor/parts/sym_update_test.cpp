// Part update: the count of the target parts with its lock refusal, the
// four update modes over part files in the test folder, what the new parts
// keep of the old ones, and the refusals that leave the design unchanged.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/nets/sym_pages.h"
#include "core/select/select_obj.h"
#include "editor/parts/sym_update.h"
#include "tests/editor/parts/part_in_fixture.h"

namespace {

using part_in_test::kMm;

// The fixture owns one request and its collection. Request frees and rebuilds both and returns a
// reference to the same object, so an earlier request is void once the next is made. The other
// helpers read the design as it stands after a run.
struct SymUpdate : part_in_test::PartInDesign {
  SymUpdateReq req{};
  void TearDown() override {
    if (req.collection) MemFree(nullptr, req.collection, "test");
    PartInDesign::TearDown();
  }
  // A request of the mode on the part name's row of the collection.
  SymUpdateReq& Request(int32_t mode, const char* partName, const char* newPartName = "",
                        const char* newSymbol = "") {
    // The old collection has to go before the reset below, which overwrites the pointer to it.
    if (req.collection) MemFree(nullptr, req.collection, "test");
    req = SymUpdateReq{};
    req.mode = mode;
    req.collection = PDP_SymUpdateDataCollect(nullptr, ctx, 0);
    // The result is the row index of the part name in the collection. A negative index means no
    // row, and oldSymbol then stays zeroed by the reset.
    req.chosen = pDP_SymUpdateCollectDataCheck(req.collection, partName);
    std::strcpy(req.partName, partName);
    if (req.chosen >= 0) std::strcpy(req.oldSymbol, req.collection->entries[req.chosen].shapeName);
    std::strcpy(req.newPartName, newPartName);
    std::strcpy(req.newSymbol, newSymbol);
    return req;
  }
  int32_t NetOfPin(const char* assign, const char* pin) {
    SelectObj* sel = DDM_GetSymPinDataFromAssignPin(ctx, assign, pin);
    // The -2 marks a pin that was not found, so a lost pin fails the comparison with the expected
    // net 5 instead of stopping the test. A selection that was found belongs to the caller and is
    // freed below.
    const int32_t net = sel ? DDM_GetSymPinLGNet(ctx, sel, 0, 0) : -2;
    if (sel) DDM_SelectObjFree(ctx, sel);
    return net;
  }
  void SetNet(const char* assign, const char* pin, int32_t net) {
    SelectObj* sel = DDM_GetSymPinDataFromAssignPin(ctx, assign, pin);
    // A failed assertion here leaves this helper only; the calling test runs on.
    ASSERT_NE(sel, nullptr);
    ASSERT_EQ(DDM_SetSymPinLGNet(ctx, sel, 0, net, "N5", "N5", 1, 0, 0), 1);
    DDM_SelectObjFree(ctx, sel);
  }
  static std::vector<std::string> Shapes() {
    std::vector<std::string> out;
    // Names come out in the order of the backward page walk, and the comparison with two names
    // further down depends on that order.
    for (DataPH* p = dam_PrevPage(nullptr, kKindShape, 0, 0); p; p = dam_PrevPage(p, kKindShape, 0, 0))
      out.push_back(PdpRecords<ShapeRec>(p)->name);
    return out;
  }
  static int PinsOf(const SymbolRec& s) {
    // No pin page gives -1, which keeps a shape without one apart from a page that holds 0 pins.
    DataPH* v = dam_NextPage(nullptr, kKindShapeVia, 4, s.shapeKey);
    return v ? dam_Get_cnt_of_DataPH(v) : -1;
  }
};

TEST_F(SymUpdate, CountingFindsTheTargetsAndALockedOneStopsIt) {
  Chi("RES", 2);
  Chi("CAP", 2);
  Place("RES", "R1", "r1", 0, 0);
  Place("RES", "R2", "R1", kMm, 0);
  // R10 begins like R1 and must not match it, so names are compared whole. By part name R1 and R2
  // count, which makes 2; by symbol R3 joins them for 3, and C1 stays out because its shape is
  // CAP.
  Place("RES", "R3", "R10", 2 * kMm, 0);
  Place("CAP", "C1", "C", 3 * kMm, 0);
  Request(kSymUpdatePartSym, "R1   ");
  tolva::test::MsgBoxScript::Clear();
  EXPECT_EQ(SymUpdate_CountTargets(ctx, nullptr, &req, 0), 2) << "part name: blanks and case ignored";
  EXPECT_EQ(SymUpdate_CountTargets(ctx, nullptr, &req, 1), 3) << "symbol: every part of the RES shape";
  // A locked target refuses at once.
  DataPH* locked = dam_PrevPage(nullptr, kKindSymbol, 0, 0);
  PdpRecords<SymbolRec>(locked)->head |= kPdpLocked;
  tolva::test::MsgBoxScript::Expect("対象部品内にロックされた部品がありますので、処理を中止します");
  // The same call gave 2 before the lock, so the 0 is the refusal and not a lack of matches.
  EXPECT_EQ(SymUpdate_CountTargets(ctx, nullptr, &req, 0), 0);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "部品更新");
}

TEST_F(SymUpdate, BySymbolEachPartKeepsItsNameByPartNameAllTakeTheNewOne) {
  Chi("RES", 2);
  Place("RES", "R1", "RA", 0, 0);
  // The placement holds the angle in thousandths of a degree above the low eight bits and the
  // mirror flag in bit 0, so this is 90 degrees, mirrored: 0x15F9001. The update has to carry the
  // word over unchanged.
  Place("RES", "R2", "RB", 5 * kMm, kMm, (90000u << 8) | 1u);
  // Starting from null, this walk reaches R2, the part placed last, whose side is compared after
  // the update.
  PdpRecords<SymbolRec>(dam_NextPage(nullptr, kKindSymbol, 0, 0))->side = 1538;
  Chi("RES2", 3);
  tolva::test::MsgBoxScript::AllowAll();
  // The request names RA, yet R2 with part name RB is updated too, since this mode selects by
  // shape. The new part name is filled in to show that the mode does not use it.
  ASSERT_EQ(SymUpdate_Run(ctx, nullptr, &Request(kSymUpdateSymToSym, "RA", "IGNORED", "RES2")), 1);
  std::vector<SymbolRec> parts = Live();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_STREQ(Find(parts, "R1")->partName, "RA");
  EXPECT_STREQ(Find(parts, "R2")->partName, "RB");
  for (const SymbolRec& s : parts) {
    EXPECT_EQ(ShapeOf(s), "RES2");
    EXPECT_EQ(PinsOf(s), 3);
  }
  const SymbolRec& r2 = *Find(parts, "R2");
  EXPECT_EQ(r2.x, 5 * kMm);
  EXPECT_EQ(r2.y, kMm);
  EXPECT_EQ(r2.placement, (90000u << 8) | 1u);
  EXPECT_EQ(r2.side, 1538);
  EXPECT_EQ(Shapes(), std::vector<std::string>{"RES2"}) << "the old shape is deleted";

  Chi("RES3", 2);
  // The first run replaced the parts, so Request collects them afresh. The lower case name still
  // finds RA, and this time R2 is left out because its part name differs.
  ASSERT_EQ(SymUpdate_Run(ctx, nullptr, &Request(kSymUpdatePartToPart, "ra", "NEW", "RES3")), 1);
  parts = Live();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_STREQ(Find(parts, "R1")->partName, "NEW");
  EXPECT_EQ(ShapeOf(*Find(parts, "R1")), "RES3");
  EXPECT_STREQ(Find(parts, "R2")->partName, "RB") << "another part name is no target";
  EXPECT_EQ(Shapes(), (std::vector<std::string>{"RES2", "RES3"})) << "modes 2 and 3 keep the old shape";
  tolva::test::MsgBoxScript::Clear();
}

// Modes 1 and 2 take the shape from the file the user chose, whole even
// with a blank inside its name; mode 3 names the file by the part table
// row's shape up to its first blank, as the library does.
TEST_F(SymUpdate, TheChosenFileIsLoadedWholeAndATableRowsShapeUpToItsBlank) {
  struct Case {
    int32_t mode;
    const char *assign, *part, *shape, *cut;
    int pins;
  } cases[] = {{kSymUpdateSymToSym, "U1", "P1", "SOP 8", "SOP", 3},
               {kSymUpdatePartSym, "U2", "P2", "SSOP 16", "SSOP", 3},
               {kSymUpdatePartToPart, "U3", "P3", "QFP 4", "QFP", 2}};
  tolva::test::MsgBoxScript::AllowAll();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    // The pin count tells which file was read: 3 for the whole name, 2 for the name cut at its
    // blank, and 1 if the old shape were still in place. The assign name doubles as the name of
    // that old shape.
    Chi(k.cut, 2);
    Chi(k.shape, 3);
    Chi(k.assign, 1);
    Place(k.assign, k.assign, k.part, 0, 0);
    ASSERT_EQ(SymUpdate_Run(ctx, nullptr, &Request(k.mode, k.part, "NEW", k.shape)), 1);
    const std::vector<SymbolRec> parts = Live();
    // Parts from the earlier rounds are still in the design, so the new one is looked up by its
    // assign name.
    const SymbolRec* made = Find(parts, k.assign);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(ShapeOf(*made), k.shape);
    EXPECT_EQ(PinsOf(*made), k.pins);
  }
  tolva::test::MsgBoxScript::Clear();
}

TEST_F(SymUpdate, TheSameSymbolIsReadAgainTheNetsGoOverAndLinesFollowThePins) {
  Chi("IC", 2);
  Place("IC", "U1", "IC", kMm, 2 * kMm);
  SetNet("U1", "1", 5);
  // The element number is kept to show later that the part was replaced by a new one and not
  // edited in place.
  const int32_t oldElement = Live()[0].elementNo;
  // A figure line ending at pin 2, which the new shape puts 1 mm further on.
  QNFigRec rec{};
  PDL_MakeNewQNLine(kFigKindLine, &rec, 1, -1, -1, -1, 3 * kMm, 2 * kMm, 9 * kMm, 9 * kMm);
  DataPH* page = nullptr;
  QNFigRec* line = PDL_InsertNewData(1, &rec, &page);
  ASSERT_NE(line, nullptr);
  // Pin 2 stood at 1 mm + 2 mm = 3 mm, where the line starts. With the 3 mm given here it comes to
  // 1 mm + 3 mm = 4 mm, while y stays at 2 mm.
  Chi("IC", 4, 3 * kMm);
  tolva::test::MsgBoxScript::AllowAll();
  ASSERT_EQ(SymUpdate_Run(ctx, nullptr, &Request(kSymUpdateSameSymbol, "IC")), 1);
  tolva::test::MsgBoxScript::Clear();
  const std::vector<SymbolRec> parts = Live();
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(ShapeOf(parts[0]), "IC");
  EXPECT_EQ(PinsOf(parts[0]), 4);
  EXPECT_STREQ(parts[0].assignName, "U1");
  EXPECT_EQ(parts[0].x, kMm);
  EXPECT_NE(parts[0].elementNo, oldElement);
  // The net was set on the old part, so finding it here means the update passed it on to the same
  // pin number of the new one.
  EXPECT_EQ(NetOfPin("U1", "1"), 5);
  EXPECT_EQ(Shapes(), std::vector<std::string>{"IC"});
  // The line is read through the pointer taken before the update, so its end must be moved within
  // the existing record.
  EXPECT_EQ(line->u.ends.x1, 4 * kMm) << "the line meets the new pin";
  EXPECT_EQ(line->u.ends.y1, 2 * kMm);
}

TEST_F(SymUpdate, RefusalsLeaveTheDesignAsItWas) {
  Chi("IC", 2);
  Place("IC", "U1", "IC", 0, 0);
  SetNet("U1", "2", 5);
  const std::vector<SymbolRec> before = Live();
  // A replaced part would have a new element number, so an equal number shows that the old part
  // itself is still there. The net on pin 2 is the one the smaller shapes would lose.
  auto unchanged = [&] {
    const std::vector<SymbolRec> now = Live();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].elementNo, before[0].elementNo);
    EXPECT_EQ(NetOfPin("U1", "2"), 5);
  };

  // Mode 0 without the library file: the old shape keeps its name.
  std::remove((tolva::test::TempDir() + "IC.chi").c_str());
  tolva::test::MsgBoxScript::Clear();
  tolva::test::MsgBoxScript::Expect("ファイルが見つかりません");
  EXPECT_EQ(SymUpdate_Run(ctx, nullptr, &Request(kSymUpdateSameSymbol, "IC")), 0);
  unchanged();
  EXPECT_EQ(Shapes(), std::vector<std::string>{"IC"});

  // A new shape without pin 2, which has a net.
  Chi("IC", 1);
  tolva::test::MsgBoxScript::Expect("ネット情報がついているピンがなくなります。\n更新できません。");
  EXPECT_EQ(SymUpdate_Run(ctx, nullptr, &Request(kSymUpdateSameSymbol, "IC")), 0);
  unchanged();
  EXPECT_EQ(Shapes(), std::vector<std::string>{"IC"}) << "the shape loaded for it is deleted again";

  Chi("SMALL", 1);
  tolva::test::MsgBoxScript::Expect("ネット情報のついているピンがなくなるので更新できません");
  EXPECT_EQ(SymUpdate_Run(ctx, nullptr, &Request(kSymUpdateSymToSym, "IC", "IC", "SMALL")), 0);
  unchanged();
  EXPECT_EQ(ShapeOf(Live()[0]), "IC") << "the old shape has its name back";
  tolva::test::MsgBoxScript::Expect("ネット情報のついているピンがなくなるので更新できません");
  EXPECT_EQ(SymUpdate_Run(ctx, nullptr, &Request(kSymUpdatePartToPart, "IC", "X", "SMALL")), 0);
  unchanged();
  // One box for the missing file, one for the reread shape and two for SMALL make four since the
  // script was cleared. The count is taken before the unknown mode below is tried.
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().size(), 4u);

  // A mode outside 0 to 3 returns 0 and changes nothing.
  EXPECT_EQ(SymUpdate_Run(ctx, nullptr, &Request(7, "IC")), 0);
  unchanged();
  tolva::test::MsgBoxScript::Clear();
}

}  // namespace
