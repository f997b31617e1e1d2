/*
 * Builds, fills and runs the list dialogs for lines, texts, planes, rats and parts, which share
 * one dialog class and differ in template, columns and command handler. A Create function collects
 * the rows, fills the dialog and sets onCommand; DataListDlg_Exec then runs it, or a script in its
 * place. Fill keeps each row's cells and colour and puts copies into the list items, from which
 * the row delegate paints. Button clicks go through Command, which ends the dialog for ids 1 and 2
 * and passes the rest to onCommand. CSV text comes from the model or the collected rows, not from
 * the displayed cells.
 */
#include "editor/info/data_list_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

#include <mutex>

#include "editor/info/data_count.h"
#include "editor/info/data_csv.h"
#include "editor/info/level_select_dialog.h"
#include "editor/info/rats_part_count.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/dialog_script.h"

namespace {

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())); }

ScriptSlot<DataListDialog>& Script() {
  static ScriptSlot<DataListDialog> s;
  return s;
}

// The cells of a row, each in its column, one line, vertically centred.
class RowDelegate : public QStyledItemDelegate {
 public:
  // Only the pointer to the columns is kept, so the dialog's vector must stay in place as long as
  // the list can paint. cw is the pixel width of one character unit.
  RowDelegate(QObject* parent, const std::vector<DataListColumn>* columns, int cw)
      : QStyledItemDelegate(parent), columns_(columns), cw_(cw) {}
  // The base class's paint is not called, so no selection or focus mark appears. Columns advance
  // by the same chars * cw as the title strips, which keeps the cells under their titles: with cw
  // 7, widths of 5, 10 and 6 characters start at 0, 35 and 105.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QStringList cells = index.data(Qt::UserRole).toStringList();
    const QColor colour = index.data(Qt::ForegroundRole).value<QColor>();
    p->save();
    p->setPen(colour.isValid() ? colour : QColor(Qt::black));
    int x = option.rect.left();
    for (size_t i = 0; i < columns_->size(); ++i) {
      const int w = (*columns_)[i].chars * cw_;
      // A row may hold fewer cells than there are columns; the rest stay blank.
      if (static_cast<int>(i) < cells.size())
        p->drawText(QRect(x, option.rect.top(), w, option.rect.height()),
                    (*columns_)[i].align | Qt::AlignVCenter | Qt::TextSingleLine, cells[static_cast<int>(i)]);
      x += w;
    }
    p->restore();
  }

 private:
  const std::vector<DataListColumn>* columns_;
  int cw_;
};

constexpr int kRight = Qt::AlignRight, kCentre = Qt::AlignHCenter, kLeft = Qt::AlignLeft;

// ---- 162: lines, texts and planes ----
constexpr zev::DlgControl kDataControls[] = {
    {zev::DlgKind::ListBox, kDataListBox, 0, 0, 10, 160, 110},
    {zev::DlgKind::RadioButton, kListScopeOwn, EDS_ELST_SCOPE_OWN, 4, 126, 40, 10},
    {zev::DlgKind::RadioButton, kListScopeOwn + 1, EDS_ELST_SCOPE_PART, 50, 126, 40, 10},
    {zev::DlgKind::RadioButton, kListScopeOwn + 2, EDS_ELST_SCOPE_BOTH, 96, 126, 40, 10},
    {zev::DlgKind::PushButton, kListLevels, EDS_ELST_LEVEL_SEL, 4, 142, 46, 14},
    {zev::DlgKind::PushButton, kListCsv, EDS_ELST_CSV, 56, 142, 50, 14},
    {zev::DlgKind::DefPushButton, 1, EDS_ELST_CLOSE, 112, 142, 46, 14},
};
// The last number equals the count of entries in kDataControls, so it has to change along with
// that array.
constexpr zev::DlgTemplate kDataTemplate{kDataListDialogId, zev::kDlgFontPGothic, 9, 162, 162, EDS_ELST_DATA_CAPTION,
                                         kDataControls, 7};
// Cell i of a row is drawn in column i, so this order must match the order in which
// DataCount_Cells returns its cells.
const std::vector<DataListColumn> kDataColumns = {
    {"No.", 5, kRight}, {"ライン幅", 10, kRight}, {"Dno", 6, kRight}, {"形状", 4, kCentre}, {"数", 10, kRight}};

// ---- 242: rats ----
constexpr zev::DlgControl kRatsControls[] = {
    {zev::DlgKind::ListBox, kRatsListBox, 0, 0, 10, 136, 110},
    {zev::DlgKind::PushButton, kListCsv, EDS_ELST_CSV, 20, 126, 50, 14},
    {zev::DlgKind::DefPushButton, 1, EDS_ELST_CLOSE, 80, 126, 46, 14},
};
constexpr zev::DlgTemplate kRatsTemplate{kRatsListDialogId, zev::kDlgFontPGothic, 9, 140, 146, EDS_ELST_RATS_CAPTION,
                                         kRatsControls, 3};
const std::vector<DataListColumn> kRatsColumns = {{"レベル", 9, kRight}, {"ﾗｲﾝ番号", 11, kRight}, {"数", 10, kRight}};

// ---- 160: parts ----
constexpr zev::DlgControl kPartControls[] = {
    {zev::DlgKind::ListBox, kPartListBox, 0, 0, 10, 206, 110},
    {zev::DlgKind::PushButton, kListCsv, EDS_ELST_CSV, 50, 126, 50, 14},
    {zev::DlgKind::DefPushButton, 1, EDS_ELST_CLOSE, 110, 126, 46, 14},
};
constexpr zev::DlgTemplate kPartTemplate{kPartListDialogId, zev::kDlgFontPGothic, 9, 210, 146, EDS_ELST_PART_CAPTION,
                                         kPartControls, 3};
const std::vector<DataListColumn> kPartColumns = {{"部品名", 40, kLeft}, {"数", 8, kRight}};

// Shows the model's present table and sets the radio buttons to the scope shared by the three
// lists. setChecked emits no clicked signal, so this does not lead back into Command.
void FillData(DataListDialog& d, DataListModel& m) {
  DataCountTable& t = m.Table();
  // The last row is passed as the total: in a table of 4 rows, row 3 gives 3 + 1 == 4. Capturing t
  // by reference is enough because Fill calls the function only before it returns.
  d.Fill(static_cast<int>(t.size()), [&t](int row) { return DataCount_Cells(t[row], row + 1 == static_cast<int>(t.size())); });
  for (int k = 0; k < 3; ++k)
    if (auto* r = qobject_cast<QRadioButton*>(d.Control(kListScopeOwn + k))) r->setChecked(k == DataListModel::Scope());
}

int OpenData(plat::Hwnd owner, int listKind) {
  std::unique_ptr<DataListDialog> d = DataListDlg_Create(owner, listKind);
  DataListDlg_Exec(*d);
  return 1;
}

}  // namespace

// Lays one title strip per column along the top, fits the list below them, connects the buttons
// and centres the window. Widths come from columns_, so the list's template width is replaced.
DataListDialog::DataListDialog(const zev::DlgTemplate& tmpl, int listId, std::vector<DataListColumn> columns,
                               QWidget* owner, const std::string& caption)
    : zev::TemplateDialog(tmpl, owner, Qt::Dialog, EditorControlText), listId_(listId), columns_(std::move(columns)) {
  if (!caption.empty()) setWindowTitle(Q(caption));
  const int cw = BaseUnits().cx;
  const int lh = fontMetrics().height() + fontMetrics().leading();
  int x = 0;
  for (const DataListColumn& c : columns_) {
    auto* strip = new QLabel(Q(c.title), this);
    strip->setObjectName(QStringLiteral("-1"));
    strip->setAlignment(Qt::AlignCenter);
    strip->setAutoFillBackground(true);
    strip->setStyleSheet(QStringLiteral("background: rgb(192,192,192); border-right: 1px solid black; "
                                        "border-bottom: 1px solid black;"));
    strip->setGeometry(x, 0, c.chars * cw, lh);
    x += c.chars * cw;
  }
  if (QListWidget* list = List()) {
    // The list keeps its lower edge while its top moves below the titles. QRect::bottom() is top +
    // height - 1, hence the + 1: a list at y 20, 200 high, gives 220, and with lh 15 its new
    // height is 205.
    const int bottom = list->geometry().bottom() + 1;
    // Room for the vertical scroll bar and both frame sides, so that they do not cover the last
    // column.
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) + 2 * list->frameWidth();
    list->setGeometry(0, lh, x + scroll, bottom - lh);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setItemDelegate(new RowDelegate(list, &columns_, cw));
  }
  // One loop serves all the templates: an id that a template lacks yields null and is skipped.
  for (int id : {1, 2, kListScopeOwn, kListScopeOwn + 1, kListScopeOwn + 2, kListLevels, kListCsv}) {
    auto* b = qobject_cast<QAbstractButton*>(Control(id));
    if (!b) continue;
    // Without this, a push button that takes the focus would become the default one, and Enter
    // would no longer go to button 1.
    if (auto* p = qobject_cast<QPushButton*>(b); p && id != 1) p->setAutoDefault(false);
    // clicked, not toggled, so the radio button that gets switched off sends no command of its
    // own.
    connect(b, &QAbstractButton::clicked, this, [this, id] { Command(id); });
  }
  // Centred over the drawing view.
  if (owner) {
    // A window is moved in screen coordinates, so the owner's corner is mapped first: an owner 800
    // wide at x 100 puts a dialog 300 wide at 100 + 250 = 350.
    const QPoint at = owner->mapToGlobal(QPoint(0, 0));
    move(at.x() + (owner->width() - width()) / 2, at.y() + (owner->height() - height()) / 2);
  }
}

QListWidget* DataListDialog::List() const { return qobject_cast<QListWidget*>(Control(listId_)); }

// Replaces all rows. Both functions are called during this call only, once per row in ascending
// order, and are not kept. The cells and colours are stored even when there is no list widget, so
// Cells and Colour still answer.
void DataListDialog::Fill(int count, CellsOf cells, ColourOf colour) {
  cells_.clear();
  colours_.clear();
  QListWidget* list = List();
  if (list) list->clear();
  for (int row = 0; row < count; ++row) {
    cells_.push_back(cells(row));
    colours_.push_back(colour ? colour(row) : QColor(Qt::black));
    if (!list) continue;
    QStringList texts;
    for (const std::string& c : cells_.back()) texts << Q(c);
    // Constructing the item with the list as its parent appends it and gives the list ownership;
    // list->clear() deletes it.
    auto* item = new QListWidgetItem(list);
    item->setData(Qt::UserRole, texts);
    item->setData(Qt::ForegroundRole, colours_.back());
  }
}

std::vector<std::string> DataListDialog::Cells(int row) const {
  return row >= 0 && row < static_cast<int>(cells_.size()) ? cells_[row] : std::vector<std::string>{};
}

// Public, so a script can act as a button without a click. onCommand may be unset, in which case
// the other ids do nothing.
void DataListDialog::Command(int id) {
  if (id == 1 || id == 2) {
    done(id == 1 ? plat::IDOK : 0);
    return;
  }
  if (onCommand) onCommand(id);
}

void DataListDlg_SetScript(std::function<void(DataListDialog&)> script) {
  Script().Set(std::move(script));
}

// With a script set, no modal loop runs. A result still 0 after the script counts as not ended, so
// Command(1) closes the dialog and the result becomes IDOK.
int DataListDlg_Exec(DataListDialog& d) {
  std::function<void(DataListDialog&)> script = Script().Get();
  if (!script) return d.exec();
  script(d);
  if (d.result() == 0) d.Command(1);
  return d.result();
}

std::unique_ptr<DataListDialog> DataListDlg_Create(plat::Hwnd owner, int listKind) {
  auto d = std::make_unique<DataListDialog>(kDataTemplate, kDataListBox, kDataColumns, static_cast<QWidget*>(owner),
                                            DataCount_Caption(listKind));
  // Shared, because the handler below outlives this function and a std::function needs copyable
  // captures. The dialog is captured as a plain pointer, since the handler is its own member and
  // owning it there would form a cycle.
  auto model = std::make_shared<DataListModel>(listKind);
  DataListDialog* dlg = d.get();
  FillData(*dlg, *model);
  dlg->onCommand = [dlg, model](int id) {
    // The three radio ids are consecutive in DataScope order, so the difference is the scope: 1112
    // - 1110 = 2, kScopeBoth.
    if (id >= kListScopeOwn && id <= kListScopeOwn + 2) {
      // SetScope returns false for the scope already shown; the table is then unchanged and needs
      // no refill.
      if (model->SetScope(id - kListScopeOwn)) FillData(*dlg, *model);
    } else if (id == kListLevels) {
      // The level dialog gets the storage of the filter shared by the three lists, so an accepted
      // choice also holds for a list opened later. The table is collected again only on a result
      // of 1.
      if (LevelSelDlg_Run(dlg, DataListModel::Filter().data()) == 1) {
        model->Recollect();
        FillData(*dlg, *model);
      }
    } else if (id == kListCsv) {
      DataCsv_Write(dlg, DataCount_CsvName(model->Kind()), model->CsvBody());
    }
  };
  return d;
}

std::unique_ptr<DataListDialog> RatsListDlg_Create(plat::Hwnd owner) {
  auto d = std::make_unique<DataListDialog>(kRatsTemplate, kRatsListBox, kRatsColumns, static_cast<QWidget*>(owner),
                                            EDT_LoadString(EDS_ELST_RATS_CAPTION));
  // Counted once, when the dialog is created; the list and the CSV body use these same rows, and
  // the handler's copy of the pointer keeps them alive.
  auto rows = std::make_shared<std::vector<RatsCountRow>>(RatsCount_Build());
  DataListDialog* dlg = d.get();
  dlg->Fill(static_cast<int>(rows->size()), [rows](int row) { return RatsCount_Cells((*rows)[row]); });
  dlg->onCommand = [dlg, rows](int id) {
    if (id == kListCsv) DataCsv_Write(dlg, "RAT-COUNT.CSV", RatsCount_CsvBody(*rows));
  };
  return d;
}

std::unique_ptr<DataListDialog> PartListDlg_Create(plat::Hwnd owner) {
  auto rows = std::make_shared<std::vector<PartCountRow>>(PartCount_Build());
  // Null tells the caller that there are no parts to list, so the result must be tested before
  // use.
  if (rows->empty()) return nullptr;
  auto d = std::make_unique<DataListDialog>(kPartTemplate, kPartListBox, kPartColumns, static_cast<QWidget*>(owner),
                                            EDT_LoadString(EDS_ELST_PART_CAPTION));
  DataListDialog* dlg = d.get();
  dlg->Fill(static_cast<int>(rows->size()), [rows](int row) { return PartCount_Cells((*rows)[row]); });
  dlg->onCommand = [dlg, rows](int id) {
    if (id == kListCsv) DataCsv_Write(dlg, "CHI-COUNT.CSV", PartCount_CsvBody(*rows));
  };
  return d;
}

int LineDataInfoDlg_Open(plat::Hwnd owner) { return OpenData(owner, kDataLines); }
int TextDataInfoDlg_Open(plat::Hwnd owner) { return OpenData(owner, kDataTexts); }
int PlaneDataInfoDlg_Open(plat::Hwnd owner) { return OpenData(owner, kDataPlanes); }

int RatsDataInfoDlg_Open(plat::Hwnd owner) {
  std::unique_ptr<DataListDialog> d = RatsListDlg_Create(owner);
  DataListDlg_Exec(*d);
  return 1;
}

int PartDataInfoDlg_Open(plat::Hwnd owner, DDMContext*) {
  std::unique_ptr<DataListDialog> d = PartListDlg_Create(owner);
  // With no rows a message takes the place of the list, and the return value is 1 just as after a
  // shown dialog.
  if (!d) {
    plat::MessageBox(owner, EDT_LoadString(EDS_ELST_NO_PARTS), EDT_LoadString(EDS_ELST_PART_CAPTION),
                     plat::MB_OK | plat::MB_ICONINFORMATION);
    return 1;
  }
  DataListDlg_Exec(*d);
  return 1;
}
