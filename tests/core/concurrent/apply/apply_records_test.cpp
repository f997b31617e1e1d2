// Received updates of figure lines, figure vias, texts, planes and the
// control codes, applied to a small design.
#include <cmath>
#include <utility>

#include "core/concurrent/member_sync.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "tests/core/concurrent/apply/apply_fixture.h"
#include "tests/support/plane_page_bytes.h"

namespace {

using apply_test::Update;
using apply_test::Values;

using Box = std::pair<std::string, std::string>;
// The boxes are compared exactly as text and title, so the trailing space in this text and in the
// next one counts.
const Box kNotFound{"該当データが見つかりませんでした ", "データサーチ異常"};
const Box kElnoZero{"Elno<=0 !Error! ", "エレメント番号異常"};

// Puts records straight into the design, with a chosen number and status, and leaves the changes
// under test to Apply. AddLine and AddVia return pointers into the stored pages, which the tests
// read again after an update to see its effect on that very record.
struct ApplyRecords : apply_test::ApplyFixture {
  QNFigRec* AddLine(int16_t level, int32_t elno, uint32_t status = 0) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, 5, 6, -1, 0, 0, 10, 10);
    DataPH* page = nullptr;
    QNFigRec* stored = PDL_InsertNewData_NoENo(level, &r, &page, elno);
    // Set after the insertion, so the record starts from exactly the status the test names,
    // whatever the insertion stored.
    stored->status = status;
    return stored;
  }
  QNFigRec* AddVia(int32_t elno, uint32_t status = 0) {
    QNFigRec r{};
    r.kind = kFigKindVia;
    DataPH* page = nullptr;
    QNFigRec* stored = PDV_InsertNewData_NoENo(&r, &page, elno);
    stored->status = status;
    return stored;
  }
  // Every figure line of the level, oldest page first.
  std::vector<QNFigRec*> LinesOf(int16_t level) {
    std::vector<QNFigRec*> out;
    // The walk goes backwards through the page list, which makes the last element the newest line;
    // the register test relies on this when it reads the back of the list.
    for (DataPH* p = dam_PrevPage(nullptr, kKindFigLines, 1, level); p; p = dam_PrevPage(p, kKindFigLines, 1, level)) {
      auto* r = reinterpret_cast<QNFigRec*>(reinterpret_cast<char*>(p) + kDataPHBytes);
      for (int32_t i = 0; i < p->cnt; ++i) out.push_back(r + i);
    }
    return out;
  }
};

TEST_F(ApplyRecords, FigureLineRegisterLandsOnItsLevelWithMarksCleared) {
  for (int32_t sub : {0, 1}) {
    QNFigRec in{};
    PDL_MakeNewQNLine(kFigKindLine, &in, 1, 5, 6, -1, 0, 0, 30, 40);
    // The status sent is 0x20001115. Only 0x4 of it survives, giving 0x4 for sub-mode 0. Sub-mode
    // 1 adds the hold 0x80000800, giving 0x80000804.
    in.status = 0x20001111u | 0x4u;
    in.elementNo = 100 + sub;
    Apply(Update(1, 0x24010, sub, 3, {}, &in, sizeof in));
    std::vector<QNFigRec*> lines = LinesOf(3);
    ASSERT_EQ(lines.size(), size_t(sub + 1));
    EXPECT_EQ(lines.back()->elementNo, 100 + sub);
    EXPECT_EQ(lines.back()->status, sub == 1 ? 0x80000804u : 0x4u) << "sub-mode " << sub;
  }
  EXPECT_TRUE(TakeBoxes().empty());
}

// Status before and after one operation on a figure line (0x24010) or a
// figure via (0x14000) whose element number is 7.
struct MarkCase {
  const char* what;
  uint32_t code;
  int operation;
  int16_t level;
  // The whole status is compared, so bits the operation must leave alone, such as 0x10, are
  // checked too.
  uint32_t before, after;
};

// 0x80000000 has two meanings: with 0x800 it is a hold, alone it is a deletion. That is why
// unlocking 0x80000010 changes nothing, and why deleting a held line drops 0x800 and keeps the
// high bit. A lock first clears 0x40000000 and sets it again only when the sender selected the
// figure.
TEST_F(ApplyRecords, FigureMarksByOperation) {
  const MarkCase cases[] = {
      {"lock, not selected", 0x24010, 4, 0, 0x40000010u, 0x80000810u},
      {"lock, selected by the sender", 0x24010, 4, 1, 0x10u, 0xC0000810u},
      {"unlock of a held line", 0x24010, 5, 0, 0xC0000810u, 0x10u},
      {"unlock of a line not held", 0x24010, 5, 0, 0x80000010u, 0x80000010u},
      {"delete of a held line", 0x24010, 2, 0, 0x80000810u, 0x80000010u},
      {"via lock", 0x14000, 4, 1, 0x0u, 0xC0000800u},
      {"unlock of a via not held", 0x14000, 5, 0, 0x40000000u, 0x40000000u},
      {"via delete", 0x14000, 2, 0, 0x0u, 0x80000000u},
  };
  // Numbers start at 7 and go up by one per case, so an update cannot hit a record left by an
  // earlier case.
  int32_t elno = 7;
  for (const MarkCase& c : cases) {
    QNFigRec* rec = c.code == 0x14000 ? AddVia(elno, c.before) : AddLine(2, elno, c.before);
    // For lock the level field is the sender's selected flag, 0 or 1, and not a layer: the lines
    // sit on level 2 and are found by number alone.
    Apply(Update(c.operation, c.code, 0, c.level, {elno}));
    EXPECT_EQ(rec->status, c.after) << c.what;
    ++elno;
  }
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(ApplyRecords, LockThenUnlockLeavesTheStatusButTheSelectedBit) {
  // The lock turns 0x40000120 into 0x80000920 and the unlock leaves 0x120. The selected bit is
  // lost in the lock and does not come back.
  QNFigRec* line = AddLine(2, 9, 0x40000120u);
  Apply(Update(4, 0x24010, 0, 0, {9}));
  Apply(Update(5, 0x24010, 0, 0, {9}));
  EXPECT_EQ(line->status, 0x120u);
}

TEST_F(ApplyRecords, UpdateTakesThePayloadAndKeepsTheLocalStatusWhenAsked) {
  QNFigRec* line = AddLine(2, 11, 0x10u);
  QNFigRec in = *line;
  in.u.ends.x2 = 777;
  in.status = 0x60000001u;
  Apply(Update(3, 0x24010, 0, 0, {11, 1}, &in, sizeof in));
  EXPECT_EQ(line->u.ends.x2, 777);
  EXPECT_EQ(line->status, 0x10u) << "value 2 of 1 keeps the local status";
  // Without the second value the sender's status replaces the local one: the local 0x10 goes, 0x1
  // arrives, 0x20000000 is dropped and 0x40000000 stands.
  Apply(Update(3, 0x24010, 0, 2, {11}, &in, sizeof in));
  EXPECT_EQ(line->status, 0x40000001u) << "level field 2 marks it in use";
}

TEST_F(ApplyRecords, MissingOrUnnumberedRecordsPostOneBoxAndChangeNothing) {
  QNFigRec* line = AddLine(2, 12, 0x10u);
  QNFigRec in = *line;
  // No record has number 99. The altered end point would show in the local line if the update fell
  // back on some other record.
  in.elementNo = 99;
  in.u.ends.x2 = 5;
  Apply(Update(3, 0x24010, 0, 0, {99}, &in, sizeof in));
  EXPECT_EQ(TakeBoxes(), std::vector<Box>{kNotFound});
  // A number of zero is reported with its own box, not as a failed search.
  Apply(Update(4, 0x24010, 0, 0, {0}));
  EXPECT_EQ(TakeBoxes(), std::vector<Box>{kElnoZero});
  EXPECT_EQ(line->status, 0x10u);
  EXPECT_NE(line->u.ends.x2, 5);
}

TEST_F(ApplyRecords, TextRegisteredHeldArrivesHeldAndIsDrawn) {
  TextRec in{};
  in.kind = 0x3300;
  in.elementNo = 21;
  in.status = 0x4u;
  const size_t before = port.Invalidations().size();
  Apply(Update(1, 0x34020, 1, 4, {}, &in, sizeof in));
  DataPH* page = dam_NextPage(nullptr, kKindTexts, 1, 4);
  ASSERT_NE(page, nullptr);
  auto* stored = reinterpret_cast<TextRec*>(reinterpret_cast<char*>(page) + kDataPHBytes);
  // Texts use another hold pattern than figures, 0x80010000 instead of 0x80000800. The 0x4 sent
  // with the text is dropped, whereas a figure line keeps it.
  EXPECT_EQ(stored->status, 0x80010000u);
  EXPECT_EQ(stored->elementNo, 21);
  EXPECT_GT(port.Invalidations().size(), before);
  // Unlock clears the hold; a second unlock finds nothing held.
  Apply(Update(5, 0x34020, 0, 0, {21}));
  EXPECT_EQ(stored->status, 0u);
  // Operation 2 is the delete. On a text that is not held it leaves 0x80000000 alone, without the
  // 0x10000 that would make it a hold.
  Apply(Update(2, 0x34020, 0, 0, {21}));
  EXPECT_EQ(stored->status, 0x80000000u);
}

// A plane page image of 'records' records: the outline head and its points
// around a circle, padded to the size members send.
std::vector<char> PlaneImage(int32_t records, int32_t elno, int16_t level) {
  tolva::test::PlanePageBytes b;
  PzbRec head{};
  // The head states how many points follow, one less than the record count, and must agree with
  // the loop below.
  head.head = MakePzbHead(kPzbOutlineHead, 1, records - 1, 0);
  head.head.elementNo = elno;
  b.Add(head);
  for (int32_t i = 0; i < records - 1; ++i) {
    PzbRec p{};
    p.pt.kind = i == 0 ? kPzbStartPoint : kPzbPoint;
    // Dividing by the number of points spaces them evenly and keeps the last from falling on the
    // first: 20 records give 19 points, 360/19 degrees apart.
    const double a = 2 * 3.14159265358979 * i / (records - 1);
    p.pt.x = int32_t(std::lround(1000000 * std::cos(a)));
    p.pt.y = int32_t(std::lround(1000000 * std::sin(a)));
    b.Add(p);
  }
  b.Head()->dataCode = kPageCodePlanePage;
  b.Head()->key[0].value = level;
  // Small images are padded up to this size, and larger ones keep their own, so nothing is ever
  // cut off here.
  b.bytes.resize(std::max<size_t>(b.bytes.size(), 57968));
  return b.bytes;
}

TEST_F(ApplyRecords, PlaneOfTheLargestSizeLandsInA64KPageOneMoreIsRefused) {
  std::vector<char> fits = PlaneImage(1445, 31, 2);
  Apply(Update(1, 0x44030, 0, 0, {}, fits.data(), int32_t(fits.size())));
  DataPH* page = dam_NextPage(nullptr, kKindPlanes, 0, 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->pageSize, 65536u);
  // The page has room for 1635 records, yet 1446 are refused below. The limit is therefore on the
  // received count and not on the space in the page.
  EXPECT_EQ(page->max, 1635);
  EXPECT_EQ(page->cnt, 1445);
  EXPECT_TRUE(TakeBoxes().empty());

  std::vector<char> big = PlaneImage(1446, 32, 2);
  Apply(Update(1, 0x44030, 0, 0, {}, big.data(), int32_t(big.size())));
  EXPECT_EQ(TakeBoxes(), (std::vector<Box>{{"並行設計での塗込最大構成数を超える為、追加できませんでした", "並行設計"}}));
  EXPECT_EQ(dam_NextPage(nullptr, kKindPlanes, 0, 0), page) << "no page was added";
}

TEST_F(ApplyRecords, PlaneMarksAndAGrowingUpdate) {
  std::vector<char> small = PlaneImage(20, 41, 2);
  Apply(Update(1, 0x44030, 1, 0, {}, small.data(), int32_t(small.size())));
  DataPH* page = dam_NextPage(nullptr, kKindPlanes, 0, 0);
  ASSERT_NE(page, nullptr);
  // Planes keep their marks in the low 16 bits: 0x8400 is the hold, and a lock with the selected
  // flag adds 0x4000 to give 0xC400.
  EXPECT_EQ(page->status & 0xFFFFu, 0x8400u) << "registered held";
  Apply(Update(5, 0x44030, 0, 0, {41}));
  EXPECT_EQ(page->status & 0xFFFFu, 0u);
  Apply(Update(4, 0x44030, 0, 1, {41}));
  EXPECT_EQ(page->status & 0xFFFFu, 0xC400u);
  std::vector<char> grown = PlaneImage(300, 41, 2);
  Apply(Update(3, 0x44030, 0, 0, {41}, grown.data(), int32_t(grown.size())));
  // The page is looked up again, since 300 records replace 20 and the old pointer may no longer be
  // the plane's page.
  DataPH* now = dam_NextPage(nullptr, kKindPlanes, 0, 0);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->cnt, 300);
  EXPECT_GT(now->max, 300);
  EXPECT_EQ(now->status & 0x6000u, 0u);
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(ApplyRecords, SaveNoticeSetsTheFlagOnlyFromAChild) {
  // The flag is global and outlives a single test, so it is put in a known state first.
  SetTZCAPLOnOff(0);
  // The last argument is the sender: 1 is the parent, 2 a child. Both cause a notice, but only the
  // child's changes the flag, to 1 or 0 following the field after the code.
  Apply(Update(3, 0xF00E0, 1, 0, {}, nullptr, 0, 1));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].message, kTzcMsgSaveNotice);
  EXPECT_EQ(notices[0].wparam, 2u);
  EXPECT_EQ(GetTZCAPLOnOff(), 0) << "the parent's save leaves the flag";
  notices.clear();
  Apply(Update(3, 0xF00E0, 1, 0, {}, nullptr, 0, 2));
  EXPECT_EQ(GetTZCAPLOnOff(), 1);
  Apply(Update(3, 0xF00E0, 0, 0, {}, nullptr, 0, 2));
  EXPECT_EQ(GetTZCAPLOnOff(), 0);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1].wparam, 0u);
}

// Malformed updates are dropped whole: nothing of them is applied.
TEST_F(ApplyRecords, MalformedUpdatesAreRefusedWhole) {
  QNFigRec in{};
  PDL_MakeNewQNLine(kFigKindLine, &in, 1, 5, 6, -1, 0, 0, 30, 40);
  in.elementNo = 51;
  std::vector<unsigned char> cut = Update(1, 0x24010, 0, 3, {}, &in, sizeof in);
  // One byte is removed after the update was built, so the length written inside it is larger than
  // what arrives.
  cut.resize(cut.size() - 1);
  Apply(cut);
  Apply(Update(1, 0x24010, 0, 3, {}, &in, sizeof in - 1));
  EXPECT_TRUE(LinesOf(3).empty()) << "length beyond the body, record shorter than 60 bytes";

  std::vector<char> plane = PlaneImage(20, 52, 2);
  // The image really has 20 records. Walking 5000 would read beyond the payload, so the count must
  // be checked against the size first.
  reinterpret_cast<DataPH*>(plane.data())->cnt = 5000;
  Apply(Update(1, 0x44030, 0, 0, {}, plane.data(), int32_t(plane.size())));
  EXPECT_EQ(dam_NextPage(nullptr, kKindPlanes, 0, 0), nullptr) << "outline count beyond the payload";

  // A stream whose block runs past the payload.
  apply_test::Stream s;
  DataPH head{};
  s.Add(&head, sizeof head, 1);
  std::vector<unsigned char> bytes(static_cast<const unsigned char*>(s.data()),
                                   static_cast<const unsigned char*>(s.data()) + s.size());
  bytes.resize(bytes.size() - 4);
  // No plane 52 exists, because the one above was refused. A search would post the not-found box,
  // so having no box shows that the blocks are checked before the search.
  Apply(Update(3, 0x44030, 1, 0, {52}, bytes.data(), int32_t(bytes.size())));
  EXPECT_TRUE(TakeBoxes().empty()) << "refused before any search";
}

}  // namespace
