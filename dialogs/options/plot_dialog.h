// The plot dialog's window (163): the host of the four pages in the tab
// control 1241, the file boxes and the moves between settings; "ＨＰ作成"
// runs the confirmation and the writer and the dialog stays open. Every edit
// box opens the keyboard box instead of taking typed text.
#pragma once
#include <QEvent>
#include <functional>

#include "dialogs/options/option_frame_dialog.h"
#include "dialogs/options/plot_model.h"
#include "dialogs/options/plot_pages_dialog.h"

class QComboBox;
class QListWidget;
class QTabBar;
class QTabWidget;

namespace zev {

class ZevColumnList;

class PlotDialog : public OptionDialog {
 public:
  explicit PlotDialog(PlotModel& model);

  PlotPage* PageWidget(int page) const;
  QTabWidget* Tabs() const { return tabs_; }
  QTabBar* MarkTabs() const { return markTabs_; }
  // Shows the model again (after every change).
  void Refresh();

  // Tests: the confirmation's answer instead of its window while set.
  std::function<int(const PlotParam&)> confirm;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ConnectHost();
  void ConnectBasic();
  void ConnectLevels();
  void ConnectPens();
  void ConnectNets();
  void Enter(QWidget* edit);
  void Browse(int box);
  void FillPenChoices();
  void ShowMarkTab();
  std::vector<int> SelectedSizes() const;
  void RefreshBasic();
  void RefreshLevels();
  void RefreshPens();
  void RefreshNets();

  PlotModel& model_;
  QTabWidget* tabs_ = nullptr;
  QTabBar* markTabs_ = nullptr;
  PlotPage* pages_[4] = {};
  ZevColumnList* levelList_ = nullptr;
  ZevColumnList* sizeList_ = nullptr;
  QComboBox* penChoice_ = nullptr;
  QComboBox* netPenChoice_ = nullptr;
  int choicesFor_[2] = {-1, -1};  // the setting and pen count the choices were filled for
  bool refreshing_ = false;
};

}  // namespace zev
