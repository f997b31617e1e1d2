/*
 * Shows the pads of one via as a read-only table in a modal dialog. Creation builds the rows and
 * fills the list, and running is a separate step, so a filled dialog can be had without being
 * shown. The rows are built once and do not follow later changes.
 */
#include "editor/info/via_detail_dialog.h"

#include "editor/info/via_pad_model.h"
#include "editor/shell/editor_strings.h"

namespace {

constexpr zev::DlgControl kControls[] = {
    {zev::DlgKind::ListBox, kViaDetailList, 0, 0, 10, 232, 100},
    {zev::DlgKind::DefPushButton, 1, EDS_ELST_CLOSE, 188, 112, 40, 14},
};
constexpr zev::DlgTemplate kTemplate{191, zev::kDlgFontPGothic, 9, 232, 130, 0, kControls, 2};

constexpr int kRight = Qt::AlignRight, kLeft = Qt::AlignLeft;
const std::vector<DataListColumn> kColumns = {{"物理ﾚﾍﾞﾙ", 10, kRight}, {"基準番号", 10, kRight},
                                              {"Ｘ", 9, kRight},         {"Ｙ", 9, kRight},
                                              {"使　途", 8, kLeft},      {"Ｄｺｰﾄﾞ", 8, kRight}};

}  // namespace

std::unique_ptr<DataListDialog> ViaDetailDlg_Create(plat::Hwnd owner, int32_t viaNo) {
  auto d = std::make_unique<DataListDialog>(kTemplate, kViaDetailList, kColumns, static_cast<QWidget*>(owner),
                                            kViaDetailCaption);
  const std::vector<ViaPadRow> rows = ViaPadList_Build(viaNo);
  // The function takes its own copy of the rows because the local list is gone once the dialog is
  // returned.
  d->Fill(static_cast<int>(rows.size()), [rows](int row) { return ViaPad_Cells(rows[row]); });
  return d;
}

int ViaDetailDlg_Run(plat::Hwnd owner, int32_t viaNo) {
  std::unique_ptr<DataListDialog> d = ViaDetailDlg_Create(owner, viaNo);
  return DataListDlg_Exec(*d);
}
