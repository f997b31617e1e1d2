/*
 * Builds the part information and part change dialogs from two templates and runs them over one
 * PartDlgModel. Both share the list and the close button; the change dialog adds the controls of
 * the assign log, which read and write the one log object behind PartDlg_AssignLog directly. In
 * change mode the log is prepared before the window is built and written after it ends, whichever
 * way it was closed.
 */
#include "editor/info/part_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "editor/info/elem_frame_dialog.h"
#include "editor/common/element_dialogs.h"
#include "editor/info/figline_dialog.h"
#include "editor/info/part_dlg_model.h"
#include "editor/nets/assign_log.h"
#include "editor/parts/elem_pick_list.h"
#include "platform/paths.h"

namespace {

constexpr zev::DlgControl kInfoControls[] = {
    {zev::DlgKind::ListBox, kPartList, 0, 6, 6, 228, 150},
    {zev::DlgKind::DefPushButton, 1, 0, 95, 162, 50, 14},
};
constexpr zev::DlgTemplate kInfoTemplate{kPartInfoDialogId, zev::kDlgFontPGothic, 9, 240, 182, 0,
                                         kInfoControls, 2};

constexpr zev::DlgControl kChangeControls[] = {
    {zev::DlgKind::ListBox, kPartList, 0, 6, 6, 228, 160},
    {zev::DlgKind::Static, kPartLogLabel, 0, 6, 172, 120, 10},
    {zev::DlgKind::Static, kPartLogName, 0, 6, 184, 228, 10},
    {zev::DlgKind::CheckBox, kPartLogAppend, 0, 130, 170, 40, 12},
    {zev::DlgKind::PushButton, kPartLogBrowse, 0, 184, 169, 50, 14},
    {zev::DlgKind::DefPushButton, 1, 0, 95, 200, 50, 14},
};
// The 6 has to match the number of entries in kChangeControls.
constexpr zev::DlgTemplate kChangeTemplate{kPartChangeDialogId, zev::kDlgFontPGothic, 9, 240, 220,
                                           0, kChangeControls, 6};

// Used for both templates, although the information dialog has just the close button of these. The
// count 4 in PartDlg_Dress goes with this table.
constexpr ElemControlText kTexts[] = {
    {1, "閉じる"}, {kPartLogLabel, "ｱｻｲﾝ名変更ﾛｸﾞﾌｧｲﾙ名"}, {kPartLogAppend, "追加"}, {kPartLogBrowse, "参照"}};

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())); }

void ShowLogName(ElemFrameDialog& d) {
  if (auto* l = qobject_cast<QLabel*>(d.Control(kPartLogName)))
    l->setText(Q(plat::DisplayPath(PartDlg_AssignLog().name)));
}

int Run(plat::Hwnd view, ElemPickEntry* entry, bool change, EditBatch* batch) {
  PartDlgModel model(entry, change, batch);
  // Must run before any edit, as it keeps the assign name that WriteLog later compares with, and
  // before ShowLogName, as it may fill in the log's name.
  if (change) model.OpenLog();
  return ElemDlg_RunModal(view, [&] {
    ElemFrameDialog d(change ? kChangeTemplate : kInfoTemplate, kPartList, model, static_cast<QWidget*>(view),
                      change);
    PartDlg_Dress(d);
    if (change) {
      ShowLogName(d);
      if (auto* c = qobject_cast<QCheckBox*>(d.Control(kPartLogAppend))) {
        // The check box starts from the shared log, so the choice carries over from one opening to
        // the next.
        c->setChecked(PartDlg_AssignLog().append);
        QObject::connect(c, &QCheckBox::toggled, &d, [](bool on) { PartDlg_AssignLog().append = on; });
      }
      if (auto* b = qobject_cast<QPushButton*>(d.Control(kPartLogBrowse)))
        QObject::connect(b, &QPushButton::clicked, &d, [&d] {
          // A copy goes to the file dialog; the log's name is replaced only when a file was
          // chosen.
          std::string name = PartDlg_AssignLog().name;
          if (AclFileDialog(&d, 2, &name)) PartDlg_AssignLog().name = name;
          ShowLogName(d);
        });
    }
    const int result = ElemInfoDlg_Exec(d);
    // Closed by "閉じる", Cancel or Esc: the assign change goes to the log.
    if (change) model.WriteLog(&d);
    return result;
  });
}

}  // namespace

const zev::DlgTemplate& PartInfoDlg_Template() { return kInfoTemplate; }
const zev::DlgTemplate& PartChangeDlg_Template() { return kChangeTemplate; }
void PartDlg_Dress(ElemFrameDialog& d) { ElemInfoDlg_SetTexts(d, kTexts, 4); }

int PartInfoDlg_Open(plat::Hwnd view, void* entry) {
  // When a hook answers, no window is opened and the caller gets the cancel result.
  if (ElemDlg_CallHook(kDlgPartInfo, entry)) return kElemDlgCancel;
  return Run(view, static_cast<ElemPickEntry*>(entry), false, nullptr);
}

int PartChangeDlg_Open(plat::Hwnd view, void* entry, EditBatch* batch) {
  if (ElemDlg_CallHook(kDlgPartChange, entry)) return kElemDlgCancel;
  return Run(view, static_cast<ElemPickEntry*>(entry), true, batch);
}
