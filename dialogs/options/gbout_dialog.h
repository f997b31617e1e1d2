// The Gerber output dialog's window (131): the host of the three pages in the
// tab control 1241, the file boxes and the moves between settings; "GB作成"
// runs the confirmation and the writer and the dialog stays open. Every edit
// box opens the keyboard box instead of taking typed text.
#pragma once
#include <QEvent>

#include "dialogs/options/gbout_model.h"
#include "dialogs/options/gbout_pages_dialog.h"
#include "dialogs/options/option_frame_dialog.h"

class QTabWidget;

namespace zev {

class ZevColumnList;

class GbOutDialog : public OptionDialog {
 public:
  explicit GbOutDialog(GbOutModel& model);

  GbOutPage* PageWidget(int page) const;
  QTabWidget* Tabs() const { return tabs_; }
  // Shows the model again (after every change).
  void Refresh();

  // Tests: the confirmation's answer instead of its window while set.
  std::function<int(const GbOutParam&)> confirm;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The focus starts on "GB作成".
  void showEvent(QShowEvent* event) override;

 private:
  void ConnectHost();
  void ConnectBasic();
  void ConnectLevels();
  void ConnectCodes();
  void Enter(QWidget* edit);
  void Browse(int box);
  void RefreshBasic();
  void RefreshLevels();
  void RefreshCodes();

  GbOutModel& model_;
  QTabWidget* tabs_ = nullptr;
  GbOutPage* pages_[3] = {};
  ZevColumnList* levelList_ = nullptr;
  bool refreshing_ = false;
};

}  // namespace zev
