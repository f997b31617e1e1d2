// The parameter comparison's window and its export.
#include "dialogs/tools/param_compare_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "dialogs/zevdlg_strings.h"
#include "platform/file_dialog.h"
#include "platform/instances.h"
#include "platform/paths.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

// Positions and sizes are in dialog units, and the group boxes carry id -1 because nothing looks
// them up. The constructor, TakeBoxes and ShowState reach the check boxes through kPcBoxIds, so an
// id changed here must be changed there too.
constexpr DlgControl kControls[] = {
    {DlgKind::GroupBox, -1, kStrPcFilesGroup, 6, 4, 319, 92},
    {DlgKind::GroupBox, -1, kStrPcMasterGroup, 12, 16, 307, 34},
    {DlgKind::Edit, kPcMasterEditId, 0, 20, 31, 268, 12},
    {DlgKind::PushButton, kPcBrowseId, kStrPcBrowse, 294, 30, 18, 14},
    {DlgKind::GroupBox, -1, kStrPcCurrentGroup, 12, 54, 307, 34},
    {DlgKind::Static, kPcCurrentId, kStrPcStatic, 20, 69, 292, 12},
    {DlgKind::GroupBox, -1, kStrPcTablesGroup, 6, 100, 319, 38},
    {DlgKind::PushButton, kPcAllId, kStrPcAll, 14, 115, 30, 14},
    {DlgKind::CheckBox, 1726, kStrPcBoxVia, 52, 117, 36, 10},
    {DlgKind::CheckBox, 1756, kStrPcBoxApSize, 92, 117, 52, 10},
    {DlgKind::CheckBox, 1060, kStrPcBoxLine, 148, 117, 40, 10},
    {DlgKind::CheckBox, 1063, kStrPcBoxHole, 192, 117, 34, 10},
    {DlgKind::CheckBox, 1062, kStrPcBoxDefVia, 230, 117, 46, 10},
    {DlgKind::CheckBox, 1061, kStrPcBoxLevel, 280, 117, 40, 10},
    {DlgKind::ListBox, kPcListId, 0, 6, 144, 319, 176},
    {DlgKind::DefPushButton, kPcCompareId, kStrPcCompare, 6, 328, 52, 16},
    {DlgKind::PushButton, kPcExcelId, kStrPcExcel, 62, 328, 52, 16},
    {DlgKind::PushButton, kPcSaveId, kStrPcSave, 118, 328, 56, 16},
    {DlgKind::PushButton, kPcShowId, kStrPcShow, 178, 328, 56, 16},
    {DlgKind::Edit, kPcUnusedEditId, 0, 238, 328, 20, 14, true},
    {DlgKind::PushButton, kPcCloseId, kStrPcClose, 273, 328, 52, 16},
};

}  // namespace

// The size leaves a margin round the table above: the outer groups end at 6 + 319 = 325 of 331
// units, the bottom buttons at 328 + 16 = 344 of 351.
const DlgTemplate kParamCompareTemplate{102,       "ＭＳ ゴシック", 9, 331, 351, kStrPcCaption,
                                        kControls, static_cast<int>(std::size(kControls))};

// The dialog holds the model by reference, so the model must outlive it. Handlers that change what
// is shown act on the model first and then call ShowState.
ParamCompareDialog::ParamCompareDialog(ParamCompareModel& model, QWidget* parent)
    : TemplateDialog(kParamCompareTemplate, parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      model_(model) {
  static_cast<QLabel*>(Control(kPcCurrentId))->setText(QString::fromStdString(plat::DisplayPath(model_.CurrentPath())));
  Control(kPcUnusedEditId)->setEnabled(false);
  auto* list = static_cast<QListWidget*>(Control(kPcListId));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* edit = static_cast<QLineEdit*>(Control(kPcMasterEditId));
  // textEdited fires for the user's typing but not for setText, so ShowState can fill the field
  // without coming back here.
  connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { model_.masterText = text.toStdString(); });
  auto button = [this](int id) { return static_cast<QPushButton*>(Control(id)); };
  connect(button(kPcBrowseId), &QPushButton::clicked, this, &ParamCompareDialog::Browse);
  connect(button(kPcAllId), &QPushButton::clicked, this, [this] {
    model_.AllTables();
    ShowState();
  });
  connect(button(kPcCompareId), &QPushButton::clicked, this, [this] {
    // Compare works from the model, so the controls are copied into it first.
    TakeBoxes();
    model_.Compare();
    ShowState();
  });
  connect(button(kPcShowId), &QPushButton::clicked, this, [this] {
    model_.ShowErrors();
    ShowState();
  });
  connect(button(kPcSaveId), &QPushButton::clicked, this, &ParamCompareDialog::Save);
  connect(button(kPcExcelId), &QPushButton::clicked, this, [] { plat::OpenDocument(ParamCompareModel::TempCsvPath()); });
  connect(button(kPcCloseId), &QPushButton::clicked, this, &QDialog::reject);
  // toggled also fires when ShowState calls setChecked; the handler then stores the value the
  // model already has. The index is captured by value because the loop is over when the signal
  // comes.
  for (int i = 0; i < kCmpSwitches; ++i) {
    connect(static_cast<QCheckBox*>(Control(kPcBoxIds[i])), &QCheckBox::toggled, this,
            [this, i](bool on) { model_.boxes[i] = on; });
  }
  ShowState();
}

void ParamCompareDialog::TakeBoxes() {
  for (int i = 0; i < kCmpSwitches; ++i) model_.boxes[i] = static_cast<QCheckBox*>(Control(kPcBoxIds[i]))->isChecked();
  model_.masterText = static_cast<QLineEdit*>(Control(kPcMasterEditId))->text().toStdString();
}

// Copies the model to the controls, the opposite of TakeBoxes. The master text is set only when it
// differs, since setText would move the cursor to the end. The list is rebuilt each time, so its
// selection is lost.
void ParamCompareDialog::ShowState() {
  for (int i = 0; i < kCmpSwitches; ++i) {
    auto* box = static_cast<QCheckBox*>(Control(kPcBoxIds[i]));
    if (box->isChecked() != model_.boxes[i]) box->setChecked(model_.boxes[i]);
  }
  auto* edit = static_cast<QLineEdit*>(Control(kPcMasterEditId));
  if (edit->text().toStdString() != model_.masterText) edit->setText(QString::fromStdString(model_.masterText));
  Control(kPcCompareId)->setEnabled(model_.CompareEnabled());
  for (int id : {kPcSaveId, kPcShowId, kPcExcelId}) Control(id)->setEnabled(model_.ResultsEnabled());
  auto* list = static_cast<QListWidget*>(Control(kPcListId));
  QStringList lines;
  for (const std::string& l : model_.ListLines()) lines << QString::fromStdString(l);
  list->clear();
  list->addItems(lines);
}

void ParamCompareDialog::Browse() {
  plat::FileDialogCall call;
  call.kind = plat::FileDialogKind::Open;
  call.owner = this;
  call.filters = {{ZevLoadString(kStrPcMasterFilter), "*.tpw"}};
  call.folder = model_.Folder();
  const std::string chosen = plat::RunFileDialog(call);
  // An empty result means no file was chosen, and the model and the controls stay as they were.
  if (chosen.empty()) return;
  model_.MasterChosen(chosen);
  ShowState();
}

// SaveReport gets only the chosen path, not the filter picked in the file dialog. Nothing on the
// page is refreshed afterwards.
void ParamCompareDialog::Save() {
  plat::FileDialogCall call;
  call.kind = plat::FileDialogKind::Save;
  call.owner = this;
  call.filters = {{ZevLoadString(kStrPcCsvFilter), "*.csv"}, {ZevLoadString(kStrPcErrFilter), "*.err"}};
  call.defaultExt = "csv";
  call.folder = model_.Folder();
  const std::string chosen = plat::RunFileDialog(call);
  if (chosen.empty()) return;
  model_.masterText = static_cast<QLineEdit*>(Control(kPcMasterEditId))->text().toStdString();
  model_.SaveReport(chosen);
}

}  // namespace zev

// The result is 1 whether or not the dialog ran, so a caller cannot tell the two apart. The cast
// gives null both when there is no application object and when it is a plain QCoreApplication.
int APL_PARAMCP(EnvPathFile path, plat::Hwnd owner, DDMContext* ctx) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 1;  // no widgets without one
  // The lambda captures the parameters by reference, so it must finish before this function
  // returns. The model is declared before the dialog and so is destroyed after it, which keeps the
  // dialog's reference valid. The owner goes to the model; the dialog itself has no parent.
  plat::CallOnUiThread([&] {
    zev::ParamCompareModel model(path, ctx, owner);
    zev::ParamCompareDialog dlg(model, nullptr);
    dlg.exec();
  });
  return 1;
}
