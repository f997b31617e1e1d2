// The signal-line settings table's window ("信号線設定表"): the filter keys,
// the column headers, the owner-drawn list of the shown rows, "複数設定",
// "移動する", "CSV出力", "CSV入力", OK and "キャンセル", over the core
// library's model. Widgets are named after their control ids ("1000" the
// list, "1015".."1044" the filter keys, "1" OK, "2" Cancel, ...).
#pragma once
#include <QAbstractScrollArea>
#include <QDialog>
#include <array>
#include <functional>

#include "core/nets/sig_lin_dialog_model.h"

class QLabel;
class QPushButton;

namespace zev {

// Control ids of the table.
enum SigLinControl : int {
  kSlnList = 1000,
  kSlnHeadFirst = 1001,  // the eight column headers, 1001 to 1008
  kSlnRowCount = 1009,
  kSlnNetCountLabel = 1010,
  kSlnMulti = 1011,
  kSlnMove = 1012,
  kSlnCsvOutButton = 1013,
  kSlnCsvInButton = 1014,
  kSlnKeyFirst = 1015,   // the 30 filter keys, 1015 to 1044
  kSlnKeyGroup = 1045,
};

// The list: one fixed-height line per shown row; extended selection with
// Shift and Ctrl; clicks on the number column are swallowed.
class SigLinList : public QAbstractScrollArea {
 public:
  SigLinList(sln::SigLinDialogModel& model, int char_width, int line_height, QWidget* parent);
  int RowAt(int y) const;
  int ContentWidth() const { return sln::kListChars * w_; }
  void Refresh();
  void ScrollTo(int row);
  int TopRow() const;
  std::function<void()> edited;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int VisibleRows() const;
  // The click's row under the model's selection rules; false when swallowed.
  bool Click(QMouseEvent* event, int* row);
  sln::SigLinDialogModel& model_;
  int w_;
  int h_;
  int anchor_ = 0;
};

class SigLinDialog : public QDialog {
 public:
  SigLinDialog(sln::SigLinDialogModel& model, QWidget* parent);
  SigLinList* List() { return list_; }
  void Refresh();
  void reject() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Build();
  void RefreshKeys();
  sln::SigLinDialogModel& model_;
  SigLinList* list_ = nullptr;
  std::array<QPushButton*, sln::kFilterKeys> keys_{};
  QPushButton* cancel_ = nullptr;
  int w_ = 0;
  int h_ = 0;
};

// A value list: a list of lines (a drop-down of colours for 116), OK and
// "ｷｬﾝｾﾙ". Named "103", "104", ... after its dialog id; the list is "1000".
class SigLinChoiceDialog : public QDialog {
 public:
  SigLinChoiceDialog(const sln::Choice& choice, QWidget* parent);
  // The chosen item, or -1.
  int Chosen() const;

 private:
  QWidget* list_ = nullptr;
};

}  // namespace zev
