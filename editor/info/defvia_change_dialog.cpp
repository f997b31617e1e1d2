/*
 * Opens the change dialogs for a signal via and for a pin over one shared template, each around
 * its own model. An opener first asks the hook, then builds the model as a local and hands it to
 * ElemDlg_Launch with a set-up callback. The set-up wires the detail button: the detail dialog
 * runs, the model is told that it closed, and the frame is refreshed.
 */
#include "editor/info/defvia_change_dialog.h"

#include "editor/info/defvia_change_model.h"
#include "editor/info/defvia_detail_dialog.h"
#include "editor/info/elem_frame_dialog.h"
#include "editor/common/element_dialogs.h"
#include "editor/common/via_detail_rec.h"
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

// The via lines after the detail dialog, line 1 selected.
constexpr int kDefViaLine = 1;

}  // namespace

const zev::DlgTemplate& DefViaChangeDlg_Template() { return kTemplate; }

void DefViaChangeDlg_SetUp(ElemFrameDialog& d, SigViaDefViaDlgModel& model) {
  d.FillBelowButtons();
  // The handler holds references to the dialog and the model, so the model must live as long as
  // the button can be pressed.
  d.OnButton(kViaDetailButton, [&d, &model] {
    DefViaDetailDlg_Run(&d, nullptr, &model.Rec()->fig, true);
    model.DetailClosed();
    d.Refresh(kDefViaLine);
  });
}

void DefViaChangeDlg_SetUp(ElemFrameDialog& d, PinDefViaDlgModel& model) {
  // Without a shape the dialog keeps the place a fresh dialog gets.
  if (!model.HasShape()) d.setAttribute(Qt::WA_Moved, false);
  d.FillBelowButtons();
  d.OnButton(kViaDetailButton, [&d, &model] {
    {
      // The pin is looked up anew at each press, and it and its page are used only inside this
      // block, which ends the work context before DetailClosed and Refresh run. Without a context
      // or pin no detail opens, but the refresh still follows.
      ElemWorkContext c;
      DataPH* page = nullptr;
      QNFigRec* pin = c.ctx ? model.Pin(c.ctx, &page) : nullptr;
      if (pin) DefViaDetailDlg_Run(&d, page, pin, false);
    }
    model.DetailClosed();
    d.Refresh(kDefViaLine);
  });
}

int SigViaDefViaChangeDlg_Open(plat::Hwnd view, SigPair* pair) {
  // A nonzero answer from the hook ends the call as cancelled, before pair is read or a model is
  // built.
  if (ElemDlg_CallHook(kDlgSigViaDefViaChange, pair)) return kElemDlgCancel;
  // The casts rely on the caller: work must point to an EdtChnWorkRec and first to a SelectObj.
  SigViaDefViaDlgModel model(static_cast<EdtChnWorkRec*>(pair->work), static_cast<const SelectObj*>(pair->first));
  return ElemDlg_Launch(view, kTemplate, kSigViaDlgList, model, true,
                        [&model](ElemFrameDialog& d) { DefViaChangeDlg_SetUp(d, model); });
}

int PinDefViaChangeDlg_Open(plat::Hwnd view, void* selection, EditBatch* batch) {
  if (ElemDlg_CallHook(kDlgPinDefViaChange, selection)) return kElemDlgCancel;
  PinDefViaDlgModel model(static_cast<SelectObj*>(selection), batch, view);
  return ElemDlg_Launch(view, kTemplate, kSigViaDlgList, model, true,
                        [&model](ElemFrameDialog& d) { DefViaChangeDlg_SetUp(d, model); });
}
