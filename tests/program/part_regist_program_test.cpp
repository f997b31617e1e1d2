// Part registration in the running program: a box holding only the sample
// board's text becomes a part file; the picked origin is marked on the view
// while the file is asked, a cancelled file choice keeps the data and the
// origin request, and after the write the text is gone from the board.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cstring>
#include <string>
#include <vector>

#include "editor/shell/din_request.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/ui_thread.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

// The sample board's text "TOLVA" lies in (5, 30)-(15, 33) mm; nothing else
// of the board is in the box below.
constexpr int32_t kBoxX1 = 3 * kMm, kBoxY1 = 28 * kMm, kBoxX2 = 18 * kMm, kBoxY2 = 35 * kMm;
constexpr int32_t kOriginX = 10 * kMm, kOriginY = 22 * kMm;

int Lit(const QImage& image, QPoint a, QPoint b) {
  return LitPixels(image.copy(QRect(a, b).normalized()));
}

TEST(ProgramPartRegist, ABoxOfTextsOnlyIsWrittenAsAPartAndTheOriginIsMarkedWhileTheFileIsAsked) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  const QPoint textA = editor.Pixel(kBoxX1, kBoxY1), textB = editor.Pixel(kBoxX2, kBoxY2);
  const QPoint origin = editor.Pixel(kOriginX, kOriginY);
  const QPoint onMark = origin + QPoint(6, 6);  // on the cross's diagonal
  ASSERT_GT(Lit(editor.DrawnDesign(), textA, textB), 0) << "the text is drawn";
  ASSERT_NE(editor.ViewImage().pixel(onMark) & 0xFFFFFFu, 0xFFFFFFu);

  ASSERT_TRUE(editor.MenuId(40115));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));
  MsgBoxScript::Expect("部品高さ");  // the summary, confirmed
  editor.Click(textA);
  editor.Click(textB);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  const std::string summary = MsgBoxScript::Shown()[0].text;
  EXPECT_NE(summary.find("文字"), std::string::npos) << summary;
  for (const char* kind : {"ＶＩＡ", "ライン", "塗り込み"}) EXPECT_EQ(summary.find(kind), std::string::npos) << summary;

  // The file dialog answers Cancel first, then a name in the test folder;
  // each time the view is looked at while the dialog is up.
  const std::string target = plat::WindowsPath(tolva::test::TempDir()) + "TEXTONLY.chi";
  std::vector<std::string> answers{"", target};
  std::vector<uint32_t> markWhileAsked;
  plat::SetFileDialogHook([&](const plat::FileDialogCall&) {
    plat::CallOnUiThread(
        [&] { markWhileAsked.push_back(editor.View()->grab().toImage().pixel(onMark) & 0xFFFFFFu); });
    std::string a = answers.front();
    answers.erase(answers.begin());
    return a;
  });
  editor.Click(origin);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT)) << "cancelled: the origin is asked again";
  EXPECT_NE(editor.ViewImage().pixel(onMark) & 0xFFFFFFu, 0xFFFFFFu) << "the mark is taken away";
  EXPECT_GT(Lit(editor.DrawnDesign(), textA, textB), 0) << "the text stays";
  editor.Click(origin);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX)) << "written: back at the box";
  tolva::test::RestoreScriptedHooks();
  ASSERT_EQ(markWhileAsked, (std::vector<uint32_t>{0xFFFFFFu, 0xFFFFFFu}));

  std::string written;
  ASSERT_TRUE(plat::os::ReadWholeFile(tolva::test::TempDir() + "TEXTONLY.chi", &written));
  // The part file's head counts pads, lines, texts and fills.
  ASSERT_GE(written.size(), 10u);
  int16_t counts[4];
  std::memcpy(counts, written.data() + 2, sizeof counts);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[1], 0);
  EXPECT_GT(counts[2], 0) << "the text is in the part";
  EXPECT_EQ(counts[3], 0);
  EXPECT_EQ(Lit(editor.DrawnDesign(), textA, textB), 0) << "the text left the board";
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), editor.DrawnDesign()), 0);
  editor.Click(origin, true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
