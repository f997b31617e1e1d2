/*
 * Checks the list of renamed assign names shown after a merge: the text line made for each entry,
 * which answer closes the dialog, and the real dialog run under its modal loop. The tests build
 * the variable-length list in a byte vector and pass a pointer into it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <vector>

#include "editor/files/merge_rename_dialog.h"
#include "editor/files/merge_rename_model.h"

namespace {

// The vector owns the header and entries, so it must outlive each cast pointer. Its zero fill and
// the one-byte-short copies keep both names terminated.
std::vector<char> List(std::initializer_list<std::pair<const char*, const char*>> names) {
  std::vector<char> block(sizeof(MergeRenameList) + names.size() * sizeof(MergeRenameEntry));
  auto* list = reinterpret_cast<MergeRenameList*>(block.data());
  list->count = static_cast<int32_t>(names.size());
  MergeRenameEntry* e = MergeRenameEntries(list);
  for (const auto& [from, to] : names) {
    std::strncpy(e->oldName, from, kMergeAssignBytes - 1);
    std::strncpy(e->newName, to, kMergeAssignBytes - 1);
    ++e;
  }
  return block;
}

TEST(MergeRename, OneLinePerChangedNameAndOnlyOkCloses) {
  std::vector<char> block = List({{"U1", "1"}, {"R10", "2"}});
  const auto* list = reinterpret_cast<const MergeRenameList*>(block.data());
  EXPECT_EQ(MergeRename_Lines(list), (std::vector<std::string>{"アサイン名[U1]を[1]に変更", "アサイン名[R10]を[2]に変更"}));
  EXPECT_TRUE(MergeRename_Lines(nullptr).empty());
  EXPECT_TRUE(MergeRename_Closes(1));
  EXPECT_FALSE(MergeRename_Closes(2)) << "Escape leaves the list open";
}

TEST(MergeRename, TheDialogStaysOpenOnEscapeAndClosesOnOk) {
  std::vector<char> block = List({{"U1", "1"}});
  bool openAfterEscape = false;
  // The timer fires inside the dialog's own event loop; queued after the run it would come too
  // late, as the run blocks until OK.
  QTimer::singleShot(50, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    QMetaObject::invokeMethod(d, "reject");
    openAfterEscape = d->isVisible();
    d->findChild<QPushButton*>("1")->click();
  });
  EXPECT_EQ(MergeRenameDlg_Run(nullptr, reinterpret_cast<const MergeRenameList*>(block.data())), 1);
  EXPECT_TRUE(openAfterEscape);
}

}  // namespace
