/*
 * Builds the map's display settings page from a control table and ties its controls to a
 * MapSettingsModel. The constructor fills the lists and selects each row's stored values before it
 * connects their signals, so the first selection does not write back to the model. Later list
 * changes go into the model's rows at once, while the two check boxes are read only on OK. The id
 * functions serve both the table and the lookups, so the two agree.
 */
#include "dialogs/tools/map_settings_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>

#include "core/display/draw_tools.h"
#include "core/db/pages/environ_table.h"
#include "dialogs/tables/lb_columns.h"
#include "dialogs/zevdlg_strings.h"

namespace zev {
namespace {

using K = DlgKind;

// A table, because row 0's id 1637 stands apart from the run 1090 to 1096 used by rows 1 to 7.
constexpr int kColourIds[kMapLevels] = {1637, 1090, 1091, 1092, 1093, 1094, 1095, 1096};

const std::vector<DlgControl>& Controls() {
  static const std::vector<DlgControl> controls = [] {
    std::vector<DlgControl> v{{K::Static, -1, kStrMapSetLevel, 6, 6, 44, 9},
                              {K::Static, -1, kStrMapSetName, 54, 6, 60, 9},
                              {K::Static, -1, kStrMapSetColour, 124, 6, 50, 9}};
    for (int n = 0; n < kMapLevels; ++n) {
      // Rows are 18 units apart: row 0 starts at 18 and row 7 at 144, whose lists end at 158,
      // above the check boxes at 166.
      const int y = 18 + 18 * n;
      v.push_back({K::Static, MapSettingsNumberId(n), 0, 6, y + 2, 44, 9});
      v.push_back({K::ComboBox, MapSettingsLevelId(n), 0, 54, y, 66, 14});
      v.push_back({K::ComboBox, MapSettingsColourId(n), 0, 124, y, 50, 14});
    }
    v.push_back({K::CheckBox, kMapKeepOpenId, kStrMapSetKeepOpen, 6, 166, 62, 10});
    v.push_back({K::CheckBox, kMapButtonsOnlyId, kStrMapSetButtonsOnly, 76, 166, 90, 10});
    v.push_back({K::DefPushButton, 1, kStrMapSetOk, 66, 184, 50, 14});
    v.push_back({K::PushButton, 2, kStrMapSetCancel, 122, 184, 50, 14});
    return v;
  }();
  return controls;
}

}  // namespace

// Number and level ids interleave: row 0 has 1611 and 1612, row 7 has 1625 and 1626, just below
// kMapKeepOpenId. A ninth row would collide with it.
int MapSettingsNumberId(int n) { return 1611 + 2 * n; }
int MapSettingsLevelId(int n) { return 1612 + 2 * n; }
int MapSettingsColourId(int n) { return kColourIds[n]; }

const DlgTemplate kMapSettingsTemplate = {169, kDlgFontPGothic, 9, 179, 205, kStrMapSetCaption, Controls().data(),
                                          static_cast<int>(Controls().size())};

MapSettingsDialog::MapSettingsDialog(MapSettingsModel& model, QWidget* parent)
    : TemplateDialog(kMapSettingsTemplate, parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      model_(model) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The palette's colours as the design shows them.
  DDMContext* ctx = model_.WorkFile() ? DDM_Open(model_.WorkFile()) : nullptr;
  std::vector<QIcon> swatches;
  for (int c : MapSettingsModel::ColourNumbers()) {
    // The low byte is red, so 0x0000FF gives QColor(255, 0, 0). Without an open work file every
    // swatch is black.
    const uint32_t rgb = ctx ? DDM_GetRealRGB(ctx, LbPaletteColour(c)) : 0;
    QPixmap swatch(14, 10);
    swatch.fill(QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)));
    swatches.emplace_back(swatch);
  }
  if (ctx) DDM_Close(ctx);
  for (int n = 0; n < kMapLevels; ++n) {
    auto* levels = static_cast<QComboBox*>(Control(MapSettingsLevelId(n)));
    auto* colours = static_cast<QComboBox*>(Control(MapSettingsColourId(n)));
    auto* number = static_cast<QLabel*>(Control(MapSettingsNumberId(n)));
    number->setAlignment(Qt::AlignCenter);
    for (const std::string& item : model_.LevelItems()) levels->addItem(QString::fromStdString(item));
    const std::vector<int> numbers = MapSettingsModel::ColourNumbers();
    for (size_t i = 0; i < numbers.size(); ++i) colours->addItem(swatches[i], QString(" %1").arg(numbers[i]));
    const MapSettingsRow row = model_.Row(n);
    levels->setCurrentIndex(row.levelItem);
    colours->setCurrentIndex(row.colourItem);
    number->setText(QString::fromStdString(model_.NumberText(row.levelItem)));
    connect(levels, &QComboBox::currentIndexChanged, this, [this, n, number](int item) {
      MapSettingsRow r = model_.Row(n);
      // Qt reports -1 when nothing is selected; it is stored as item 0.
      r.levelItem = std::max(item, 0);
      model_.SetRow(n, r);
      number->setText(QString::fromStdString(model_.NumberText(r.levelItem)));
    });
    connect(colours, &QComboBox::currentIndexChanged, this, [this, n](int item) {
      MapSettingsRow r = model_.Row(n);
      r.colourItem = item;
      model_.SetRow(n, r);
    });
  }
  static_cast<QCheckBox*>(Control(kMapKeepOpenId))->setChecked(model_.keepOpen);
  static_cast<QCheckBox*>(Control(kMapButtonsOnlyId))->setChecked(model_.buttonsOnly);
  QApplication::restoreOverrideCursor();
}

// The rows are already in the model, so only the check boxes are copied, and that has to precede
// Write.
void MapSettingsDialog::accept() {
  model_.keepOpen = static_cast<QCheckBox*>(Control(kMapKeepOpenId))->isChecked();
  model_.buttonsOnly = static_cast<QCheckBox*>(Control(kMapButtonsOnlyId))->isChecked();
  model_.Write();
  TemplateDialog::accept();
}

}  // namespace zev
