/*
 * Opens the plane list in an information mode and a change mode that share one template. Each
 * entry point offers the call to a hook first and returns cancel if the hook takes it; otherwise
 * it runs the dialog over a local model.
 */
#include "editor/info/plane_dialog.h"

#include "editor/info/elem_frame_dialog.h"
#include "editor/common/element_dialogs.h"
#include "editor/info/plane_dlg_model.h"
#include "editor/shell/editor_strings.h"

namespace {

constexpr zev::DlgControl kControls[] = {
    {zev::DlgKind::ListBox, kPlaneList, 0, 4, 4, 212, 104},
    {zev::DlgKind::DefPushButton, 1, EDS_EPIN_CLOSE, 170, 112, 46, 14},
};
constexpr zev::DlgTemplate kTemplate{kPlaneDialogId, zev::kDlgFontPGothic, 9, 220, 130, EDS_EPIN_PLANE_CAPTION,
                                     kControls, 2};

}  // namespace

const zev::DlgTemplate& PlaneDlg_Template() { return kTemplate; }

int PlaneInfoDlg_Open(plat::Hwnd view, DataPH* plane) {
  if (ElemDlg_CallHook(kDlgPlaneInfo, plane)) return kElemDlgCancel;
  PlaneDlgModel model(plane, false);
  return ElemDlg_Launch(view, kTemplate, kPlaneList, model, false);
}

int PlaneChangeDlg_Open(plat::Hwnd view, DataPH** plane, EditBatch* batch) {
  // When the hook takes the call, the caller's page pointer is left as it was.
  if (ElemDlg_CallHook(kDlgPlaneChange, *plane)) return kElemDlgCancel;
  PlaneDlgModel model(*plane, true, batch, view);
  const int answer = ElemDlg_Launch(view, kTemplate, kPlaneList, model, true);
  *plane = model.Page();  // a level move leaves the plane on a new page
  return answer;
}
