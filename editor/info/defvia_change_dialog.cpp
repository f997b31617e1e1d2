#include "editor/info/defvia_change_dialog.h"

#include "editor/info/defvia_change_model.h"
#include "editor/info/elem_frame_dialog.h"
#include "editor/info/element_dialogs.h"
#include "editor/info/via_dialog.h"
#include "editor/shell/editor_strings.h"

namespace {

// The button "ＶＩＡ" shares its text with the void data list's; captions come
// from the models.
constexpr zev::DlgControl kControls[] = {
    {zev::DlgKind::DefPushButton, 1, EDS_ELST_CLOSE, 0, 0, 40, 14},
    {zev::DlgKind::PushButton, kViaDetailButton, EDS_VOID_DATA_VIAS, 44, 0, 40, 14},
    {zev::DlgKind::ListBox, kSigViaDlgList, 0, 0, 16, 210, 124},
};
constexpr zev::DlgTemplate kTemplate{251, zev::kDlgFontPGothic, 9, 210, 140, 0, kControls, 3};

}  // namespace

const zev::DlgTemplate& DefViaChangeDlg_Template() { return kTemplate; }

int SigViaDefViaChangeDlg_Open(plat::Hwnd view, SigPair* pair) {
  if (ElemDlg_CallHook(kDlgSigViaDefViaChange, pair)) return kElemDlgCancel;
  SigViaDefViaDlgModel model(static_cast<EdtChnWorkRec*>(pair->work), static_cast<const SelectObj*>(pair->first));
  return ElemDlg_Launch(view, kTemplate, kSigViaDlgList, model, true);
}
