// The level selection dialog (163) and the logical level change dialog
// (199) over Qt. What they do is level_select_model's; the windows hand it
// the clicks, keys and buttons and paint its cells.
#pragma once
#include <functional>
#include <memory>

#include "dialogs/template_dialog.h"
#include "editor/info/level_select_model.h"
#include "platform/msgbox.h"

class QListWidget;

inline constexpr int kLevelSelDialogId = 163;
inline constexpr int kLevelSelList = 1114;
inline constexpr int kLevelSelGroupA = 1035;
inline constexpr int kLevelSelGroupB = 1036;
inline constexpr int kLogLevelDialogId = 199;
inline constexpr int kLogLevelCombo = 1319;

class LevelSelDialog : public zev::TemplateDialog {
 public:
  LevelSelDialog(QWidget* owner, int32_t* flags, const std::vector<std::string>& names);
  LevelSelModel& Model() { return model_; }
  QListWidget* List() const;
  // A left click (or double-click) at x pixels of the list on row.
  void Click(int row, int x, bool doubleClick);
  // OK (1) writes the flags back; Cancel (2) leaves them.
  void Command(int id);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  LevelSelModel model_;
};

// The level selection on the caller's filter array (level k at [k - 1]) of
// the open design's levels: 1 after OK (flags written), 0 after Cancel.
int LevelSelDlg_Run(plat::Hwnd owner, int32_t* flags);

// The logical level change: the chosen level (1-based) or 0.
int LogLevelDlg_Run(plat::Hwnd owner, int currentLevel);
// Its window, filled, with ids 1 and 2 ending it (its result: the id).
std::unique_ptr<zev::TemplateDialog> LogLevelDlg_Create(QWidget* owner, int currentLevel);
// Tests: answers the logical level change in place of the window (the
// current level in, the result out). Empty: the window.
void LogLevelDlg_SetTestHook(std::function<int(int currentLevel)> hook);
