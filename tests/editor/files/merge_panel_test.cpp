/*
 * Checks the rules of the merge panel on its model alone, without a window. Each click changes the
 * options that the merge reads and the state that the panel shows, and the tests compare both
 * sides.
 */
#include "editor/files/merge_panel_model.h"

#include <gtest/gtest.h>

namespace {

struct MergePanel : ::testing::Test {
  TpwMergeOptions o;
  MergePanelState s{};
  void SetUp() override {
    // Options left from an earlier use: an angle, the mirror bit and the part choice. Creating the
    // panel has to clear them.
    o.angleMirror = 0x7FFFFF01;
    o.part = 1;
    MergePanel_Create(&o, &s);
  }
};

TEST_F(MergePanel, FiguresAndOnePartExcludeEachOtherAndMirrorNeedsThePart) {
  EXPECT_EQ(o.angleMirror.load(), 0);
  EXPECT_EQ(o.part.load(), 0);
  EXPECT_FALSE(s.enabled[MP_ASSIGN]);
  MergePanel_Click(&o, &s, MP_FIGURE, true);
  MergePanel_Click(&o, &s, MP_PART, true);
  EXPECT_EQ(o.figureLine.load(), 0) << "部品化 clears 図形線化";
  EXPECT_TRUE(s.enabled[MP_MIRROR]);
  MergePanel_Click(&o, &s, MP_MIRROR, true);
  EXPECT_EQ(o.angleMirror.load() & 1, 1);
  MergePanel_Click(&o, &s, MP_FIGURE, true);
  EXPECT_EQ(o.part.load(), 0) << "図形線化 clears 部品化";
  EXPECT_EQ(o.angleMirror.load() & 1, 0) << "and the mirror with it";
  EXPECT_FALSE(s.enabled[MP_MIRROR]);
  MergePanel_Click(&o, &s, MP_PART, true);
  MergePanel_Click(&o, &s, MP_MIRROR, true);
  // Showing the panel clears the mirror but leaves the part choice, so the mirror box stays
  // enabled.
  MergePanel_Show(&o, &s);
  EXPECT_EQ(o.angleMirror.load() & 1, 0) << "showing the panel clears the mirror";
  EXPECT_TRUE(s.enabled[MP_MIRROR]);
}

TEST_F(MergePanel, AngleAssignTextAndDefinedVias) {
  MergePanel_Click(&o, &s, MP_MIRROR, true);
  MergePanel_SetAngle(&o, &s, 90.5);
  // 90.5 degrees is stored as 90500 thousandths above the low eight bits; bit 0 is the mirror set
  // just before.
  EXPECT_EQ(static_cast<uint32_t>(o.angleMirror.load()), (90500u << 8) | 1u) << "the low bits stay";
  EXPECT_EQ(s.angleText, "90.500");
  MergePanel_Click(&o, &s, MP_ADD, true);
  EXPECT_TRUE(s.enabled[MP_ASSIGN]);
  MergePanel_SetAssign(&o, &s, "AB");
  EXPECT_EQ(s.assignText, " AB");
  MergePanel_Click(&o, &s, MP_ADD, false);
  // Unticking the box empties both forms of the text: the packed value becomes 0 and the shown
  // text a single blank.
  EXPECT_EQ(o.assignText.load(), 0u);
  EXPECT_EQ(s.assignText, " ");
  MergePanel_Click(&o, &s, MP_FIGURE, true);
  MergePanelSetFigure(&o, &s);
  MergePanelEnableKinds(&s, false, true);
  EXPECT_EQ(o.figureLine.load(), 0) << "defined vias of the other design allow no figure lines";
  EXPECT_FALSE(s.enabled[MP_FIGURE]);
  MergePanelDisable(&s);
  EXPECT_FALSE(s.enabled[MP_PART]);
}

}  // namespace
