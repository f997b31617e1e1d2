// Defined vias after a merge: one refusal message per defined via in
// number order, pins of one name sharing a net, rows below 1024 left alone,
// and the pins of a part a merge as one part places.
#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/db/parts/shape_index.h"
#include "core/nets/sym_pages_internal.h"
#include "core/tables/via_table.h"
#include "tests/core/exchange/merge_data_fixture.h"

namespace {

using merge_frame_test::DataDesign;
using tolva::test::MsgBoxScript;

// Checks what happens to generated via rows, those numbered from 1024 up, when the design merged
// into may lack their defined vias. Some tests mark vias and pins by hand, fill the list of the
// other design's rows and call the check directly; the last two save a design and run a whole
// merge as one part. The marks decide what the check looks at, and it answers 0 as soon as
// something had to be refused. Pin records are fetched again after each check.
struct DefinedVias : DataDesign {
  // Generated rows 1024 up of the other design, each of one defined via.
  void Rows(const std::vector<int32_t>& defVias) {
    // A reference, so that the allocated block is entered in the merge's own buffer table, where
    // the check finds it.
    void*& list = info.buffers[kMergeGenVias];
    list = MemAlloc(nullptr, sizeof(int32_t) + defVias.size() * sizeof(QNViaTblRec), nullptr);
    const int32_t n = int32_t(defVias.size());
    std::memcpy(list, &n, sizeof n);
    for (size_t i = 0; i < defVias.size(); ++i) {
      QNViaTblRec row{};
      // The numbers follow the order of the list: {12, 7, 3} gives row 1024 defined via 12, row
      // 1025 defined via 7 and row 1026 defined via 3.
      row.viaNo = kViaFirstGenerated + int32_t(i);
      row.defViaNo = defVias[i];
      // The rows begin right after the 4-byte count, where a row need not be aligned, so they are
      // copied as bytes.
      std::memcpy(static_cast<char*>(list) + sizeof(int32_t) + i * sizeof row, &row, sizeof row);
    }
  }
  void MarkedVia(int32_t net, int32_t viaNo, int32_t x, int32_t y, uint32_t mark = 0x8000) {
    SigVia v{};
    DDM_MakeFmtSigVia(ctx, viaNo, -1, 0, x, y, &v);
    v.status |= mark;
    ASSERT_NE(DDM_RegistorSigVia(ctx, &v, net, "N", "", nullptr), nullptr);
  }
  int Check(int32_t pickX = 0, int32_t pickY = 0) {
    // The two masks are the marks of merged data: 0x2 on pins and 0x8000 on vias.
    return DDM_TPWMarge_DefViaCheck(ctx, nullptr, &info, 0x2, 0x8000, pickX, pickY);
  }
  char* PinRecords(const char* assign) {
    SymPlace* part = Part(assign);
    return part ? static_cast<char*>(DDM_SymGetPageByCode(ctx, part, kPageCodeSymPinRec)) : nullptr;
  }
};

TEST_F(DefinedVias, FailingViasAreToldOncePerDefinedViaInNumberOrder) {
  Rows({12, 7, 3});
  Net(1, "N");
  MarkedVia(1, 1024, 300000, 0);       // A12
  MarkedVia(1, 1024, 100000, 200000);  // A12 again
  MarkedVia(1, 1025, 0, 0);            // A7
  MarkedVia(1, 1026, 0, 0);            // A3
  MarkedVia(1, 1024, 0, 0, 0);         // not merged: not looked at
  MsgBoxScript::AllowAll();
  EXPECT_EQ(Check(100000, 0), 0);
  const auto& shown = MsgBoxScript::Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NE(shown[0].text.find("A3 "), std::string::npos) << shown[0].text;
  EXPECT_NE(shown[1].text.find("A7 "), std::string::npos) << shown[1].text;
  // The position is told relative to the pick point and belongs to the first failing via of that
  // number: 300000 - 100000 = 200000 units, shown as 2.000. The second via of A12 brings no
  // message of its own.
  EXPECT_NE(shown[2].text.find("A12 ( 2.000, 0.000 )"), std::string::npos) << shown[2].text;
  EXPECT_EQ(shown[2].caption, "ＴＰＷ合成");
  std::vector<std::pair<int32_t, uint32_t>> vias;
  for (const SigVia& v : ViasOf(1)) vias.emplace_back(v.viaNo, v.status & 0x8000u);
  // The four marked vias now use row 1 without the mark, while the unmarked one keeps 1024.
  const std::vector<std::pair<int32_t, uint32_t>> expected = {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1024, 0}};
  EXPECT_EQ(vias, expected) << "failing vias take row 1 and lose the mark";
}

TEST_F(DefinedVias, MarkedPinsOfOneNameShareANetAndLowRowsStay) {
  Place(Shape("S", {{1, "1", 0, 0}, {2, "1", 1000, 0}, {3, "3", 2000, 0}}), "U1");
  char* recs = PinRecords("U1");
  ASSERT_NE(recs, nullptr);
  // The lambda holds the pointer by reference, so once it is fetched again after the check the
  // same calls read the current records. Pin records are 60 bytes apart.
  auto rec = [&](int i) { return reinterpret_cast<QNFigRec*>(recs + 60 * i); };
  for (int i = 0; i < 3; ++i) rec(i)->status |= 0x2;
  rec(0)->lgNet = 5;
  // Pins 1 and 2 are both named "1", so the one without a net has to take net 5 from the other.
  rec(1)->lgNet = -1;
  rec(2)->tableNo = 900;
  EXPECT_EQ(Check(), 1);
  recs = PinRecords("U1");
  EXPECT_EQ(rec(0)->lgNet, 5);
  EXPECT_EQ(rec(1)->lgNet, 5);
  EXPECT_EQ(rec(2)->tableNo, 900);
  EXPECT_EQ(rec(0)->status & 0x2u, 0x2u) << "the pin mark stays";
}

TEST_F(DefinedVias, AMergedPinOfAGeneratedRowWithoutItsDefinedViaIsRefused) {
  Rows({9});
  Place(Shape("S", {{1, "1", 0, 0}}), "U1");
  char* recs = PinRecords("U1");
  ASSERT_NE(recs, nullptr);
  auto* pin = reinterpret_cast<QNFigRec*>(recs);
  pin->status |= 0x2;
  pin->tableNo = 1024;
  MsgBoxScript::Expect("定義ＶＩＡ番号 A9 ");
  EXPECT_EQ(Check(), 0);
  EXPECT_EQ(reinterpret_cast<QNFigRec*>(PinRecords("U1"))->tableNo, 1);
}

TEST_F(DefinedVias, AsOnePartIntoADesignWithoutDefinedViasKeepsTheLowBitsOfTheShapeVias) {
  QNViaTblRec row{};
  row.defViaNo = 3;
  const int32_t generated = TVT_AddViaTblRec(ctx, &row);
  ASSERT_GE(generated, kViaFirstGenerated);
  Place(Shape("S", {{1, "1", 0, 0}, {2, "2", 1000, 0}}), "U1", 5000, 0);
  char* recs = PinRecords("U1");
  ASSERT_NE(recs, nullptr);
  reinterpret_cast<QNFigRec*>(recs)->tableNo = generated;
  // The design is saved with its generated row and then replaced, so the merge has to bring the
  // row over from the file.
  Save("other.tpw");
  FreshWithLevels();
  std::strcpy(info.text, "NEW");
  std::strcpy(info.partName, "PART");
  ASSERT_EQ(Merge("other.tpw", kMergeAsPart, 0, 0), 1);
  const char* pins = PinRecords("1");
  ASSERT_NE(pins, nullptr);
  std::vector<int32_t> numbers;
  for (int i = 0; i < 2; ++i) numbers.push_back(reinterpret_cast<const QNFigRec*>(pins + 60 * i)->tableNo);
  EXPECT_EQ(numbers, (std::vector<int32_t>{generated, 1}));
  // The new shape's via carries the defined via of its row above the row.
  const FmtSymShape* made = DDM_GetSymShape_name(ctx, "NEW");
  ASSERT_NE(made, nullptr);
  std::vector<int32_t> shapeVias;
  for (DataPH* p : PagesOf(kPageCodeShapeVia))
    if (p->key[3].value == made->shapeKey)
      for (int32_t i = 0; i < p->cnt; ++i) shapeVias.push_back(PdpRecords<QNFigRec>(p)[i].tableNo);
  ASSERT_FALSE(shapeVias.empty());
  // One number carries both parts: the row in the low 16 bits and the defined via above them. Row
  // 1024 with defined via 3 would be 3 * 65536 + 1024 = 197632.
  EXPECT_EQ(shapeVias.front() & 0xFFFF, generated);
  EXPECT_EQ(shapeVias.front() >> 16, 3);
}

// A via of the new shape whose generated row was not kept has no number to
// take: the merge fails rather than leaving the via out.
TEST_F(DefinedVias, AsOnePartAViaOfARowNotKeptFailsTheMerge) {
  Place(Shape("S", {{1, "1", 0, 0}}), "U1");
  // No row 1500 is ever added, so the number points at nothing the merge could carry over.
  reinterpret_cast<QNFigRec*>(PinRecords("U1"))->tableNo = 1500;
  Save("other.tpw");
  FreshWithLevels();
  std::strcpy(info.text, "NEW");
  std::strcpy(info.partName, "PART");
  EXPECT_EQ(Merge("other.tpw", kMergeAsPart, 0, 0), 0);
}

}  // namespace
