// The confirmation of a Gerber run.
#include "dialogs/options/gbout_confirm_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "dialogs/options/gbout_confirm.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/zevdlg_strings.h"

namespace zev {
namespace {

using K = DlgKind;
// The Static with the id kGbConfirmGrid only marks the place and size of the grid; the constructor
// replaces it with the real one.
constexpr DlgControl kControls[] = {
    {K::Static, -1, kStrGbConfirmCount, 7, 9, 60, 8},
    {K::Static, kGbConfirmCount, 0, 70, 9, 30, 8},
    {K::Static, kGbConfirmGrid, 0, 7, 22, 326, 150},
    {K::DefPushButton, kGbConfirmStart, kStrGbConfirmStart, 219, 178, 54, 14},
    {K::PushButton, kGbConfirmBack, kStrGbConfirmBack, 279, 178, 54, 14},
};
constexpr DlgTemplate kTemplate{kGbConfirmDialogId, kDlgFontPGothic, 9, 340, 198, kStrGbConfirmCaption, kControls,
                                int(std::size(kControls))};
// Column widths as multiples of the grid's first width.
constexpr int kWidthFactors[3] = {7, 1, 8};

}  // namespace

// Fills the dialog once from the parameter block. The rows are copied as texts, so the grid
// doesn't follow later changes to the block.
GbConfirmDialog::GbConfirmDialog(const GbOutParam& p) : OptionDialog(kTemplate) {
  static_cast<QLabel*>(Control(kGbConfirmCount))->setText(QString::fromStdString(GbConfirmCountText(p)));
  const std::vector<GbConfirmRow> rows = GbConfirmRows(p);
  // One row more than there are files, as row 0 carries the headings.
  grid_ = ZevGrid::ReplaceControl(this, kGbConfirmGrid, static_cast<int>(rows.size()) + 1, 3, 1, 0);
  // The grid's own start width is far wider than the columns' texts need: the
  // factors apply to a unit of four characters.
  const int unit = grid_->fontMetrics().horizontalAdvance(QStringLiteral("0000"));
  for (int c = 0; c < 3; ++c) {
    grid_->SetColWidth(c, unit * kWidthFactors[c]);
    grid_->SetFixedAlignment(c, kGridCentre);
  }
  grid_->SetColAlignment(1, kGridRight);
  const int heads[3] = {kStrGbConfirmHeadFile, kStrGbConfirmHeadVia, kStrGbConfirmHeadLevels};
  for (int c = 0; c < 3; ++c) grid_->SetCellText(0, c, QString::fromUtf8(ZevLoadString(heads[c])));
  for (size_t r = 0; r < rows.size(); ++r) {
    // File r goes to grid row r + 1, below the headings.
    const int row = static_cast<int>(r) + 1;
    grid_->SetCellText(row, 0, QString::fromStdString(rows[r].file));
    grid_->SetCellText(row, 1, QString::fromStdString(rows[r].via));
    grid_->SetCellText(row, 2, QString::fromStdString(rows[r].levels));
  }
  // Without files there is only the heading row, and row 1 would not exist to be selected.
  if (!rows.empty()) {
    grid_->SetCurrent(1, 0);
    grid_->Select({1, 1, 0, 0});
  }
  connect(static_cast<QPushButton*>(Control(kGbConfirmStart)), &QPushButton::clicked, this, &QDialog::accept);
}

// The focus is set after the base class has handled the event, so Enter starts the run right away.
void GbConfirmDialog::showEvent(QShowEvent* e) {
  OptionDialog::showEvent(e);
  Control(kGbConfirmStart)->setFocus();
}

int RunGbConfirm(const GbOutParam& p) {
  GbConfirmDialog dlg(p);
  // Any ending other than OK, such as closing the window, counts as "戻る".
  return dlg.RunModal() == kModalOk ? 1 : 2;
}

}  // namespace zev
