// The folder picker's window (template 174): the chosen path (1659), the up
// button (1653), the list of one level (1173), "OK" and "ｷｬﾝｾﾙ".
#pragma once
#include <cstddef>

#include "dialogs/template_dialog.h"
#include "dialogs/tools/sel_folder_model.h"

class QListWidget;

namespace zev {

class SelFolderDialog : public TemplateDialog {
 public:
  // size: the caller's buffer, which the chosen path must fit.
  SelFolderDialog(SelFolderModel& model, size_t size, QWidget* parent);

  void accept() override;

 private:
  void Show();

  SelFolderModel& model_;
  size_t size_;
  QListWidget* list_ = nullptr;
  bool showing_ = false;  // the list is being refilled: its signals are not the user's
};

}  // namespace zev
