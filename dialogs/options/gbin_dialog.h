// The Gerber input dialog's window (167) and its hint (319): the file list
// with the registration, the settings of the working file, the name boxes and
// "実　　行", which runs the reader and leaves the dialog open. Edit boxes
// open the keyboard box instead of taking typed text.
#pragma once
#include <QEvent>

#include "dialogs/options/gbin_model.h"
#include "dialogs/options/option_frame_dialog.h"

class QListWidget;

namespace zev {

class GbInDialog : public OptionDialog {
 public:
  explicit GbInDialog(GbInModel& model);

  QListWidget* FileList() const;
  // Shows the model again (after every change).
  void Refresh();

  // Tests: the hint's run instead of its window while set.
  std::function<void()> hint;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Enter(int id);
  void Browse(int box);

  GbInModel& model_;
  bool refreshing_ = false;
};

// The hint 319: its text in a multi-line box, "OK" closes it.
class GbInHintDialog : public TemplateDialog {
 public:
  explicit GbInHintDialog(QWidget* parent);
};

}  // namespace zev
