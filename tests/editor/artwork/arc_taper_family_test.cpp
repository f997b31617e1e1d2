// What the arc-taper commands share: the via filter with either numbering,
// the warning about the error-output level and the result box.
#include "editor/artwork/arc_taper_family.h"

#include <gtest/gtest.h>

#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "platform/sjis.h"
#include "tests/editor/figure/arc_taper_fixture.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::PortCall;

struct ArcTaperFamily : tolva::test::ArcTaperFixture {
  void TearDown() override {
    MsgBoxScript::Clear();
    ArcTaperFixture::TearDown();
  }
  void SetNumbering(int32_t v) {
    PdlClass* c = static_cast<PdlClass*>(DAM_GetPageData(cls));
    c->taperValue20 = v;
  }
};

// Numbering 0 compares the via number itself; numbering 1 the defined-via
// number of the via's row, and a row without one (0) never passes a filter.
TEST_F(ArcTaperFamily, TheViaFilterComparesViaOrDefinedViaNumbers) {
  TVT_Set_DefViaNo(Via(5), 0);
  TVT_Set_DefViaNo(Via(6), 5);
  const struct {
    int32_t numbering, filter, via;
    bool passes;
  } cases[] = {
      {0, 0, 5, true},  {0, 5, 5, true},  {0, 5, 6, false}, {1, 0, 5, true},
      {1, 5, 5, false},  // the row's defined-via number is 0
      {1, 5, 6, true},  {1, 6, 6, false}, {1, 5, 9999, false},  // no such row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.numbering << " " << c.filter << " " << c.via);
    SetNumbering(c.numbering);
    PdlSetArcTaperViaNo(cls, c.filter);
    const ArcTaperSettings s = ArcTaperSettingsRead();
    EXPECT_EQ(s.numbering, c.numbering);
    EXPECT_EQ(ArcTaperViaPasses(ctx, s, c.via), c.passes);
  }
}

// The warning needs the switch on and a live line on the error level; it
// names the level, beeps and goes on.
TEST_F(ArcTaperFamily, TheErrorLevelWarningNamesALevelThatHoldsLines) {
  tolva::test::UiStandIn ui;
  MsgBoxScript::AllowAll();
  PdlSetArcTaperErrLevel(cls, 4);
  EXPECT_FALSE(ArcTaperErrorLevelWarning(ctx, nullptr)) << "error output off";
  PdlSetArcTaperErrOut(cls, 1);
  EXPECT_FALSE(ArcTaperErrorLevelWarning(ctx, nullptr)) << "nothing on level 4";
  QNFigRec* gone = Store(4, Line({0, 0}, {300000, 0}));
  gone->status |= kFigDeleted;
  EXPECT_FALSE(ArcTaperErrorLevelWarning(ctx, nullptr)) << "only a deleted line";
  EXPECT_TRUE(ui.Calls(PortCall::kBeep).empty());
  EXPECT_TRUE(MsgBoxScript::Shown().empty());

  Store(4, Line({0, 0}, {300000, 0}));
  EXPECT_TRUE(ArcTaperErrorLevelWarning(ctx, nullptr));
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  const plat::MessageBoxCall& box = MsgBoxScript::Shown()[0];
  const std::string name = plat::FromSjis(TLV_Get_LevelName(TLV_Get_TlvClass(), 4));
  EXPECT_EQ(box.text, "エラー出力レベル［" + name + "］にラインデータが存在します");
  EXPECT_EQ(box.caption, "警　告");
  ASSERT_EQ(ui.Calls(PortCall::kBeep).size(), 1u);
  EXPECT_EQ(ui.Calls(PortCall::kBeep)[0].a, int(plat::MB_ICONERROR));
}

TEST_F(ArcTaperFamily, TheResultBoxBeepsOnlyForErrors) {
  tolva::test::UiStandIn ui;
  MsgBoxScript::AllowAll();
  ArcTaperResultBox(nullptr, 3, 0);
  EXPECT_TRUE(ui.Calls(PortCall::kBeep).empty());
  ArcTaperResultBox(nullptr, 12, 2);
  EXPECT_EQ(ui.Calls(PortCall::kBeep).size(), 1u);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].text, "テーパー発生数　　3\nエラー発生数　　　0");
  EXPECT_EQ(MsgBoxScript::Shown()[1].text, "テーパー発生数　　12\nエラー発生数　　　2");
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "処理結果");
}

}  // namespace
