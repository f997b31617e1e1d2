// The part-file print dialog (406) over Qt: the printer and its paper, the
// switches of the page and a one-line comment typed in the keyboard box.
#pragma once
#include <functional>
#include <string>

#include "dialogs/template_dialog.h"
#include "platform/msgbox.h"

struct ChiPrintRecord;
class QWidget;

inline constexpr int kChiPrintDialogId = 406;
inline constexpr int kChiPrintSetup = 1329;
inline constexpr int kChiPrintPrinter = 1334;
inline constexpr int kChiPrintPaper = 1356;
inline constexpr int kChiPrintOrientation = 1357;
inline constexpr int kChiPrintColour = 1358;
inline constexpr int kChiPrintNoDate = 1882;
inline constexpr int kChiPrintPdfFill = 1883;
inline constexpr int kChiPrintComment = 1932;
inline constexpr int kChiPrintCommentText = 1933;
// The comment's room in bytes (CP932).
inline constexpr int kChiPrintCommentBytes = 68;

class ChiPrintDialog : public zev::TemplateDialog {
 public:
  ChiPrintDialog(QWidget* owner, ChiPrintRecord* record);
  // A button or check box as clicked (1 prints and ends, 2 ends).
  void Command(int id);
  bool Checked(int id) const;
  void SetChecked(int id, bool on);
  std::string Text(int id) const;
  // The comment field taking the focus: the keyboard box fills it.
  void EditComment();

  // The window's close button and Escape act as "閉じる(&C)".
  void reject() override { Command(2); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPrinter();
  void TakeSwitches();
  void Print();

  ChiPrintRecord* r_;
};

// Runs the dialog modally over the record: 1 when it ran.
int ChiPrintDlg_Run(plat::Hwnd owner, ChiPrintRecord* record);
// Tests: run in place of the user's session (the dialog ends as with
// "閉じる(&C)" unless the script ended it). Empty removes it.
void ChiPrintDlg_SetScript(std::function<void(ChiPrintDialog&)> script);
