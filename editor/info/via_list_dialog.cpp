/*
 * Shows the via counts of one level in a data list and refills it when the level or the scope
 * changes. ViaListDlg_Create builds the window, starts the model on the design's active level,
 * fills the list once and then connects the controls. The handlers share ownership of the model,
 * so it lives as long as they do. The scope mode belongs to the model class rather than to one
 * model, so a new dialog starts with the mode last set.
 */
#include "editor/info/via_list_dialog.h"

#include <QComboBox>
#include <QRadioButton>

#include "core/db/store/design_context.h"
#include "core/tables/level_table.h"
#include "editor/info/data_csv.h"
#include "editor/info/level_select_model.h"
#include "editor/info/via_count.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "platform/sjis.h"

namespace {

// The three radio ids follow each other, so an id minus kListScopeOwn is the mode, 0 to 2; both
// the loop that checks the buttons and the command handler count on it.
constexpr zev::DlgControl kControls[] = {
    {zev::DlgKind::ListBox, kViaListBox, 0, 0, 10, 344, 120},
    {zev::DlgKind::RadioButton, kListScopeOwn, EDS_ELST_SCOPE_OWN, 4, 136, 36, 10},
    {zev::DlgKind::RadioButton, kListScopeOwn + 1, EDS_ELST_SCOPE_PART, 44, 136, 36, 10},
    {zev::DlgKind::RadioButton, kListScopeOwn + 2, EDS_ELST_SCOPE_BOTH, 84, 136, 36, 10},
    {zev::DlgKind::ComboBox, kViaLevelCombo, 0, 128, 134, 110, 14},
    {zev::DlgKind::PushButton, kListCsv, EDS_ELST_CSV, 246, 134, 46, 14},
    {zev::DlgKind::DefPushButton, 1, EDS_ELST_CLOSE, 296, 134, 46, 14},
};
constexpr zev::DlgTemplate kTemplate{kViaListDialogId, zev::kDlgFontPGothic, 9, 346, 154, EDS_ELST_VIA_CAPTION,
                                     kControls, 7};

constexpr int kRight = Qt::AlignRight, kCentre = Qt::AlignHCenter;
const std::vector<DataListColumn> kColumns = {
    {"No.", 5, kRight},     {"ANo.", 5, kRight},     {"サイズX", 10, kRight}, {"サイズY", 10, kRight},
    {"形　状", 8, kCentre}, {"使途", 8, kCentre},    {"ドリルX", 10, kRight}, {"ドリルY", 10, kRight},
    {"Dno", 6, kRight},     {"数", 10, kRight}};

// Level 1 stands in when there is no work store, no context or no level table. The context opened
// here is closed again before returning.
int16_t ActiveLevel() {
  int16_t level = 1;
  if (WPSHandle store = ENGENV_WorkStore())
    if (DDMContext* ctx = DDM_Open(store)) {
      if (DataPH* t = DDM_Open_LevelTable(ctx)) level = TLV_GetActiveLevel(t);
      DDM_Close(ctx);
    }
  return level;
}

// Asks the model for its entries afresh, so it must run after each change of level or mode for the
// rows and their colours to follow.
void Fill(DataListDialog& d, ViaListModel& m) {
  std::vector<ViaCountEntry>& e = m.Entries();
  d.Fill(
      static_cast<int>(e.size()), [&e](int row) { return ViaCount_Cells(e[row]); },
      [&e](int row) { return e[row].Marked() ? QColor(255, 0, 0) : QColor(Qt::black); });
}

}  // namespace

std::unique_ptr<DataListDialog> ViaListDlg_Create(plat::Hwnd owner) {
  auto d = std::make_unique<DataListDialog>(kTemplate, kViaListBox, kColumns, static_cast<QWidget*>(owner),
                                            EDT_LoadString(EDS_ELST_VIA_CAPTION));
  auto model = std::make_shared<ViaListModel>(ActiveLevel());
  // The handlers capture this plain pointer because the owning one is moved out to the caller.
  DataListDialog* dlg = d.get();
  const std::vector<std::string> names = LevelSel_DesignNames();
  auto* combo = qobject_cast<QComboBox*>(dlg->Control(kViaLevelCombo));
  if (combo) {
    for (const std::string& n : names) combo->addItem(QString::fromStdString(plat::FromSjis(n)));
    // Levels count from 1 and combo rows from 0, so level 3 selects row 2. This runs before the
    // signal is connected; otherwise the first selection would fill the list an extra time.
    combo->setCurrentIndex(model->Level() - 1);
  }
  for (int k = 0; k < 3; ++k)
    if (auto* r = qobject_cast<QRadioButton*>(dlg->Control(kListScopeOwn + k))) r->setChecked(k == ViaListModel::Mode());
  Fill(*dlg, *model);
  if (combo)
    QObject::connect(combo, &QComboBox::currentIndexChanged, dlg, [dlg, model](int index) {
      // Qt reports -1 when the combo box has no current row, which is no level.
      if (index < 0) return;
      model->SetLevelIndex(index);
      Fill(*dlg, *model);
    });
  dlg->onCommand = [dlg, model, combo, names](int id) {
    if (id >= kListScopeOwn && id <= kListScopeOwn + 2) {
      if (model->SetMode(id - kListScopeOwn)) Fill(*dlg, *model);
    } else if (id == kListCsv) {
      const int index = combo ? combo->currentIndex() : -1;
      // The name goes out as the design holds it, in Shift-JIS, not as the converted text of the
      // combo box. It is empty when no valid row is selected.
      const std::string level = index >= 0 && index < static_cast<int>(names.size()) ? names[index] : std::string();
      DataCsv_Write(dlg, "VIA-COUNT.CSV", ViaCount_CsvBody(model->Entries(), ViaListModel::Mode(), level));
    }
  };
  return d;
}

int ViaDataInfoDlg_Open(plat::Hwnd owner) {
  std::unique_ptr<DataListDialog> d = ViaListDlg_Create(owner);
  DataListDlg_Exec(*d);
  return 1;
}
