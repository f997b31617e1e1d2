/*
 * Runs the signal via dialog over the work record that the pair carries. A hook is asked first,
 * and when it takes the call no dialog is built and the result is cancel. Otherwise the model
 * edits that record in place while the dialog is up.
 */
#include "editor/info/elem_frame_dialog.h"
#include "editor/common/element_dialogs.h"
#include "editor/info/sigvia_dlg_model.h"
#include "editor/info/via_detail_dialog.h"
#include "editor/info/via_dialog.h"
#include "editor/shell/editor_strings.h"

namespace {

// The button "ＶＩＡ" shares its text with the void data list's; captions come
// from the models.
constexpr zev::DlgControl kControls[] = {
    {zev::DlgKind::DefPushButton, 1, EDS_ELST_CLOSE, 0, 0, 40, 14},
    {zev::DlgKind::PushButton, kViaDetailButton, EDS_VOID_DATA_VIAS, 44, 0, 40, 14},
    {zev::DlgKind::ListBox, kSigViaDlgList, 0, 0, 16, 200, 124},
};
constexpr zev::DlgTemplate kTemplate{192, zev::kDlgFontPGothic, 9, 200, 140, 0, kControls, 3};

}  // namespace

const zev::DlgTemplate& SigViaDlg_Template() { return kTemplate; }

int SigViaPinDlg_Open(plat::Hwnd view, SigPair* pair) {
  if (ElemDlg_CallHook(kDlgSigViaPin, pair)) return kElemDlgCancel;
  auto* work = static_cast<EdtChnWorkRec*>(pair->work);
  SigViaDlgModel model(work, static_cast<const SelectObj*>(pair->first));
  return ElemDlg_Launch(view, kTemplate, kSigViaDlgList, model, true, [work](ElemFrameDialog& d) {
    // The number is read at each press, not at opening, so after an edit the detail dialog shows
    // the pads of the new via.
    d.OnButton(kViaDetailButton, [&d, work] { ViaDetailDlg_Run(&d, work->fig.tableNo); });
  });
}
