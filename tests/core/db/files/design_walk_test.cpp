// The walk of placed parts, nets and level pages: what the writer stores of
// them and what initialisation resets on them.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/db/files/design_file.h"
#include "core/db/store/root_pages.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

using namespace tolva::test;

struct DesignWalk : DesignStore {
  DAMPageNo part = 0, symbol = 0, pins = 0, partLines = 0, net = 0, rats = 0;

  void* Page(uint32_t dam, uint32_t code, uint32_t bytes) { return DAM_CreatePage(this->dam(), dam, code, bytes); }

  // A placed part naming its symbol record and a page list of pin figures, a
  // part-line page and a number without a page; a net group with a rats page.
  void Build(uint32_t partFlags) {
    void* sym = Page(6, 0x64090, 178);
    RecPut<uint32_t>(sym, 0, 0xF0000800u);
    symbol = No(sym);
    void* pin = Page(7, 0x740A0, 60);
    DAM_GetPageHeader(pin)->cnt = 1;
    RecPut<uint32_t>(pin, 0, 0x70010000u);
    pins = No(pin);
    partLines = No(Page(5, 0x54060, 60));
    void* p = Page(6, 0x3000, 196 + 4 * 4);
    RecPut<uint32_t>(p, 0, partFlags);
    RecPut<DAMPageNo>(p, 180, symbol);
    RecPut<int32_t>(p, 184, 4);
    RecPut<int32_t>(p, 188, 3);
    RecPut<DAMPageNo>(p, 196, pins);
    RecPut<DAMPageNo>(p, 200, partLines);
    RecPut<DAMPageNo>(p, 204, MakeDAMPageNo(7, 999));
    part = No(p);
    DDM_PCBInf_AddSymPage(ctx, p);

    void* r = Page(8, 0xA5020, 16 + 46 + 4);
    DAM_GetPageHeader(r)->cnt = 1;
    RecPut<uint16_t>(r, 16, 46);
    RecPut<uint16_t>(r, 18, 9);
    RecPut<int32_t>(r, 16 + 38, 5);
    RecPut<uint16_t>(r, 16 + 46, 4);
    RecPut<uint16_t>(r, 16 + 48, 0xFFFF);
    rats = No(r);
    void* g = Page(8, 0x3030, 120 + 16);
    RecPut<uint32_t>(g, 0, 0x4000u);
    RecPut<int32_t>(g, 106, 4);
    RecPut<int32_t>(g, 110, 1);
    RecPut<DAMPageNo>(g, 120, rats);
    net = No(g);
    DDM_PCBInf_AddNetPage(ctx, g);
  }
  void* Get(DAMPageNo no) { return DAM_GetPage(dam(), no); }
};

TEST_F(DesignWalk, InitialisationResetsPartsNetsAndTheirPages) {
  Build(0);
  DDM_Initialize(ctx, nullptr);
  EXPECT_EQ(RecGet<uint32_t>(Get(symbol), 0), 0u);
  EXPECT_EQ(RecGet<uint32_t>(Get(pins), 0), 0u);
  EXPECT_EQ(RecGet<uint32_t>(Get(net), 0), 0u);
  EXPECT_EQ(RecGet<uint16_t>(Get(rats), 18), 3);
}

TEST_F(DesignWalk, APartThatCountsAsDeletedIsMarkedDeletedInBothForms) {
  Build(1);  // the part page's deleted flag
  DDM_Initialize(ctx, nullptr);
  // Its transient marks are not reset; its records gain the deleted mark and
  // its pages stay until the design is packed.
  EXPECT_EQ(RecGet<uint32_t>(Get(symbol), 0), 0xF0000800u);
  EXPECT_EQ(RecGet<uint32_t>(Get(pins), 0), 0xF0010000u);
  EXPECT_NE(Get(partLines), nullptr);
}

TEST_F(DesignWalk, WriterStoresPartsWithoutTheirShapeElementsAndCompactsLevelLists) {
  Build(0);
  void* a = DAM_CreatePage(dam(), kDamFigLines, kPageCodeFigLines, 60);
  void* b = DAM_CreatePage(dam(), kDamFigLines, kPageCodeFigLines, 60);
  DAMPageNo bNo = No(b);
  DDM_AddPageToLevelPage(ctx, a, 7);
  DDM_AddPageToLevelPage(ctx, b, 7);
  DDM_RemovePageFromLevelPage(ctx, a);
  DdmPathRecord p = PathOf("walk.tpw");
  ASSERT_EQ(DDM_SaveTPW(nullptr, ctx, &p, 0, "save", nullptr), 1);
  std::string f = ReadFileBytes(Native("walk.tpw"));
  std::vector<DAMPageNo> board;
  auto e10 = At<TPWDirEntry>(f, kTpwHeaderBytes + 16 * 10);
  for (uint32_t at = e10.offset, i = 0; i < static_cast<uint32_t>(e10.count); ++i, at += At<uint32_t>(f, at + 4)) {
    board.push_back(At<DAMPageNo>(f, at));
    if ((At<uint32_t>(f, at + 20) & ~0xFu) == 0x3040) {
      EXPECT_EQ(At<int32_t>(f, at + kDataPHBytes + 66), 1) << "the stored level list is compact";
      EXPECT_EQ(At<DAMPageNo>(f, at + kDataPHBytes + 70), bNo);
    }
  }
  auto has = [&](DAMPageNo no) { return std::find(board.begin(), board.end(), no) != board.end(); };
  ASSERT_GE(board.size(), 4u);
  EXPECT_EQ(board[1], part);
  EXPECT_EQ(board[2], symbol);
  EXPECT_EQ(board[3], pins);
  EXPECT_FALSE(has(partLines));
  EXPECT_TRUE(has(net));
  EXPECT_TRUE(has(rats));
  EXPECT_EQ(int32_t{DDM_Open_PCBInfData(ctx)->lists[2].count}, 1);
  LevelPage* level = static_cast<LevelPage*>(DAM_GetPage(dam(), DDM_PCBInf_GetEntry(DDM_Open_PCBInfData(ctx), 2, 0)));
  EXPECT_EQ(int32_t{level->count}, 1) << "the live level list is compacted too";
}

}  // namespace
