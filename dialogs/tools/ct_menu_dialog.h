// The shortcut registration's window (template 396): the panel preview with
// its 16 push buttons, page, clear and shape buttons, the size radios, the
// category list and the function list (both drawn by the dialog), "<<作成",
// "登録" and "ｷｬﾝｾﾙ". Every click goes to the model.
#pragma once
#include "dialogs/template_dialog.h"
#include "dialogs/tools/ct_menu_model.h"

class QListWidget;
class QPushButton;

namespace zev {

class CtMenuDialog : public TemplateDialog {
 public:
  CtMenuDialog(CtMenuModel& model, QWidget* parent);

  // Lays the preview out for the model's shape.
  void Arrange();
  QListWidget* Categories() const { return categories_; }
  QListWidget* Functions() const { return functions_; }
  QPushButton* Button(int k) const { return buttons_[k - 1]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refresh();
  void FillFunctions();

  CtMenuModel& model_;
  QListWidget* categories_ = nullptr;
  QListWidget* functions_ = nullptr;
  QPushButton* buttons_[kCtButtons] = {};
  bool showing_ = false;  // the lists are being refilled: their signals are not the user's
};

}  // namespace zev
