/*
 * Runs the modal pin dialog over a model built on the caller's selection and edit batch.
 * PinDlg_Open offers the call to a hook first, then builds the model and the dialog, which borrow
 * from each other and live until the run returns. A script set beforehand drives the dialog in
 * place of exec, and the list is laid out again on each resize.
 */
#include "editor/info/pin_dialog.h"

#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <mutex>

#include "editor/common/element_dialogs.h"
#include "core/db/figures/figure_record.h"
#include "editor/info/pin_dlg_model.h"
#include "editor/info/via_detail_dialog.h"
#include "editor/common/via_detail_rec.h"
#include "editor/shell/editor_strings.h"

namespace {

constexpr zev::DlgControl kControls[] = {
    {zev::DlgKind::DefPushButton, 1, EDS_EPIN_CLOSE, 0, 0, 40, 14},
    {zev::DlgKind::PushButton, kPinViaButton, EDS_EPIN_VIA, 42, 0, 40, 14},
    {zev::DlgKind::ListBox, kPinList, 0, 0, 14, 220, 136},
};
constexpr zev::DlgTemplate kTemplate{kPinDialogId, zev::kDlgFontPGothic, 9, 220, 150, EDS_EPIN_PIN_CAPTION,
                                     kControls, 3};

std::mutex gScriptLock;
std::function<void(PinDialog&)> gScript;

}  // namespace

void PinDlg_SetScript(std::function<void(PinDialog&)> script) {
  std::lock_guard<std::mutex> g(gScriptLock);
  gScript = std::move(script);
}

PinDialog::PinDialog(PinDlgModel& model, QWidget* owner) : ElemFrameDialog(kTemplate, kPinList, model, owner, true) {
  // Without a shape the dialog keeps the place a fresh dialog gets.
  if (!model.HasShape()) setAttribute(Qt::WA_Moved, false);
  setSizeGripEnabled(true);
  setMinimumSize(size());
  PlaceList();
  OnButton(kPinViaButton, [this, &model] {
    // The number is copied out and the work context closed before the nested dialog runs; without
    // a pin it stays 0.
    int32_t viaNo = 0;
    {
      ElemWorkContext c;
      DataPH* page = nullptr;
      if (const QNFigRec* pin = c.ctx ? model.Pin(c.ctx, &page) : nullptr) viaNo = pin->tableNo;
    }
    ViaDetailDlg_Run(this, viaNo);
  });
}

void PinDialog::PlaceList() {
  QWidget* list = Control(kPinList);
  QWidget* button = Control(1);
  // Without the list or the button there is nothing to lay out.
  if (!list || !button) return;
  const int top = button->geometry().bottom() + 1;
  list->setGeometry(0, top, width(), std::max(0, height() - top));
}

void PinDialog::resizeEvent(QResizeEvent* event) {
  ElemFrameDialog::resizeEvent(event);
  PlaceList();
}

int PinDlg_Open(plat::Hwnd view, void* selection, EditBatch* batch) {
  if (ElemDlg_CallHook(kDlgPin, selection)) return kElemDlgCancel;
  PinDlgModel model(static_cast<SelectObj*>(selection), batch, view);
  return ElemDlg_RunModal(view, [&] {
    PinDialog d(model, static_cast<QWidget*>(view));
    std::function<void(PinDialog&)> script;
    {
      // Copied under the lock and run outside it, so a script may itself call PinDlg_SetScript
      // without deadlock.
      std::lock_guard<std::mutex> g(gScriptLock);
      script = gScript;
    }
    if (!script) return d.exec();
    script(d);
    // A result of 0 is taken as not yet closed.
    if (d.result() == 0) d.CloseWith(1);
    return d.result();
  });
}
