// The inner-layer conduction dialog's window ("内層導通表"): heading strips,
// the eight column-head buttons, the owner-drawn list of the 64 nets, "<<"
// and ">>", OK, "ｷｬﾝｾﾙ" and "クリア", over the core library's model. Widgets
// are named after their control ids ("1000" the list, "1002".."1009" the
// head buttons, "1" OK, ...).
#pragma once
#include <QAbstractScrollArea>
#include <QDialog>
#include <array>
#include <functional>

#include "core/db/pages/inner_dialog_model.h"

class QPushButton;

namespace zev {

// The list of net rows: one fixed-height line per row, the cells of the
// model's columns, a focus rectangle on the cell under the column cursor.
class InnerLayerList : public QAbstractScrollArea {
 public:
  InnerLayerList(inn::InnerDialogModel& model, int char_width, int line_height, QWidget* parent);

  // The list column (0-10) at x in the viewport, or -1 right of the last.
  int ColumnAt(int x) const;
  // The net row (1-64) at y in the viewport, or -1 below the last.
  int RowAt(int y) const;
  // The cell's rectangle in the viewport (empty while scrolled away).
  QRect CellRect(int row, int column) const;
  int ContentWidth() const;
  int LineHeight() const { return line_; }
  void Refresh();

  // Called after a double click has edited the model.
  std::function<void()> edited;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int VisibleRows() const;
  void SelectRow(int row);

  inn::InnerDialogModel& model_;
  std::array<int, inn::kListColumns + 1> edges_{};  // x of each column's left edge, then the right end
  int line_;
};

class InnerLayerDialog : public QDialog {
 public:
  InnerLayerDialog(inn::InnerDialogModel& model, QWidget* parent);

  inn::InnerDialogModel& Model() { return model_; }
  InnerLayerList* List() { return list_; }
  // Writes the model's head texts and cells into the widgets.
  void Refresh();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Build();
  void Place();

  inn::InnerDialogModel& model_;
  InnerLayerList* list_ = nullptr;
  std::array<QPushButton*, 8> heads_{};
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* first_half_ = nullptr;
  QPushButton* second_half_ = nullptr;
  int w_ = 0;  // average character width of the dialog font
  int h_ = 0;  // its line height
};

}  // namespace zev
