// The connection tolerances: the values typed and stored, "オール", Cancel's
// question, and the export on a context of its own, whose OK reaches the
// design's check parameters.
// The core's headers first: their records have fields named as Qt's keywords.
#include "tests/dialogs/options/drc_options_fixture.h"

#include "dialogs/options/limit_model.h"

#include <stdexcept>

#include "dialogs/tables/zev_message.h"

namespace {

using tolva::test::MsgBoxScript;
using zev::LimitModel;

// Tests the connection tolerances in the model and through DLG_Limit. The model changes values of
// its own through Enter, Store and ApplyAll, and Ok is what writes them to the design's record.
// SetUp gives each tolerance a different value, 1000 times its place counted from 1, so a write to
// the wrong one is noticed. Stored values are whole hundred-thousandths of a millimetre: 1000 is
// shown as "0.0100".
class LimitModelTest : public tolva::test::DrcDesignTest {
 protected:
  void SetUp() override {
    DrcDesignTest::SetUp();
    for (int i = 0; i < kDrcTolerances; ++i) Page()->tolerance[i] = 1000 * (i + 1);
  }
  void TearDown() override {
    DLG_LimitSetTestHook(nullptr);
    DrcDesignTest::TearDown();
  }
};

TEST_F(LimitModelTest, TypedMillimetresAreStoredAndShown) {
  LimitModel m(ctx_);
  ASSERT_TRUE(m.Ready());
  EXPECT_EQ(m.CellText(0), "0.0100");
  struct Case {
    const char* typed;
    int32_t stored;
    const char* shown;
  };
  // 12.3456 times 100000 gives 1234560. -1 is the exception: it is stored and shown unscaled, not
  // as -100000.
  for (const Case& c : {Case{"-1", -1, "-1"}, Case{"0.05", 5000, "0.0500"}, Case{"12.3456", 1234560, "12.3456"}}) {
    SCOPED_TRACE(c.typed);
    // Enter asks for its value through the keyboard box, so the answer has to be scripted before
    // the call.
    quillet::ScriptAnswer({{c.typed}});
    EXPECT_TRUE(m.Enter(nullptr, 3));
    EXPECT_EQ(m.Value(3), c.stored);
    EXPECT_EQ(m.CellText(3), c.shown);
  }
  // The record is untouched until OK.
  EXPECT_EQ(DDM_OpenDRCParam(ctx_)->tolerance[3], 4000);
  m.Ok();
  EXPECT_EQ(DDM_OpenDRCParam(ctx_)->tolerance[3], 1234560);
}

TEST_F(LimitModelTest, AllSetsEveryValueAndEmptiesItsField) {
  LimitModel m(ctx_);
  // With the "オール" field still empty, applying it changes nothing and does not count as a change.
  m.ApplyAll();
  EXPECT_FALSE(m.Modified());
  EXPECT_EQ(m.Value(0), 1000);
  quillet::ScriptAnswer({{"0.1"}});
  // Index -1 means the "オール" field instead of one tolerance.
  EXPECT_TRUE(m.Enter(nullptr, -1));
  EXPECT_EQ(m.AllText(), "0.1000");
  EXPECT_FALSE(m.Modified());  // the field alone changes nothing
  m.ApplyAll();
  for (int i = 0; i < kDrcTolerances; ++i) EXPECT_EQ(m.Value(i), 10000) << i;
  EXPECT_EQ(m.AllText(), "");
  EXPECT_TRUE(m.Modified());
}

TEST_F(LimitModelTest, CancelAsksOnlyAfterAChange) {
  LimitModel m(ctx_);
  EXPECT_TRUE(m.Cancel());
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  m.Store(0, 0.2);
  // "No" makes Cancel return false and keeps the change, so the next Cancel asks again.
  MsgBoxScript::Expect(zev::ZevMessageText(zev::kMsgDiscardChanges), plat::IDNO);
  EXPECT_FALSE(m.Cancel());
  MsgBoxScript::Expect(zev::ZevMessageText(zev::kMsgDiscardChanges), plat::IDYES);
  EXPECT_TRUE(m.Cancel());
}

TEST_F(LimitModelTest, TheExportWritesTheDesignOnOkOnly) {
  DLG_LimitSetTestHook([](DRCParam* copy) {
    // The hook edits a copy; its answer 1 makes the export write that copy into the design.
    copy->tolerance[9] = 77;
    return 1;
  });
  EXPECT_EQ(DLG_Limit(store_), 1);
  EXPECT_EQ(Page()->tolerance[9], 77);
  EXPECT_TRUE(TZMC_TestTakeDialogNotices().empty());  // no announcement

  DLG_LimitSetTestHook([](DRCParam* copy) {
    // With the answer 2 the copy is dropped: 88 never arrives and the 77 of the first run stays.
    copy->tolerance[9] = 88;
    return 2;
  });
  EXPECT_EQ(DLG_Limit(store_), 0);
  EXPECT_EQ(Page()->tolerance[9], 77);
}

TEST_F(LimitModelTest, TheExportRefusesANullStoreAndTurnsAnExceptionIntoZero) {
  MsgBoxScript::Expect(zev::ZevMessageText(zev::kMsgInternalError, "DDM_Open"));
  EXPECT_EQ(DLG_Limit(nullptr), 0);
  DLG_LimitSetTestHook([](DRCParam*) -> int { throw std::runtime_error("inside"); });
  EXPECT_EQ(DLG_Limit(store_), 0);
  EXPECT_EQ(Page()->tolerance[0], 1000);
}

}  // namespace
