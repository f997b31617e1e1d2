// The IDF output dialog's window and its export.
#include "dialogs/options/idf_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/options/option_frame.h"
#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/level_row_dialog.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/file_dialog.h"
#include "platform/msgbox.h"

namespace zev {

// Connects the window's controls to an IdfModel and runs the export around it. Each button or
// keypad entry changes the model first and then calls ShowAll, which writes the model's state back
// into the controls, so the window holds no level or thickness of its own. The edit boxes are
// read-only and open a number pad when they get the focus. DLG_IDFOUT builds the model on the
// caller's record, shows the dialog and reports OK or Cancel to RunOptionExport. The model is held
// by reference and must outlive the dialog.
IdfDialog::IdfDialog(IdfModel& model) : OptionDialog(kIdfTemplate), model_(model) {
  list_ = ZevColumnList::ReplaceControl(this, kIdfListId, kIdfColumns, [this](int index) {
    return LbRow{LbTexts(LevelListCells(model_.Row(index))), 0};
  });
  list_->SetCount(model_.LevelCount());
  list_->LayoutHeaders();
  auto* output = static_cast<QPushButton*>(Control(1));
  connect(output, &QPushButton::clicked, this, &IdfDialog::accept);
  for (int box = 0; box < kIdfBoxes; ++box) {
    auto* edit = static_cast<QLineEdit*>(Control(kIdfEditIds[box]));
    edit->setReadOnly(true);
    connect(static_cast<QPushButton*>(Control(kIdfTakeIds[box])), &QPushButton::clicked, this, [this, box] {
      // With no row selected the index may be negative; Take ignores that, and ShowAll then merely
      // repeats the old state.
      model_.Take(box, list_->currentRow());
      ShowAll();
    });
    connect(static_cast<QPushButton*>(Control(kIdfClearIds[box])), &QPushButton::clicked, this, [this, box] {
      model_.Clear(box);
      ShowAll();
    });
    OnFocusIn(edit, output, [this, box] {
      int32_t v = 0;
      // The pad takes row numbers counted from 1, up to the level count, and 0 to clear the box.
      // Any result but 1 leaves the model untouched.
      if (QuilletInteger(this, &v, 0, model_.LevelCount(), 1, 0) == 1) {
        model_.Typed(box, v);
        ShowAll();
      }
    });
  }
  auto* thickness = static_cast<QLineEdit*>(Control(kIdfThicknessId));
  thickness->setReadOnly(true);
  OnFocusIn(thickness, output, [this] {
    double v = 0;
    if (QuilletFloat(this, &v, 0, 99, 1, 0) == 1) {
      model_.SetThickness(v);
      ShowAll();
    }
  });
  // ShowAll also triggers this when it changes the check mark, but it then only writes back the
  // value it has just read from the model.
  connect(static_cast<QCheckBox*>(Control(kIdfNoHolesId)), &QCheckBox::toggled, this,
          [this](bool on) { model_.SetNoDrilledHoles(on); });
  connect(static_cast<QPushButton*>(Control(kIdfBrowseId)), &QPushButton::clicked, this, [this] {
    plat::FileDialogCall call;
    call.kind = plat::FileDialogKind::Open;
    call.owner = this;
    call.filters = {{ZevLoadString(kStrIdfFilter), "*.*"}};
    call.name = "*.*";
    const std::string chosen = plat::RunFileDialog(call);
    // An empty result means no file was chosen, so the earlier output name stays.
    if (chosen.empty()) return;
    model_.ChooseFile(chosen);
    ShowAll();
  });
  ShowAll();
}

void IdfDialog::ShowAll() {
  static_cast<QLabel*>(Control(kIdfFileId))->setText(QString::fromStdString(model_.FileText()));
  for (int box = 0; box < kIdfBoxes; ++box) {
    static_cast<QLineEdit*>(Control(kIdfEditIds[box]))->setText(QString::fromStdString(model_.BoxText(box)));
    QWidget* take = Control(kIdfTakeIds[box]);
    // A disabled button hands its focus on to the next control, here the
    // box's edit, which would open the keyboard: "出力" takes it instead.
    if (!model_.TakeEnabled(box) && take->hasFocus()) Control(1)->setFocus(Qt::OtherFocusReason);
    take->setEnabled(model_.TakeEnabled(box));
  }
  static_cast<QLineEdit*>(Control(kIdfThicknessId))->setText(QString::fromStdString(model_.ThicknessText()));
  static_cast<QCheckBox*>(Control(kIdfNoHolesId))->setChecked(model_.NoDrilledHoles());
}

// Returning before the base accept keeps the dialog open after the message, so the missing level
// can still be chosen.
void IdfDialog::accept() {
  std::string notice;
  if (!model_.CheckOutput(&notice)) {
    plat::MessageBox(this, notice, kZevCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  OptionDialog::accept();
}

}  // namespace zev

namespace {

IdfOutDialogHook g_idfOutHook = nullptr;

}  // namespace

void DLG_IDFOUTSetTestHook(IdfOutDialogHook hook) { g_idfOutHook = hook; }

int DLG_IDFOUT(IdfOutParam* param) {
  return zev::RunOptionExport(
      param, param ? param->outName : nullptr, zev::ZevLoadString(zev::kStrIdfFileLabel), [param] {
        const auto* levels =
            static_cast<const LevelCopyHead*>(param->context ? DDM_OpenLevelTable(param->context) : nullptr);
        // Constructing the model resets the levels, thickness and holes switch in the record. It
        // must come before the hook, or it would wipe the values the hook sets.
        zev::IdfModel model(param, levels);
        if (g_idfOutHook) {
          std::string notice;
          // The hook's 1 counts as OK only if the same check passes that the window makes; the
          // notice is dropped and no message appears.
          return g_idfOutHook(param) == 1 && model.CheckOutput(&notice) ? zev::kModalOk : zev::kModalCancel;
        }
        zev::IdfDialog dlg(model);
        return dlg.RunModal();
      });
}
