// The base-size row editor's window (dialog 140) over SizeRowModel, and the
// focus rule of the table editors' value fields.
#pragma once
#include <QDialog>

#include <functional>
#include <initializer_list>
#include <memory>

#include "dialogs/tables/size_row_model.h"
#include "dialogs/template_dialog.h"

class QLineEdit;
class QScrollBar;

namespace zev {

// No value is typed in place: when edit gets the focus, the focus moves to
// button and ask runs (after the focus change, from the event loop).
void AskOnFocus(QLineEdit* edit, QWidget* button, std::function<void()> ask);

// Makes the radio buttons of ids (children of dialog) one exclusive group:
// template radio buttons are all siblings, so each group is set apart.
void GroupRadios(QWidget* dialog, std::initializer_list<int> ids);

class SizeRowDialog : public TemplateDialog {
 public:
  SizeRowDialog(DDMContext* ctx, int row, QWidget* owner, SizeRowModel::Notify notify);

  SizeRowModel& Model() { return model_; }
  // The value boxes of the fields (what a focus on them opens).
  void AskField(int id);
  // Shows the current row in every control.
  void ShowRow();
  void reject() override {}  // Escape does nothing; "閉じる" is the way out

 private:
  void ShowEnables();
  void CloseClicked();

  SizeRowModel model_;
  QScrollBar* updown_ = nullptr;
  bool showing_ = false;
};

// Runs the base-size row editor for row modally over owner; its modified flag
// (1 when the user changed a row). notify hears every row change.
int RunSizeRowDialog(DDMContext* ctx, int row, QWidget* owner, SizeRowModel::Notify notify);

}  // namespace zev
