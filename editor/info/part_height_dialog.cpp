// The part height dialog over Qt: a strip of column titles over an
// owner-drawn list with several rows selectable, the preview square of the
// shape of the one selected row, and the buttons; the part-file output
// options with the folder picker.
#include "editor/info/part_height_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/display/display_context.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/parts/preview_draw.h"
#include "editor/parts/preview_map.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/dialog_script.h"
#include "keyin/quillet.h"
#include "platform/dc_painter.h"
#include "platform/paths.h"

namespace {

// Lets the user set heights for the placed shapes, export them as CSV and write part files,
// through two dialogs laid out from templates. PartHeightDlg_Open builds the rows, lends them to
// the dialog and writes the heights back into the design after it has ended. Until then a new
// height lives in the rows alone, which the list, the preview and both exports read. The rows must
// outlive the dialog and keep their order, since list row i stands for element i. Button presses
// of both dialogs end in their Command methods, which a script may call in place of the user.
QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())); }


ScriptSlot<PartHeightDialog>& HeightScript() {
  static ScriptSlot<PartHeightDialog> s;
  return s;
}
ScriptSlot<ChiOutOptDialog>& OptScript() {
  static ScriptSlot<ChiOutOptDialog> s;
  return s;
}

// A column is chars times the dialog's base unit plus extra pixels wide. The title strips and the
// delegate both compute it this way, so titles and cells line up. With a base unit of 6 the three
// columns take 240, 78 and 54 pixels.
struct Column {
  const char* title;
  int chars;
  int extra;  // pixels
  int align;
};
// The order must match the cells from PartHeight_Cells, and the delegate's loop counts on three
// entries.
const Column kColumns[] = {{"ｼﾝﾎﾞﾙ名", 40, 0, Qt::AlignLeft}, {"数", 8, 30, Qt::AlignRight}, {"高さ", 9, 0, Qt::AlignRight}};

constexpr int kPreviewW = 170, kPreviewH = 165;

// Rows: selected ones in RGB(10, 0, 100) with the highlight text colour.
class HeightDelegate : public QStyledItemDelegate {
 public:
  HeightDelegate(QObject* parent, int cw) : QStyledItemDelegate(parent), cw_(cw) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    p->save();
    p->fillRect(option.rect, selected ? QColor(10, 0, 100) : option.palette.color(QPalette::Base));
    p->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // Refill puts the cell texts under UserRole; the items carry no display text of their own.
    const QStringList cells = index.data(Qt::UserRole).toStringList();
    int x = option.rect.left();
    for (int i = 0; i < 3; ++i) {
      const int w = kColumns[i].chars * cw_ + kColumns[i].extra;
      // An item that Refill has not filled yet has no cells, so just its background is drawn.
      if (i < cells.size())
        p->drawText(QRect(x, option.rect.top(), w, option.rect.height()),
                    kColumns[i].align | Qt::AlignVCenter | Qt::TextSingleLine, cells[i]);
      x += w;
    }
    p->restore();
  }

 private:
  int cw_;
};

// The shape of the previewed row from the design, or from the part library.
class HeightPreview : public QWidget {
 public:
  // Keeps references to the dialog's rows and preview row and reads them at paint time, so after a
  // change of either a plain update() is enough.
  HeightPreview(QWidget* parent, const std::vector<PartHeightRow>& rows, const int& row)
      : QWidget(parent), rows_(rows), row_(row) {
    setFixedSize(kPreviewW, kPreviewH);
    setObjectName("preview");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // The shape is drawn into an image of the widget's fixed size and copied to the screen in one
    // go at the end.
    plat::ImageDc dc(kPreviewW, kPreviewH);
    DSP_SelectDesignPalette(&dc);
    // With the black brush and pen the rectangle clears the square, which stays black when there
    // is nothing to preview.
    dc.SelectStockObject(plat::BLACK_BRUSH);
    dc.SelectStockObject(plat::BLACK_PEN);
    dc.Rectangle(0, 0, kPreviewW, kPreviewH);
    // row_ counts from 1, with 0 for no preview: 3 shows rows_[2].
    if (row_ >= 1 && row_ <= static_cast<int>(rows_.size()) && !rows_[size_t(row_ - 1)].name.empty() &&
        ENGENV_WorkStore()) {
      // The request starts zeroed and each copy below stops one byte short of its field, so both
      // strings stay terminated.
      PreviewRequest req{};
      if (EnvironTable* env = ENV_Of(DDM_SessionContext()))
        if (const EnvPathFile* p = ENV_GetPLBpathfile(env))
          std::memcpy(req.folder, p->folder, strnlen(p->folder, sizeof req.folder - 1));
      const std::string& name = rows_[size_t(row_ - 1)].name;
      std::memcpy(req.symbol, name.data(), std::min(name.size(), sizeof req.symbol - 1));
      // The centre is moved to the middle of this square, 85 and 82, for this one drawing. It must
      // be put back to the common values afterwards, or later previews would be drawn off their
      // place.
      PreviewSetCentre(kPreviewW / 2, kPreviewH / 2);
      if (DDMContext* ctx = DDM_Open(ENGENV_WorkStore())) {
        SymPreviewDraw(ctx, this, &dc, &req);
        DDM_Close(ctx);
      }
      PreviewSetCentre(kPreviewCentreX, kPreviewCentreY);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, dc.Image());
  }

 private:
  const std::vector<PartHeightRow>& rows_;
  const int& row_;
};

constexpr zev::DlgControl kHeightControls[] = {
    {zev::DlgKind::ListBox, kPartHeightList, 0, 0, 10, 262, 190},
    {zev::DlgKind::PushButton, kPartHeightSet, EDS_PHGT_SET, 268, 108, 48, 14},
    {zev::DlgKind::PushButton, kPartHeightChi, EDS_PHGT_CHI, 320, 108, 48, 14},
    {zev::DlgKind::PushButton, kPartHeightCsv, EDS_PHGT_CSV, 268, 126, 48, 14},
    {zev::DlgKind::DefPushButton, 1, EDS_PHGT_CLOSE, 320, 126, 48, 14},
    {zev::DlgKind::Static, -1, EDS_PHGT_NOTE, 268, 142, 104, 58},
};
// The 6 is the length of the control table and has to change with it.
constexpr zev::DlgTemplate kHeightTemplate{kPartHeightDialogId, zev::kDlgFontPGothic, 9, 374, 202, EDS_PHGT_CAPTION,
                                           kHeightControls, 6};

constexpr zev::DlgControl kOptControls[] = {
    {zev::DlgKind::Static, -1, EDS_PHGT_FOLDER, 8, 8, 80, 10},
    {zev::DlgKind::Edit, kChiOutFolder, 0, 8, 20, 200, 12},
    {zev::DlgKind::PushButton, kChiOutBrowse, EDS_PHGT_BROWSE, 212, 19, 20, 14},
    {zev::DlgKind::CheckBox, kChiOutNoOverwrite, EDS_PHGT_NO_OVERWRITE, 8, 40, 200, 12},
    {zev::DlgKind::DefPushButton, 1, EDS_PHGT_OK, 120, 60, 50, 14},
    {zev::DlgKind::PushButton, 2, EDS_PHGT_CANCEL, 176, 60, 50, 14},
};
constexpr zev::DlgTemplate kOptTemplate{kChiOutDialogId, zev::kDlgFontPGothic, 9, 240, 82, EDS_PHGT_OUT_CAPTION,
                                        kOptControls, 6};

// Connects each listed button to run with its id; ids without a button are skipped. The dialog is
// the context object of the connection, so no click arrives once it is gone. Qt makes push buttons
// in a dialog auto-default, which would let Enter press whichever has the focus; turning that off
// leaves Enter to button 1.
void ConnectButtons(zev::TemplateDialog* d, std::initializer_list<int> ids, const std::function<void(int)>& run) {
  for (int id : ids) {
    auto* b = qobject_cast<QAbstractButton*>(d->Control(id));
    if (!b) continue;
    if (auto* p = qobject_cast<QPushButton*>(b); p && id != 1) p->setAutoDefault(false);
    QObject::connect(b, &QAbstractButton::clicked, d, [run, id] { run(id); });
  }
}

// A height in mm from the keyboard box: 1 entered, 2 cancelled.
int PartHeight_Edit(plat::Hwnd owner, int32_t* height) {
  // Asks again until the value is not negative or the user cancels; height is written in the first
  // case alone.
  for (;;) {
    double mm = 0;
    if (!QuilletFloat(owner, &mm, 0.0, 999.0, 1, 0)) return 2;
    if (mm >= 0) {
      *height = PartHeight_FromMm(mm);
      return 1;
    }
  }
}

}  // namespace

// Builds the title strips, fits the list under them, fills it, then places the preview and shifts
// the buttons. The order matters, since each step measures what the one before has placed.
PartHeightDialog::PartHeightDialog(QWidget* owner, std::vector<PartHeightRow>& rows)
    : zev::TemplateDialog(kHeightTemplate, owner, Qt::Dialog, EditorControlText), rows_(rows) {
  setWindowTitle(Q(EDT_LoadString(EDS_PHGT_CAPTION)));
  const int cw = BaseUnits().cx;
  const int lh = fontMetrics().height() + fontMetrics().leading();
  int x = 0;
  for (const Column& c : kColumns) {
    auto* strip = new QLabel(Q(c.title), this);
    strip->setObjectName(QStringLiteral("-1"));
    strip->setAlignment(Qt::AlignCenter);
    strip->setAutoFillBackground(true);
    strip->setStyleSheet(QStringLiteral("background: rgb(192,192,192); border-right: 1px solid black; "
                                        "border-bottom: 1px solid black;"));
    const int w = c.chars * cw + c.extra;
    strip->setGeometry(x, 0, w, lh);
    x += w;
  }
  list_ = qobject_cast<QListWidget*>(Control(kPartHeightList));
  if (list_) {
    // QRect's bottom() is the last row of pixels inside, hence the 1. The list keeps the lower
    // edge the template gave it while its top moves down to the strips.
    const int bottom = list_->geometry().bottom() + 1;
    // Room for the vertical scroll bar and both frame edges, so that the bar does not cover the
    // last column.
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_) + 2 * list_->frameWidth();
    list_->setGeometry(0, lh, x + scroll, bottom - lh);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // setItemDelegate takes no ownership; the list deletes the delegate because it is its parent.
    list_->setItemDelegate(new HeightDelegate(list_, cw));
    for (size_t i = 0; i < rows_.size(); ++i) {
      // An item made with the list as parent appends itself, so it stands at row i when Refill
      // looks for it.
      new QListWidgetItem(list_);
      Refill(static_cast<int>(i));
    }
    // Connected after the filling. SelectionChanged uses preview_, which is still null here, so
    // nothing may change the selection before the preview is made.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
  }
  // The preview square right of the list, the buttons and note below it.
  const QRect buttons = ToPixels(268, 108, 100, 14);
  // The preview starts where the template has the buttons, or 6 pixels past the list when the list
  // reaches further.
  const int left = std::max(buttons.left(), list_ ? list_->geometry().right() + 6 : 0);
  preview_ = new HeightPreview(this, rows_, previewRow_);
  preview_->move(left, ToPixels(0, 10, 1, 1).top());
  const int dx = left - buttons.left();
  // The buttons go 8 pixels below the preview, and down only: with the preview ending at 200 and
  // the buttons at 190 they move by 18, while a negative dy counts as 0.
  const int dy = preview_->geometry().bottom() + 8 - buttons.top();
  QRect all = preview_->geometry();
  for (int id : {kPartHeightSet, kPartHeightChi, kPartHeightCsv, 1, -1})
    if (QWidget* w = Control(id)) {
      w->move(w->x() + dx, w->y() + std::max(0, dy));
      all |= w->geometry();
    }
  if (list_) all |= list_->geometry();
  // The window grows to hold every placed piece plus a margin, but never shrinks below the
  // template's size.
  setFixedSize(std::max(width(), all.right() + 8), std::max(height(), all.bottom() + 8));
  for (int id : {kPartHeightSet, kPartHeightChi})
    if (QWidget* w = Control(id)) w->setEnabled(false);
  ConnectButtons(this, {1, kPartHeightSet, kPartHeightChi, kPartHeightCsv}, [this](int id) { Command(id); });
  if (owner) {
    const QPoint at = owner->mapToGlobal(QPoint(0, 0));
    move(at.x() + (owner->width() - width()) / 2, at.y() + (owner->height() - height()) / 2);
  }
}

// Formats the row anew from rows_ and stores it in the list item, so it must be called after each
// change to a row. Rows outside the list are ignored.
void PartHeightDialog::Refill(int row) {
  if (!list_ || row < 0 || row >= list_->count()) return;
  QStringList texts;
  for (const std::string& c : PartHeight_Cells(rows_[size_t(row)])) texts << Q(c);
  list_->item(row)->setData(Qt::UserRole, texts);
}

// Goes through the items by position, so the result ascends whatever order the user clicked in.
std::vector<int> PartHeightDialog::Selected() const {
  std::vector<int> out;
  if (!list_) return out;
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->isSelected()) out.push_back(i);
  return out;
}

void PartHeightDialog::SelectionChanged() {
  const std::vector<int> sel = Selected();
  // Several selected rows show no preview. Otherwise the current row is shown, even if it is no
  // longer selected: current row 4 gives 5.
  previewRow_ = sel.size() > 1 ? 0 : (list_->currentRow() >= 0 ? list_->currentRow() + 1 : 0);
  preview_->update();
  // The two buttons stay enabled from the first selection on; Command itself returns when nothing
  // is selected.
  for (int id : {kPartHeightSet, kPartHeightChi})
    if (QWidget* w = Control(id)) w->setEnabled(true);
}

void PartHeightDialog::Command(int id) {
  if (id == 1 || id == 2) {
    done(id == 1 ? 1 : 0);
    return;
  }
  const std::vector<int> sel = Selected();
  // The CSV takes the whole table, so it comes before the test for an empty selection.
  if (id == kPartHeightCsv) {
    PartHeight_WriteCsv(this, rows_);
  } else if (sel.empty()) {
    return;
  } else if (id == kPartHeightSet) {
    int32_t height = 0;
    if (PartHeight_Edit(this, &height) != 1) return;
    // sel is a copy, so deselecting rows inside the loop does not disturb it. Each deselection
    // does run SelectionChanged again.
    for (auto it = sel.rbegin(); it != sel.rend(); ++it) {
      rows_[size_t(*it)].height = height;
      Refill(*it);
      list_->item(*it)->setSelected(false);
    }
    update();
  } else if (id == kPartHeightChi) {
    // Built anew each time, so choices made in an earlier run are not carried over.
    ChiOutOptions options = PartHeight_DefaultChiOptions();
    if (ChiOutOptDlg_Run(this, options) != 1) return;
    if (WPSHandle store = ENGENV_WorkStore())
      if (DDMContext* ctx = DDM_Open(store)) {
        // The files get the heights as they stand in the rows, including those not yet stored in
        // the design.
        PartHeight_ChiOut(ctx, this, rows_, sel, options);
        DDM_Close(ctx);
      }
  }
}

// Works directly on the caller's options. Cancelling undoes nothing here; ChiOutOptDlg_Run passes
// a copy for that reason.
ChiOutOptDialog::ChiOutOptDialog(QWidget* owner, ChiOutOptions& options)
    : zev::TemplateDialog(kOptTemplate, owner, Qt::Dialog, EditorControlText), options_(options) {
  setWindowTitle(Q(EDT_LoadString(EDS_PHGT_OUT_CAPTION)));
  // The folder can be changed through the browse button alone, which keeps the field and the
  // options alike.
  if (auto* e = qobject_cast<QLineEdit*>(Control(kChiOutFolder))) e->setReadOnly(true);
  if (auto* c = qobject_cast<QCheckBox*>(Control(kChiOutNoOverwrite))) c->setChecked(options_.noOverwrite == 1);
  ShowFolder();
  ConnectButtons(this, {1, 2, kChiOutBrowse, kChiOutNoOverwrite}, [this](int id) { Command(id); });
}

void ChiOutOptDialog::ShowFolder() {
  if (auto* e = qobject_cast<QLineEdit*>(Control(kChiOutFolder)))
    e->setText(Q(plat::DisplayPath(std::string(options_.folder, strnlen(options_.folder, sizeof options_.folder)))));
}

void ChiOutOptDialog::Command(int id) {
  if (id == 1 || id == 2) {
    done(id == 1 ? 1 : 0);
  } else if (id == kChiOutBrowse) {
    if (DLG_SelFolder(options_.folder, sizeof options_.folder) == 1) ShowFolder();
  } else if (id == kChiOutNoOverwrite) {
    // Qt sends clicked after the box has switched, so isChecked() is already the new state.
    if (auto* c = qobject_cast<QCheckBox*>(Control(kChiOutNoOverwrite))) options_.noOverwrite = c->isChecked() ? 1 : 0;
  }
}

void PartHeightDlg_SetScript(std::function<void(PartHeightDialog&)> script) { HeightScript().Set(std::move(script)); }
void ChiOutOptDlg_SetScript(std::function<void(ChiOutOptDialog&)> script) { OptScript().Set(std::move(script)); }

int ChiOutOptDlg_Run(QWidget* owner, ChiOutOptions& options) {
  // The dialog edits this copy, and the caller's options take it over on result 1 alone.
  ChiOutOptions work = options;
  ChiOutOptDialog d(owner, work);
  int result = 0;
  if (auto script = OptScript().Get()) {
    script(d);
    // Stays 0 when the script never ended the dialog, which counts as a cancel.
    result = d.result();
  } else {
    result = d.exec();
  }
  if (result == 1) options = work;
  return result == 1 ? 1 : 0;
}

int PartHeightDlg_Open(plat::Hwnd owner, DDMContext* dc) {
  // A context is opened here just when the caller gave none, and each way out must close that one
  // and leave the caller's open.
  DDMContext* own = dc ? nullptr : (ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr);
  std::vector<PartHeightRow> rows = (dc || own) ? PartHeight_Build() : std::vector<PartHeightRow>{};
  if (rows.empty()) {
    if (own) DDM_Close(own);
    plat::MessageBox(owner, EDT_LoadString(EDS_ELST_NO_PARTS), EDT_LoadString(EDS_PHGT_NO_DATA_CAPTION),
                     plat::MB_OK | plat::MB_ICONINFORMATION);
    return 1;
  }
  {
    // The block destroys the dialog, which refers to rows, before the heights are stored.
    PartHeightDialog d(static_cast<QWidget*>(owner), rows);
    if (auto script = HeightScript().Get()) {
      script(d);
    } else {
      d.exec();
    }
  }
  // However the dialog ended (Esc too), the heights set in it are kept.
  PartHeight_Store(rows);
  if (own) DDM_Close(own);
  return 1;
}
