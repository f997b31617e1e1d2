// The design-file writer's page order the merge relies on: within a pass the
// merge takes a net group's pages for the net group read last and a part's
// own pages for the part read last, so each must follow its owner.
#include <gtest/gtest.h>

#include <map>

#include "tests/core/exchange/merge_frame_fixture.h"

namespace {

using tolva::test::At;

struct WriterPageOrder : merge_frame_test::FrameDesign {};

TEST_F(WriterPageOrder, NetAndPartPagesFollowTheirOwners) {
  DataPH* s = TwoPadShape("SHP");
  Place(s, "R1", 10000, 0);
  Place(dAM_GetPage(dam(), s->pageNo), "R2", 30000, 0);
  Net(5, "N5");
  tolva::test::AddOneRatsOfFour(ctx, 5);
  tolva::test::AddOneRatsOfFour(ctx, 6);
  Save("order.tpw");
  const std::string file = tolva::test::ReadFileBytes(Native("order.tpw"));

  // Every record in file order: its position, and what it lists as its own.
  std::map<DAMPageNo, int> position;
  std::vector<std::pair<int, std::vector<DAMPageNo>>> owners;
  int index = 0;
  for (int i = 0; i < kTpwDirEntries; ++i) {
    const size_t e = kTpwHeaderBytes + 16 * size_t(i);
    size_t at = At<uint32_t>(file, e + 8);
    for (int32_t k = 0; k < At<int32_t>(file, e + 4); ++k, ++index) {
      const DAMPageNo no = At<DAMPageNo>(file, at);
      const uint32_t code = At<uint32_t>(file, at + 20) & ~0xFu;
      const size_t data = at + kDataPHBytes;
      position[no] = index;
      std::vector<DAMPageNo> own;
      if (code == 0x3030) {
        for (int32_t j = 0; j < At<int32_t>(file, data + 110); ++j) own.push_back(At<DAMPageNo>(file, data + 120 + 4 * j));
      } else if (code == kPageCodeSymPlace) {
        own.push_back(At<DAMPageNo>(file, data + 180));
        for (int32_t j = 0; j < At<int32_t>(file, data + 188); ++j) own.push_back(At<DAMPageNo>(file, data + 196 + 4 * j));
      }
      if (!own.empty()) owners.emplace_back(index, own);
      at += At<uint32_t>(file, at + 4);
    }
  }
  int checked = 0;
  for (const auto& [owner, own] : owners) {
    for (DAMPageNo no : own) {
      const auto it = position.find(no);
      ASSERT_NE(it, position.end());
      const uint32_t code = DAM_GetDamCode(no);
      if (code == kDamShapeLib) continue;  // the shape's pages a part lists live in the shape library
      EXPECT_GT(it->second, owner) << std::hex << no;
      ++checked;
    }
  }
  EXPECT_GE(checked, 2 * 3 + 2);  // symbol data, pins and pin figures of both parts; the rats of both nets
}

}  // namespace
