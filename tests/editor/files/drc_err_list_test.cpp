// The error-file list: lines of CR LF and LF files, the last line without a
// line end, long lines, and the messages of a missing file.
#include "editor/figure/drc_err_list_model.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QWidget>

#include "editor/figure/drc_err_list_dialog.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// Writes the content under its native path but hands the loader the Windows form of the same path.
// Each call replaces the one file and loads it before returning, so calls in a row do not mix.
std::vector<std::string> Lines(const std::string& content) {
  const std::string native = tolva::test::TempDir() + "err.txt";
  EXPECT_TRUE(plat::os::ReplaceFileContent(native, content));
  DrcErrList list;
  EXPECT_EQ(DrcErrList_Load(nullptr, plat::WindowsPath(native).c_str(), &list), 1);
  return list.lines;
}

TEST(DrcErrList, LineEndsOfEitherKindGiveTheSameLines) {
  const std::vector<std::string> want = {"R1 no origin", "", "U7"};
  EXPECT_EQ(Lines("R1 no origin\r\n\r\nU7\r\n"), want);
  EXPECT_EQ(Lines("R1 no origin\n\nU7\n"), want);
  EXPECT_EQ(Lines("R1 no origin\n\nU7"), want) << "the last line without its line end is shown";
  // An empty file gives no lines at all, not one empty line.
  EXPECT_EQ(Lines(""), std::vector<std::string>{});
  EXPECT_EQ(Lines("AB\rC\r\n"), std::vector<std::string>{"AB\rC"}) << "only a trailing carriage return goes";
}

// The 300 characters split into 256 and 44. A line of exactly 256 stays one piece, and its line
// end adds no empty piece after it, so four entries come out in all.
TEST(DrcErrList, LongLinesComeInPiecesOf256) {
  const std::string longLine(300, 'x');
  const auto lines = Lines(longLine + "\n" + std::string(256, 'y') + "\nz\n");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].size(), 256u);
  EXPECT_EQ(lines[1].size(), 44u);
  EXPECT_EQ(lines[2].size(), 256u);
  EXPECT_EQ(lines[3], "z");
}

TEST(DrcErrList, AMissingFileShowsItsMessageAndAnEmptyList) {
  // The message appears while the dialog is being created, so it has to be expected before the
  // call. The dialog is still created and stays usable with no entries.
  MsgBoxScript::Expect("ファイルがオープンできません。");
  QWidget* d = static_cast<QWidget*>(DrcErrListDlg_Create(nullptr, "c:\\no\\such.txt"));
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "MO OUT ERR DISP");
  auto* list = d->findChild<QListWidget*>("1451");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), 0);
  EXPECT_EQ(d->windowTitle(), QString::fromUtf8("MO OUT ｴﾗｰ表示"));
  d->close();
}

}  // namespace
