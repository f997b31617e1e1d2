// The check's progress box window (template 329): the kinds selected (check
// boxes) and running (radio buttons), the layer in work, the finished steps
// (1816) with the bar below them, the status line (1833) and "ｷｬﾝｾﾙ". Every
// control but the button only shows. Enter does nothing; Escape is the button.
#pragma once
#include "dialogs/options/drc_doing_model.h"
#include "dialogs/template_dialog.h"
#include "dialogs/tools/doing_dialog.h"

class QListWidget;

namespace zev {

class DrcDoingDialog : public TemplateDialog {
 public:
  explicit DrcDoingDialog(DrcDoingModel& model);

  DoingBar* Bar() const { return bar_; }
  // Shows the model's state now.
  void Redraw();

  void accept() override {}
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  DrcDoingModel& model_;
  QListWidget* list_ = nullptr;
  DoingBar* bar_ = nullptr;
};

// The model's screen over DrcDoingDialog.
class DrcDoingDialogScreen : public DrcDoingScreen {
 public:
  void SetModel(DrcDoingModel* model) { model_ = model; }

  plat::Hwnd Open(DoingModel& box, const std::string& title, bool showCancel, bool modal) override;
  void Close(bool later) override;
  void Redraw() override;
  void PumpOnce() override;
  void Hide() override;

  DrcDoingDialog* Dialog() const { return dialog_; }

 private:
  DrcDoingModel* model_ = nullptr;
  DrcDoingDialog* dialog_ = nullptr;
};

// The library's one check progress box behind the DRCDOING_ exports.
DrcDoingModel& DrcDoingBoxModel();
DrcDoingDialogScreen& DrcDoingBoxScreen();

}  // namespace zev
