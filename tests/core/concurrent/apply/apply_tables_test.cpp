// Received updates of the pin flashes (0x840C0) and of defined vias and via
// numbers (0x2060), applied to a small design.
#include <optional>

#include "core/db/figures/record_pages.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/via_table.h"
#include "tests/core/concurrent/apply/apply_fixture.h"
#include "tests/core/nets/net_fixture.h"

namespace {

using apply_test::Update;
using apply_test::Values;
using Box = std::pair<std::string, std::string>;
// Sends hand-written updates to single records built in the fixture's design, then compares the
// record's status or via number and the exact message boxes raised. The helpers return pointers
// into the live pages, so a test sees an update's effect directly. The flash cases reset their
// record each time, whereas the via number cases share one pin and depend on their order. The last
// test checks a via table row through the table's own search.
const Box kNotFound{"該当データが見つかりませんでした ", "データサーチ異常"};
// Box texts are compared whole, so the space at the end belongs to the expected text.
const Box kElnoZero{"Elno<=0 !Error! ", "エレメント番号異常"};

struct ApplyTables : apply_test::ApplyFixture {
  // A pin-flash page on level 1 with one record of element number 9.
  QNFigRec* AddFlash() {
    // Room for two 60-byte records, of which cnt declares one in use.
    auto* recs = static_cast<QNFigRec*>(DAM_CreatePage(ctx->dam, kDamEditLists, kPageCodeFlashOnPin, 60 * 2));
    DAM_GetPageHeader(recs)->max = 2;
    DAM_GetPageHeader(recs)->cnt = 1;
    recs[0].elementNo = 9;
    EXPECT_GT(DDM_AddPageToLevelPage(ctx, recs, 1), 0);
    return recs;
  }
  // The pin figure record of a one-pin part, element number 61, via number 1.
  QNFigRec* AddPin() {
    SymPlace* part = tolva::test::AddTestPart(ctx, "U1", {"1"}, {{1, "1", 1, 500, 500}});
    QNFigRec* pin = nullptr;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) { pin = static_cast<QNFigRec*>(page); });
    // The pointer stays null if the part has no pin figure page; the caller checks for that.
    if (pin) pin->elementNo = 61;
    return pin;
  }
};

// Lock turns 0x10 into 0x80010010 and unlock takes the same bits off again. Delete clears
// 0x80000800 from 0x80000810; bit 0x10 survives each case.
TEST_F(ApplyTables, PinFlashMarksByOperation) {
  QNFigRec* flash = AddFlash();
  struct Case {
    const char* what;
    int operation;
    int32_t elno;
    uint32_t before, after;
    std::optional<Box> box;
  } cases[] = {
      {"delete clears the hold", 2, 9, 0x80000810u, 0x10u, {}},
      {"lock", 4, 9, 0x10u, 0x80010010u, {}},
      {"unlock", 5, 9, 0x80010010u, 0x10u, {}},
      {"update changes nothing", 3, 9, 0x10u, 0x10u, {}},
      {"register only redraws", 1, 9, 0x10u, 0x10u, {}},
      {"not found", 4, 4444, 0x10u, 0x10u, kNotFound},
      {"element number 0", 4, 0, 0x10u, 0x10u, kElnoZero},
  };
  // All zero, so an update that copied the payload over the record would wipe the status 0x10 and
  // fail its case.
  QNFigRec payload{};
  for (const Case& c : cases) {
    flash->status = c.before;
    Apply(Update(c.operation, 0x840C0, 0, 0, {c.elno}, &payload, sizeof payload));
    EXPECT_EQ(flash->status, c.after) << c.what;
    std::vector<Box> want;
    if (c.box) want.push_back(*c.box);
    EXPECT_EQ(TakeBoxes(), want) << c.what;
  }
}

// The first case gives the pin via number 5, from the third value. The later cases must leave that
// 5 alone, and several offer 7 so that a wrong write shows. Payloads one byte short of a pin
// record, or 4 bytes instead of a point's 8, are refused without a box.
TEST_F(ApplyTables, ViaNumberCallsBySubMode) {
  ASSERT_EQ(TVT_ModuleInit(ctx, 0), 1);
  QNFigRec* pin = AddPin();
  ASSERT_NE(pin, nullptr);
  // Copied before any update runs, so the payload keeps the pin's first contents while the pin
  // itself changes.
  QNFigRec pinIn = *pin;
  QNFigRec unnumbered = *pin;
  unnumbered.elementNo = 0;
  QNFigRec unknown = *pin;
  unknown.elementNo = 4444;
  SigVia unknownVia{};
  unknownVia.elementNo = 4444;
  const int32_t point[2] = {500, 500};
  struct Case {
    const char* what;
    int operation;
    int32_t subMode;
    Values v;
    const void* payload;
    int32_t bytes;
    int32_t pinViaAfter;
    std::optional<Box> box;
  } cases[] = {
      {"pin without defined via takes the fallback", 1, 0, {0, 0, 5}, &pinIn, 60, 5, {}},
      {"pin of element number 0", 1, 0, {0, 0, 7}, &unnumbered, 60, 5, kElnoZero},
      {"pin not found", 1, 0, {0, 0, 7}, &unknown, 60, 5, kNotFound},
      {"signal via not found", 1, 1, {}, &unknownVia, int32_t(sizeof unknownVia), 5, kNotFound},
      {"figure via not found", 1, 7, {}, &unknown, 60, 5, kNotFound},
      {"a point too short is refused", 1, 2, {}, point, 4, 5, {}},
      {"a pin record too short is refused", 1, 0, {0, 0, 7}, &pinIn, 59, 5, {}},
      {"no pin at the point", 3, 0, {9}, point, 8, 5, Box{"PIN更新に失敗しました", "並行設計"}},
      {"other operations do nothing", 4, 0, {0, 0, 7}, &pinIn, 60, 5, {}},
  };
  for (const Case& c : cases) {
    Apply(Update(c.operation, 0x2060, c.subMode, 1, c.v, c.payload, c.bytes));
    EXPECT_EQ(pin->tableNo, c.pinViaAfter) << c.what;
    // With no box given the expected list is empty, so an unexpected box fails the case too.
    std::vector<Box> want;
    if (c.box) want.push_back(*c.box);
    EXPECT_EQ(TakeBoxes(), want) << c.what;
  }
}

TEST_F(ApplyTables, ViaTableRowAddedBySubMode4) {
  ASSERT_EQ(TVT_ModuleInit(ctx, 0), 1);
  uint32_t apt[kViaLayerRows] = {};
  apt[1] = TVT_MakeAptNo(0, 1, 7);
  QNViaTblRec row;
  TVT_MakeViaTblData(&row, ctx, 3, 2, apt);
  // Filling in the row has not added it to the table; this makes sure that a match found
  // afterwards comes from the update.
  ASSERT_EQ(TVT_SameViaTblDataUseCheck(ctx, 3, 2, apt), 0);
  Apply(Update(1, 0x2060, 4, 0, {}, &row, sizeof row));
  EXPECT_GE(TVT_SameViaTblDataUseCheck(ctx, 3, 2, apt), 1024) << "a generated row in use";
  EXPECT_TRUE(TakeBoxes().empty());
}

}  // namespace
