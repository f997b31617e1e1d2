/*
 * Opens one text dialog in two modes, which differ only in the change flag and the batch handed to
 * the model. Information mode passes no batch, change mode passes the caller's. Each opener asks
 * its own hook first and returns cancel when the hook takes the call.
 */
#include "editor/info/text_dialog.h"

#include "editor/info/elem_frame_dialog.h"
#include "editor/common/element_dialogs.h"
#include "editor/info/figline_dialog.h"
#include "editor/info/level_select_dialog.h"
#include "editor/info/text_dlg_model.h"

namespace {

constexpr zev::DlgControl kControls[] = {
    {zev::DlgKind::ListBox, kTextList, 0, 6, 6, 228, 130},
    {zev::DlgKind::DefPushButton, 1, 0, 95, 142, 50, 14},
};
constexpr zev::DlgTemplate kTemplate{kTextDialogId, zev::kDlgFontPGothic, 9, 240, 162, 0, kControls, 2};
constexpr ElemControlText kTexts[] = {{1, "閉じる"}};

int Run(plat::Hwnd view, by_flag::Found* entry, bool change, EditBatch* batch) {
  // The model lives outside the modal call because the dialog works on it until it closes.
  TextDlgModel model(entry, change, &LogLevelDlg_Run, batch);
  return ElemDlg_RunModal(view, [&] {
    ElemFrameDialog d(kTemplate, kTextList, model, static_cast<QWidget*>(view), change);
    TextDlg_Dress(d);
    return ElemInfoDlg_Exec(d);
  });
}

}  // namespace

const zev::DlgTemplate& TextDlg_Template() { return kTemplate; }
// The template gives the close button no string number, so its caption is set here, before the
// dialog runs.
void TextDlg_Dress(ElemFrameDialog& d) { ElemInfoDlg_SetTexts(d, kTexts, 1); }

int TextInfoDlg_Open(plat::Hwnd view, void* entry) {
  if (ElemDlg_CallHook(kDlgTextInfo, entry)) return kElemDlgCancel;
  return Run(view, static_cast<by_flag::Found*>(entry), false, nullptr);
}

int TextChangeDlg_Open(plat::Hwnd view, void* entry, EditBatch* batch) {
  if (ElemDlg_CallHook(kDlgTextChange, entry)) return kElemDlgCancel;
  return Run(view, static_cast<by_flag::Found*>(entry), true, batch);
}
