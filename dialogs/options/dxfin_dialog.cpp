// The DXF input dialog's window and its export.
#include "dialogs/options/dxfin_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstring>

#include "core/tables/line_table.h"
#include "dialogs/options/idf_model.h"
#include "dialogs/options/option_frame.h"
#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/level_row_dialog.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/file_dialog.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"

namespace zev {

// Shows fifteen file rows over a DxfInModel and lets the user give each a file, a line number and
// a level. Every edit takes the same path: the handler passes the new value to the model, then
// ShowRow rereads that row's texts from the model, so the controls hold no state of their own.
// Take and clear carry no row number and work on the model's current row, which a radio button or
// a field gaining focus sets beforehand. DLG_DXFIN builds the model from the record and the
// context's level and line tables, then runs the window or the test hook.
DxfInDialog::DxfInDialog(DxfInModel& model) : OptionDialog(kDxfInTemplate), model_(model) {
  list_ = ZevColumnList::ReplaceControl(this, kDxfInListId, kIdfColumns, [this](int index) {
    // List positions count from 0 and levels from 1, so position 0 shows level 1.
    return LbRow{LbTexts(LevelListCells(model_.Level(index + 1))), 0};
  });
  list_->SetCount(model_.LevelCount());
  list_->LayoutHeaders();
  auto* start = static_cast<QPushButton*>(Control(1));
  connect(start, &QPushButton::clicked, this, &DxfInDialog::accept);
  auto take = [this] {
    model_.TakeListItem(list_->currentRow());
    ShowRow(model_.Current());
  };
  connect(list_, &QListWidget::itemDoubleClicked, this, take);
  connect(static_cast<QPushButton*>(Control(kDxfInTakeId)), &QPushButton::clicked, this, take);
  connect(static_cast<QPushButton*>(Control(kDxfInClearId)), &QPushButton::clicked, this, [this] {
    model_.ClearLevel();
    ShowRow(model_.Current());
  });
  for (int r = 0; r < kDxfInFiles; ++r) {
    const DxfInRowIds& ids = kDxfInRowIds[r];
    // Typing goes through the keyboard boxes opened on focus, so the fields themselves only
    // display.
    for (int id : {ids.file, ids.line, ids.level}) static_cast<QLineEdit*>(Control(id))->setReadOnly(true);
    connect(static_cast<QRadioButton*>(Control(ids.radio)), &QRadioButton::clicked, this, [this, r] {
      model_.SelectRow(r);
      ShowCurrent();
    });
    OnFocusIn(Control(ids.level), start, [this, r] {
      model_.SelectRow(r);
      ShowCurrent();
      int32_t v = 0;
      // The level the row has already leaves its edit as it is.
      if (QuilletInteger(this, &v, 0, model_.LevelCount(), 1, 0) == 1 && model_.TypedLevel(r, v)) ShowRow(r);
    });
    OnFocusIn(Control(ids.line), start, [this, r] {
      model_.SelectRow(r);
      ShowCurrent();
      int32_t v = 0;
      // Without line rows the range would be 1 to 0; the floor of 1 keeps it valid.
      const int rows = std::max(1, model_.LineRows());
      if (QuilletInteger(this, &v, 1, rows, 1, 0) == 1 && model_.TypedLine(r, v)) ShowRow(r);
    });
    OnFocusIn(Control(ids.file), start, [this, r] {
      model_.SelectRow(r);
      ShowCurrent();
      char text[261] = {};
      const QString shown = static_cast<QLineEdit*>(Control(kDxfInRowIds[r].file))->text();
      const std::string now = plat::ToSjis(shown.toStdString());
      // At most 260 bytes are copied into the zeroed 261, so the text stays terminated.
      std::strncpy(text, now.c_str(), sizeof text - 1);
      if (QuilletString(this, text, 260, 1, 1) == 1) {
        model_.TypedFile(r, text);
        ShowRow(r);
      }
    });
    connect(static_cast<QPushButton*>(Control(ids.browse)), &QPushButton::clicked, this, [this, r] {
      if (r > 0) {
        model_.SelectRow(r);
        ShowCurrent();
      }
      plat::FileDialogCall call;
      call.kind = plat::FileDialogKind::Open;
      call.filters = {{ZevLoadString(kStrDxfInFilter), "*.dxf"}};
      call.name = "*.dxf";
      const std::string chosen = plat::RunFileDialog(call);
      // No chosen path leaves the row's entry untouched.
      if (chosen.empty()) return;
      model_.ChosenFile(r, chosen);
      ShowRow(r);
    });
    ShowRow(r);
  }
  ShowCurrent();
  start->setFocus();
}

void DxfInDialog::ShowRow(int row) {
  const DxfInRowIds& ids = kDxfInRowIds[row];
  static_cast<QLineEdit*>(Control(ids.file))->setText(QString::fromStdString(model_.FileText(row)));
  static_cast<QLineEdit*>(Control(ids.line))->setText(QString::fromStdString(model_.LineText(row)));
  static_cast<QLineEdit*>(Control(ids.level))->setText(QString::fromStdString(model_.LevelText(row)));
}

void DxfInDialog::ShowCurrent() {
  // setChecked does not emit clicked, so marking the row here does not run the radio handlers
  // again.
  for (int r = 0; r < kDxfInFiles; ++r)
    static_cast<QRadioButton*>(Control(kDxfInRowIds[r].radio))->setChecked(r == model_.Current());
}

void DxfInDialog::accept() {
  std::string notice;
  // A failed check shows the model's notice and returns before the base accept, so the dialog
  // stays open with its entries.
  if (!model_.CheckStart(&notice)) {
    plat::MessageBox(this, notice, kZevCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  OptionDialog::accept();
}

}  // namespace zev

namespace {

DxfInDialogHook g_dxfInHook = nullptr;

}  // namespace

void DLG_DXFINSetTestHook(DxfInDialogHook hook) { g_dxfInHook = hook; }

int DLG_DXFIN(DxfInParam* param) {
  return zev::RunOptionExport(
      param, param ? param->files[0].fileName : nullptr, zev::ZevLoadString(zev::kStrDxfInFileHead), [param] {
        // Only an answer of 1 counts as OK; the hook runs before the tables are opened.
        if (g_dxfInHook) return g_dxfInHook(param) == 1 ? zev::kModalOk : zev::kModalCancel;
        DDMContext* ctx = param->files[0].context;
        const auto* levels = static_cast<const LevelCopyHead*>(ctx ? DDM_OpenLevelTable(ctx) : nullptr);
        const auto* lines = static_cast<const int32_t*>(ctx ? DDM_OpenLineLineTable(ctx) : nullptr);
        // A missing line table gives 0 rows. The dialog keeps a reference to the model, so the
        // model must be declared first and outlive it.
        zev::DxfInModel model(param, levels, lines ? lines[0] : 0);
        zev::DxfInDialog dlg(model);
        return dlg.RunModal();
      });
}
