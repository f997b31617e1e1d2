// The pin dialog (192 in pin mode, "ＰＩＮ"): a resizable element dialog whose
// list fills the window below its buttons; "ＶＩＡ" shows the pin's pads.
#pragma once
#include <functional>

#include "dialogs/template_dialog.h"
#include "editor/info/elem_frame_dialog.h"

class PinDlgModel;

inline constexpr int kPinDialogId = 192;
inline constexpr int kPinList = 1302;
inline constexpr int kPinViaButton = 1311;

class PinDialog : public ElemFrameDialog {
 public:
  PinDialog(PinDlgModel& model, QWidget* owner);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceList();
};

// Tests: while set, the script runs in place of the user's session (the
// dialog closes as with "閉じる" after it unless the script closed it).
void PinDlg_SetScript(std::function<void(PinDialog&)> script);
