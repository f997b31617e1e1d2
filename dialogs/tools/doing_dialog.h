// The progress box's window (template 171): the phase line (1638), the bar
// (100, drawn by the box from the model's counts) and "ｷｬﾝｾﾙ" (2). It has no
// close box, and neither Enter nor Escape closes it: the run ends it.
#pragma once
#include <QWidget>

#include "dialogs/template_dialog.h"
#include "dialogs/tools/doing_model.h"

class QLabel;
class QPushButton;

namespace zev {

class DoingBar : public QWidget {
 public:
  DoingBar(DoingModel& model, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DoingModel& model_;
};

class DoingDialog : public TemplateDialog {
 public:
  DoingDialog(DoingModel& model, const std::string& title, bool showCancel);

  DoingBar* Bar() const { return bar_; }
  // Shows the model's text and counts now.
  void Redraw();

  void accept() override {}
  void reject() override;  // Escape and the window manager's close: as the cancel button

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  DoingModel& model_;
  QLabel* text_ = nullptr;
  QPushButton* cancel_ = nullptr;
  DoingBar* bar_ = nullptr;
};

// The model's screen over DoingDialog.
class DoingDialogScreen : public DoingScreen {
 public:
  plat::Hwnd Open(DoingModel& model, const std::string& title, bool showCancel, bool modal) override;
  void Close(bool later) override;
  void Redraw() override;
  void PumpOnce() override;

  DoingDialog* Dialog() const { return dialog_; }

 private:
  DoingDialog* dialog_ = nullptr;
};

// The library's one box: the model behind DOING_Start and its screen.
DoingModel& DoingBoxModel();
DoingDialogScreen& DoingBoxScreen();

}  // namespace zev
