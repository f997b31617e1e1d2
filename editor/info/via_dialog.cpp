/*
 * Joins a control template to a ViaDlgModel, which supplies the lines and carries out the edits
 * while the shared element frame runs the window. A hook that answers nonzero takes the dialog's
 * place, and the caller then gets the cancel code.
 */
#include "editor/info/via_dialog.h"

#include "core/db/figures/figure_record.h"
#include "editor/info/elem_frame_dialog.h"
#include "editor/common/element_dialogs.h"
#include "editor/info/via_detail_dialog.h"
#include "editor/info/via_dlg_model.h"
#include "editor/shell/editor_strings.h"

namespace {

// The button "ＶＩＡ" shares its text with the void data list's; captions come
// from the models.
constexpr zev::DlgControl kControls[] = {
    {zev::DlgKind::DefPushButton, 1, EDS_ELST_CLOSE, 0, 0, 40, 14},
    {zev::DlgKind::PushButton, kViaDetailButton, EDS_VOID_DATA_VIAS, 44, 0, 40, 14},
    {zev::DlgKind::ListBox, kViaDlgList, 0, 0, 16, 200, 112},
};
constexpr zev::DlgTemplate kTemplate{190, zev::kDlgFontPGothic, 9, 200, 128, 0, kControls, 3};

}  // namespace

const zev::DlgTemplate& ViaDlg_Template() { return kTemplate; }

int ViaDlg_Open(plat::Hwnd view, ElemPair* pair) {
  if (ElemDlg_CallHook(kDlgVia, pair)) return kElemDlgCancel;
  ViaDlgModel model(pair->page, pair->rec);
  return ElemDlg_Launch(view, kTemplate, kViaDlgList, model, true, [pair](ElemFrameDialog& d) {
    // The number is read at the click, so a via number changed earlier in the same session is the
    // one detailed.
    d.OnButton(kViaDetailButton, [&d, pair] { ViaDetailDlg_Run(&d, pair->rec->tableNo); });
  });
}
