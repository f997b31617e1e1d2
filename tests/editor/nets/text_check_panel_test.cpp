// The assign text check panel made offscreen: a level chosen runs the check
// for the side its type gives (or the side dialog asks), the counts and
// lists show, the mismatch dialog comes only with a mismatch, markers are
// drawn on the marker level, a click on the second of two duplicate entries
// jumps to the second text, and without a marker level the marker switch
// stays disabled.
#include "editor/nets/text_check_panel.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <memory>
#include <string>
#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "editor/nets/text_check_model.h"
#include "tests/editor/nets/text_check_fixture.h"
#include "tests/editor/shell/panel_harness.h"

namespace {

using tolva::test::kMarker;
using tolva::test::kTexts;
using tolva::test::MsgBoxScript;
using tolva::test::PanelAnswerOf;
using tolva::test::PanelHarness;

struct Windows {
  static inline int sideAsked = 0, sideAnswer = -1;
  static inline std::vector<std::vector<std::string>> mismatches;
  static void Mismatch(plat::Hwnd, const std::vector<std::string>& lines) { mismatches.push_back(lines); }
  static int Side(plat::Hwnd, int* side) {
    ++sideAsked;
    if (sideAnswer < 0) return 0;
    *side = sideAnswer;
    return 1;
  }
};

struct TextCheckPanelTest : tolva::test::TextCheckDesign {
  void SetUp() override {
    TextCheckDesign::SetUp();
    ASSERT_EQ(DINinitialize(nullptr), 1);
    Windows::sideAsked = 0, Windows::sideAnswer = -1, Windows::mismatches.clear();
    // Level 2 (the texts) is of type 1, side A; level 3 has no type; level 4
    // takes markers (data type 0).
    SetLevel(2, 0, (1u << 4) | 2u);
    SetLevel(3, 0, 2u);
    SetLevel(kMarker, 0, 0u);
    TextCheck_SetMarkerLevel(ENV_Of(DDM_SessionContext()), kMarker);
  }
  void TearDown() override {
    panel.reset();
    TextCheck_SetWindows(nullptr, nullptr);
    MsgBoxScript::Clear();
    DINending();
    TextCheckDesign::TearDown();
  }
  void Open() {
    panel = std::make_unique<PanelHarness>(kTextCheckTemplate, kTextCheckPanelNo);
    ASSERT_NE(panel->panel, nullptr);
    TextCheck_SetWindows(&Windows::Mismatch, &Windows::Side);  // after the registration
  }
  QComboBox* Combo(int id) { return panel->panel->findChild<QComboBox*>(QString::number(id)); }
  // The user picks line k of a drop-down list.
  void Pick(int id, int k) {
    QComboBox* box = Combo(id);
    ASSERT_NE(box, nullptr) << id;
    box->setCurrentIndex(k);
    Q_EMIT box->activated(k);
  }
  std::vector<std::string> Lines(int id) {
    std::vector<std::string> out;
    QListWidget* l = panel->List(id);
    for (int i = 0; l && i < l->count(); ++i) out.push_back(l->item(i)->text().toStdString());
    return out;
  }
  static std::string Trim(std::string s) { return s.erase(0, s.find_first_not_of(' ')); }
  std::unique_ptr<PanelHarness> panel;
};

TEST_F(TextCheckPanelTest, ALevelOfTypeOneIsCheckedOnSideAWithoutAsking) {
  PartAt("U1", 0, 0);
  PartAt("U2", 500, 0);
  PartAt("R1", 900, 0, true);  // side B: not checked
  TextAt("U1", 10, 20, 0);
  TextAt("U2", 30, 40, 90000u << 8);
  TextAt("X", 50, 60, (90000u << 8) | 1u);
  Open();
  panel->Show(true);
  Pick(kTxChkLevel, kTexts - 1);
  EXPECT_EQ(Windows::sideAsked, 0);
  EXPECT_EQ(Trim(panel->Text(kTxChkUnmirrored)), "2");
  EXPECT_EQ(Trim(panel->Text(kTxChkMirrored)), "1");
  EXPECT_EQ(panel->Text(kTxChkUnmirrored).size(), 12u) << "right-aligned in twelve places";
  EXPECT_EQ(Lines(kTxChkAngles), (std::vector<std::string>{"    0.0:      1", "   90.0:      2"}));
  EXPECT_TRUE(Lines(kTxChkMissing).empty());
  EXPECT_TRUE(Windows::mismatches.empty()) << "no dialog without a mismatch";
  // Markers: one line from each part of the side to its text.
  int markers = 0;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t l, QNFigRec& r) {
    markers += l == kMarker && !(r.status & kFigDeleted);
    return true;
  });
  EXPECT_EQ(markers, 2);
}

TEST_F(TextCheckPanelTest, ALevelOfTypeTwoIsCheckedOnSideBWithoutAsking) {
  SetLevel(3, 0, (2u << 4) | 2u);
  PartAt("U1", 0, 0, true);
  TextAt("U1", 10, 20, 0, 3);  // bit 0 clear: mirrored as side B sees it
  Open();
  panel->Show(true);
  Pick(kTxChkLevel, 2);
  EXPECT_EQ(Windows::sideAsked, 0);
  EXPECT_EQ(Trim(panel->Text(kTxChkMirrored)), "1");
  EXPECT_EQ(Trim(panel->Text(kTxChkUnmirrored)), "0");
  ASSERT_EQ(Windows::mismatches.size(), 1u);
}

TEST_F(TextCheckPanelTest, ALevelWithoutTypeAsksTheSideAndCancelClearsTheResults) {
  PartAt("U1", 0, 0, true);
  TextAt("U1", 10, 20, 0, 3);  // not mirrored on side B: a mismatch
  Open();
  panel->Show(true);
  Pick(kTxChkLevel, 2);
  EXPECT_EQ(Windows::sideAsked, 1);
  EXPECT_EQ(panel->Text(kTxChkUnmirrored), "");
  EXPECT_TRUE(Windows::mismatches.empty());
  Windows::sideAnswer = 1;
  Pick(kTxChkLevel, 2);
  EXPECT_EQ(Windows::sideAsked, 2);
  EXPECT_EQ(Trim(panel->Text(kTxChkMirrored)), "1") << "side B sees the plain text mirrored";
  ASSERT_EQ(Windows::mismatches.size(), 1u);
  EXPECT_EQ(Windows::mismatches[0], std::vector<std::string>{"U1"});
}

TEST_F(TextCheckPanelTest, TheSecondOfTwoDuplicateEntriesJumpsToTheSecondText) {
  PartAt("U1", 0, 0);
  PartAt("U2", 2000, 0);  // missing
  TextAt("U1", 10, 20);
  TextAt("U1", 300, 400);
  Open();
  panel->Show(true);
  panel->Button(kTxChkMarkers)->setChecked(false);
  Pick(kTxChkLevel, kTexts - 1);
  ASSERT_EQ(Lines(kTxChkDuplicate), (std::vector<std::string>{"U1", "U1"}));
  ASSERT_EQ(Lines(kTxChkMissing), std::vector<std::string>{"U2"});
  FmtXY at{};
  const auto answer = PanelAnswerOf([&] {
    panel->List(kTxChkDuplicate)->item(1)->setSelected(true);
    if (auto* p = static_cast<const FmtXY*>(DIN_GetAnswerData(DIN_TopRequest()))) at = *p;
  });
  EXPECT_EQ(answer.first, DIN_ANS_PANEL);
  EXPECT_EQ(at.x, 300);
  EXPECT_EQ(at.y, 400);
  PanelAnswerOf([&] {
    panel->List(kTxChkMissing)->item(0)->setSelected(true);
    if (auto* p = static_cast<const FmtXY*>(DIN_GetAnswerData(DIN_TopRequest()))) at = *p;
  });
  EXPECT_EQ(at.x, 2000) << "the missing part's origin";
  // Gone since the check: a beep, no answer.
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    PdpSymRecord(p)->head |= kPdpDeleted;
  const size_t beeps = tolva::test::Beeps().size();
  EXPECT_EQ(PanelAnswerOf([&] { panel->List(kTxChkMissing)->item(0)->setSelected(true); }).first, -1);
  EXPECT_EQ(tolva::test::Beeps().size(), beeps + 1);
}

TEST_F(TextCheckPanelTest, WithoutAMarkerLevelTheMarkerSwitchStaysOff) {
  SetLevel(kMarker, 0, 2u);  // no level takes markers now
  PartAt("U1", 0, 0);
  TextAt("U1", 10, 20);
  Open();
  panel->Show(true);
  EXPECT_FALSE(panel->Enabled(kTxChkMarkers));
  EXPECT_FALSE(panel->Checked(kTxChkMarkers));
  Pick(kTxChkLevel, kTexts - 1);
  int lines = 0;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec&) { return ++lines, true; });
  EXPECT_EQ(lines, 0);
}

}  // namespace
