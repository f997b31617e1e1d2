/*
 * Builds and runs the figure line dialog for an information or a change session. Both openers
 * offer the request to the hook first and stop there if one is set. Otherwise Run makes the model,
 * builds the dialog from the constant template, sets its button texts, wires the centre button and
 * starts the session. ElemInfoDlg_Exec reads a script slot of its own, separate from the one
 * ElemDlg_Exec uses.
 */
#include "editor/info/figline_dialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

#include <mutex>

#include "editor/info/elem_frame_dialog.h"
#include "editor/common/element_dialogs.h"
#include "editor/info/figline_dlg_model.h"
#include "editor/info/level_select_dialog.h"

namespace {

std::mutex gScriptLock;
std::function<void(ElemFrameDialog&)> gScript;

constexpr zev::DlgControl kControls[] = {
    {zev::DlgKind::ListBox, kFigLineList, 0, 6, 6, 228, 150},
    {zev::DlgKind::DefPushButton, 1, 0, 60, 162, 50, 14},
    {zev::DlgKind::PushButton, kFigLineCentreButton, 0, 130, 162, 50, 14},
};
constexpr zev::DlgTemplate kTemplate{kFigLineDialogId, zev::kDlgFontPGothic, 9, 240, 182, 0, kControls, 3};
constexpr ElemControlText kTexts[] = {{1, "閉じる"}, {kFigLineCentreButton, kFigLineCentreCaption}};

int Run(plat::Hwnd view, ElemPair* pair, bool change, EditBatch* batch = nullptr) {
  // The model stands outside the lambda so that it outlives the dialog and the button handler,
  // which both refer to it. With a null batch EditLevel refuses to move the line.
  FigLineDlgModel model(pair, change, &LogLevelDlg_Run, batch);
  return ElemDlg_RunModal(view, [&] {
    ElemFrameDialog d(kTemplate, kFigLineList, model, static_cast<QWidget*>(view), change);
    FigLineDlg_Dress(d);
    if (auto* b = qobject_cast<QPushButton*>(d.Control(kFigLineCentreButton))) {
      b->setEnabled(model.CentreEnabled());
      // In information mode the button is there but does nothing.
      if (change) QObject::connect(b, &QPushButton::clicked, &d, [&d, &model] { model.CopyCentre(&d); });
    }
    return ElemInfoDlg_Exec(d);
  });
}

}  // namespace

const zev::DlgTemplate& FigLineDlg_Template() { return kTemplate; }
void FigLineDlg_Dress(ElemFrameDialog& d) { ElemInfoDlg_SetTexts(d, kTexts, 2); }

void ElemInfoDlg_SetTexts(ElemFrameDialog& d, const ElemControlText* texts, int count) {
  for (int i = 0; i < count; ++i) {
    const QString t = QString::fromUtf8(texts[i].text);
    QWidget* w = d.Control(texts[i].id);
    // Buttons and labels take a text; a control of another kind, or an id that gives no control,
    // is passed over.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
  }
}

void ElemInfoDlg_SetScript(std::function<void(ElemFrameDialog&)> script) {
  std::lock_guard<std::mutex> g(gScriptLock);
  gScript = std::move(script);
}

int ElemInfoDlg_Exec(ElemFrameDialog& d) {
  std::function<void(ElemFrameDialog&)> script;
  {
    std::lock_guard<std::mutex> g(gScriptLock);
    // The copy lets the script run without the lock, so it may itself set another script.
    script = gScript;
  }
  if (!script) return d.exec();
  script(d);
  if (d.result() == 0) d.CloseWith(1);
  return d.result();
}

int FigLineInfoDlg_Open(plat::Hwnd view, ElemPair* pair) {
  if (ElemDlg_CallHook(kDlgFigLineInfo, pair)) return kElemDlgCancel;
  return Run(view, pair, false);
}

int FigLineChangeDlg_Open(plat::Hwnd view, void* pair, EditBatch* batch) {
  if (ElemDlg_CallHook(kDlgFigLineChange, pair)) return kElemDlgCancel;
  // A signal line's {0, work record} has the layout of a figure pair whose
  // page is empty; the work record begins with its figure record.
  return Run(view, static_cast<ElemPair*>(pair), true, batch);
}
