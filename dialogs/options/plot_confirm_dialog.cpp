// The confirmation of a plot run.
#include "dialogs/options/plot_confirm_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <iterator>

#include "dialogs/options/plot_confirm.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/zevdlg_strings.h"

namespace zev {
namespace {

using K = DlgKind;
// The kPlotConfirmGrid entry is a placeholder that gives the grid its place; the constructor swaps
// it for a ZevGrid. Entries with the text 0 get their contents at run time.
constexpr DlgControl kControls[] = {
    {K::Static, -1, kStrPlotConfirmCount, 7, 7, 60, 8},
    {K::Static, kPlotConfirmCount, 0, 70, 7, 30, 8},
    {K::GroupBox, -1, kStrPlotConfirmGroup, 4, 18, 332, 158},
    {K::Static, kPlotConfirmGrid, 0, 10, 30, 320, 140},
    {K::DefPushButton, kPlotConfirmStart, kStrPlotConfirmStart, 222, 180, 54, 14},
    {K::PushButton, kPlotConfirmBack, kStrPlotConfirmBack, 282, 180, 54, 14},
};
constexpr DlgTemplate kTemplate{kPlotConfirmDialogId, kDlgFontPGothic, 9, 340, 200, kStrPlotConfirmCaption, kControls,
                                int(std::size(kControls))};
// Column widths as multiples of the grid's first width.
constexpr int kWidthFactors[3] = {7, 1, 8};

}  // namespace

PlotConfirmDialog::PlotConfirmDialog(const PlotParam& p) : OptionDialog(kTemplate) {
  static_cast<QLabel*>(Control(kPlotConfirmCount))->setText(QString::fromStdString(PlotConfirmCountText(p)));
  const std::vector<PlotConfirmRow> rows = PlotConfirmRows(p);
  // One row more than there are settings: row 0 holds the headings, so setting r lands in row r +
  // 1, and a run without settings still shows the headings.
  grid_ = ZevGrid::ReplaceControl(this, kPlotConfirmGrid, static_cast<int>(rows.size()) + 1, 3, 1, 0);
  // The factors apply to a unit of four characters: the grid's own start
  // width is far wider than the texts need.
  const int unit = grid_->fontMetrics().horizontalAdvance(QStringLiteral("0000"));
  // With a unit of 30 pixels the columns become 210, 30 and 240 pixels wide.
  for (int c = 0; c < 3; ++c) {
    grid_->SetColWidth(c, unit * kWidthFactors[c]);
    grid_->SetFixedAlignment(c, kGridCentre);
    grid_->SetColAlignment(c, kGridCentre);
  }
  const int heads[3] = {kStrPlotConfirmHeadFile, kStrPlotConfirmHeadVia, kStrPlotConfirmHeadLevels};
  for (int c = 0; c < 3; ++c) grid_->SetCellText(0, c, QString::fromUtf8(ZevLoadString(heads[c])));
  for (size_t r = 0; r < rows.size(); ++r) {
    const int row = static_cast<int>(r) + 1;
    grid_->SetCellText(row, 0, QString::fromStdString(rows[r].file));
    grid_->SetCellText(row, 1, QString::fromStdString(rows[r].via));
    grid_->SetCellText(row, 2, QString::fromStdString(rows[r].levels));
  }
  // Row 1 exists only when there is at least one setting, so an empty grid gets no selection.
  if (!rows.empty()) {
    grid_->SetCurrent(1, 0);
    grid_->Select({1, 1, 0, 0});
  }
  connect(static_cast<QPushButton*>(Control(kPlotConfirmStart)), &QPushButton::clicked, this, &QDialog::accept);
}

void PlotConfirmDialog::showEvent(QShowEvent* e) {
  OptionDialog::showEvent(e);
  // The focus is set after the base class has handled the event, so that its handling cannot
  // override the choice.
  Control(kPlotConfirmStart)->setFocus();
}

// Only kModalOk becomes 1; going back or closing the window by other means gives 2, which the plot
// dialog does not treat as a start.
int RunPlotConfirm(const PlotParam& p) {
  PlotConfirmDialog dlg(p);
  return dlg.RunModal() == kModalOk ? 1 : 2;
}

}  // namespace zev
