// The defined-VIA detail dialog (247, "定義ＶＩＡ詳細"): the layers of a pin's or
// signal via's via in a list under a strip of column titles, with the
// connection state and the assignment of the selected layer as radio
// buttons; OK gives the element the via row of the edited list.
#pragma once
#include <functional>

#include "dialogs/template_dialog.h"
#include "editor/info/defvia_detail_model.h"

class QListWidget;

inline constexpr int kDefViaDetailDialogId = 247;
inline constexpr int kDefViaDetailList = 1555;
inline constexpr int kDefViaConnect = 1558, kDefViaOpen = 1559, kDefViaThermal = 1560, kDefViaClear = 1561;
inline constexpr int kDefViaAuto = 1578, kDefViaForced = 1579;

class DefViaDetailDialog : public zev::TemplateDialog {
 public:
  // guardNet: the signal via variant (a locked net refuses every change).
  DefViaDetailDialog(DataPH* page, QNFigRec* rec, bool guardNet, QWidget* owner);
  QListWidget* List() const;
  DefViaDetailModel& Model() { return model_; }
  // A button as the user presses it: the state and assignment radios act on
  // the selected row; 1 (OK) applies and ends, 2 ends.
  void Command(int id);
  void Select(int row);
  void reject() override { Command(2); }

 private:
  void ShowRadios();
  DefViaDetailModel model_;
};

// Tests: while set, the script runs in place of the user's session; the
// dialog ends as with "ｷｬﾝｾﾙ" unless the script ended it.
void DefViaDetailDlg_SetScript(std::function<void(DefViaDetailDialog&)> script);
// Runs the dialog over the element (or the script); the dialog's result.
int DefViaDetailDlg_Run(plat::Hwnd owner, DataPH* page, QNFigRec* rec, bool guardNet);
