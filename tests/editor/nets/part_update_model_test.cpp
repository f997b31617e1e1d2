// The part update dialog's rules without its window: choosing rows in the
// modes, the pickers' refusals, the checks of "実行", the ratsnest level
// chosen at opening and the emptied names after a run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "editor/nets/part_update_model.h"
#include "editor/parts/plb_table.h"

namespace {

// Drives the part update request without a window: two rows stand in a heap list, and each test
// picks a mode and a row, offers a new symbol or part, and reads the names back from the request.
// The pickers and the final check return a null pointer when they accept and a message when they
// refuse. The mode is set before the row is chosen, because it decides whether the row also fills
// in the new part name.
struct PartUpdateModel : ::testing::Test {
  SymUpdateReq req{};
  void SetUp() override {
    PartUpdate_Reset(&req);
    const size_t bytes = sizeof(SymUpdateList) + 2 * sizeof(SymUpdateEntry);
    req.collection = static_cast<SymUpdateList*>(MemAlloc(nullptr, bytes, "test"));
    req.collection->count = 2;
    std::strcpy(req.collection->entries[0].partName, "RESISTOR");
    std::strcpy(req.collection->entries[0].shapeName, "Res10");
    req.collection->entries[0].liveCount = 3;
    std::strcpy(req.collection->entries[1].partName, "CAP");
    std::strcpy(req.collection->entries[1].shapeName, "C1608");
  }
  void TearDown() override { PartUpdate_Reset(&req); }
};

TEST_F(PartUpdateModel, TheSameSymbolFileInAnotherCaseIsRefused) {
  PartUpdate_SetMode(&req, kSymUpdateSymToSym);
  PartUpdate_Choose(&req, 0);
  // The path is cut down to RES10 and compared with the chosen Res10 without regard to case; a
  // refusal leaves the new symbol empty.
  EXPECT_STREQ(PartUpdate_SymbolChosen(&req, "c:\\Tolva\\parts\\RES10.chi"), "更新前のシンボルと同じです。");
  EXPECT_STREQ(req.newSymbol, "");
  EXPECT_EQ(PartUpdate_SymbolChosen(&req, "c:\\my.dir\\Res20 .chi"), nullptr);
  EXPECT_STREQ(req.newSymbol, "Res20") << "cut at the last dot, blanks cut";
  EXPECT_EQ(PartUpdate_Check(&req), nullptr);
}

TEST_F(PartUpdateModel, ModeTwoFixesTheNewPartNameToTheChosenPart) {
  PartUpdate_SetMode(&req, kSymUpdatePartSym);
  EXPECT_FALSE(PartUpdate_NewPartEnabled(&req));
  EXPECT_TRUE(PartUpdate_NewSymbolEnabled(&req));
  PartUpdate_Choose(&req, 1);
  EXPECT_STREQ(req.newPartName, "CAP");
  // CAP is already filled in as the new part, so the check gets as far as the missing symbol.
  EXPECT_STREQ(PartUpdate_Check(&req), "更新後のシンボル名が指定されていません。");
  // Mode 3 then 2 again: the part name follows the chosen row once more.
  PartUpdate_SetMode(&req, kSymUpdatePartToPart);
  EXPECT_STREQ(req.newPartName, "");
  EXPECT_STREQ(PartUpdate_Check(&req), "更新後の部品名が指定されていません。");
  PlbRow row{};
  // Neither case nor trailing blanks make a different part: this still equals CAP.
  std::strcpy(row.partName, "cap  ");
  EXPECT_STREQ(PartUpdate_PartPicked(&req, row), "更新前の部品名と同じです。");
  PartUpdate_SetMode(&req, kSymUpdatePartSym);
  EXPECT_STREQ(req.newPartName, "CAP");
}

TEST_F(PartUpdateModel, AStaleLevelOpensAtTheFirstRatsnestLevel) {
  const std::vector<std::pair<int16_t, std::string>> levels = {{30, "RATS"}, {31, "RATS2"}};
  // 25 is not in the list, so the first entry, 30, is returned and also stored in the request; 31
  // is listed and stays, and an empty list gives -1.
  req.ratsLevel = 25;
  EXPECT_EQ(PartUpdate_PickRatsLevel(&req, levels), 30);
  EXPECT_EQ(req.ratsLevel, 30);
  req.ratsLevel = 31;
  EXPECT_EQ(PartUpdate_PickRatsLevel(&req, levels), 31);
  EXPECT_EQ(PartUpdate_PickRatsLevel(&req, {}), -1);
}

TEST_F(PartUpdateModel, AfterARunTheNamesAreEmptyAndRunAsksForAPart) {
  PartUpdate_SetMode(&req, kSymUpdateSymToSym);
  PartUpdate_Choose(&req, 0);
  ASSERT_EQ(PartUpdate_SymbolChosen(&req, "NEW.chi"), nullptr);
  EXPECT_EQ(PartUpdate_Question(&req, 3), "シンボル［Res10］を［NEW］に\n3個更新します。よろしいですか？");
  PartUpdate_Refill(nullptr, nullptr, &req);  // no design: no parts left
  for (const char* name : {req.partName, req.oldSymbol, req.newPartName, req.newSymbol}) EXPECT_STREQ(name, "");
  EXPECT_EQ(req.collection, nullptr);
  EXPECT_STREQ(PartUpdate_Check(&req), "更新前の部品が指定されていません。");
}

TEST_F(PartUpdateModel, ARowShowsNameSymbolAndCount) {
  // The padding between the columns is part of the expected text, so a changed column width fails
  // here.
  EXPECT_EQ(PartUpdate_Row(req.collection->entries[0]),
            "RESISTOR                Res10                       3");
}

}  // namespace
