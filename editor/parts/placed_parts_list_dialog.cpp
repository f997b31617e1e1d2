// The placed-parts list window over Qt. What it shows and does is the
// model's (placed_parts_list.h); the window draws its lines (locked parts in
// red, the selection on light green) and hands it the clicks.
#include "editor/parts/placed_parts_list_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "platform/sjis.h"

namespace {

// The parent owns the button. Auto-default is off because a dialog would otherwise let Enter press
// whichever button has the focus.
QPushButton* Button(QWidget* parent, int id, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::number(id));
  b->setAutoDefault(false);
  return b;
}

// A line: light green behind it when selected, its text in its own colour
// (red for a locked part) either way.
class LineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Draws the whole line without calling the base class, whose style would put its own highlight
  // and text colour on a selected line and hide the red of a locked part.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The view uses one painter for many items, so the pen and font set here must not carry over
    // to the next one.
    p->save();
    p->fillRect(option.rect, (option.state & QStyle::State_Selected) ? QColor(0x40, 0xFF, 0x40)
                                                                     : option.palette.color(QPalette::Base));
    p->setPen(index.data(Qt::ForegroundRole).value<QBrush>().color());
    p->setFont(option.font);
    p->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                index.data(Qt::DisplayRole).toString());
    p->restore();
  }
};

// Clicks go to the model first, then Show rebuilds the list from it; the window keeps no copy of
// the rows. List rows and model lines share the same index, which is why the list must never be
// sorted or filtered by itself.
class PlacedPartsDialog : public QDialog {
 public:
  PlacedPartsDialog(QWidget* owner, std::vector<PartListRow>* rows, std::string* picked)
      : QDialog(owner), model_(rows), picked_(picked) {
    setWindowTitle(QStringLiteral("配置部品リスト"));
    auto* grid = new QGridLayout(this);
    auto* headers = new QHBoxLayout;
    const std::pair<int, const char*> heads[] = {
        {1745, "アサイン名"}, {1746, "シンボル名     "}, {1747, "反射"}, {1748, "配置"}, {1750, "CMP"}};
    for (const auto& head : heads) {
      const int id = head.first;  // a plain copy: lambdas may not capture a structured binding here
      QPushButton* b = Button(this, id, QString::fromUtf8(head.second));
      headers->addWidget(b);
      // id is captured by value because the click comes long after the loop has ended.
      connect(b, &QPushButton::clicked, this, [this, id] {
        model_.Header(id);
        Show();
      });
    }
    grid->addLayout(headers, 0, 0);
    list_ = new QListWidget(this);
    list_->setObjectName("1758");
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets Qt measure one line instead of all of them, which matters with many parts; it holds
    // because every line is a single line in the same font.
    list_->setUniformItemSizes(true);
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The view does not take ownership of a delegate, so the list is also given as its parent.
    list_->setItemDelegate(new LineDelegate(list_));
    // A line whose names fit their columns is 19 + 32 + 3 + 8 + 6 = 68 characters without its lock
    // sign, so 72 leaves a little to spare.
    list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 72);
    grid->addWidget(list_, 1, 0, 6, 1);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
      // Refilling the list can also report a change of row; passed on, it would overwrite the
      // model's current line and the remembered position while Show is still at work.
      if (!filling_) model_.SetCurrent(row);
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Pan(2.0); });

    auto* filters = new QGroupBox(QStringLiteral("表示限定"), this);
    auto* fl = new QGridLayout(filters);
    int n = 0;
    // Places seven buttons to a row: the eighth, n = 7, starts row 1. The outer lambda may capture
    // by reference, as it runs only inside this constructor, but the click handler outlives it and
    // copies id.
    auto addFilter = [&](int id, const QString& text) {
      QPushButton* b = Button(filters, id, text);
      fl->addWidget(b, n / 7, n % 7);
      ++n;
      connect(b, &QPushButton::clicked, this, [this, id] {
        model_.Filter(id);
        Show();
      });
    };
    // The ids are the filter numbers Build decodes, from 1015 for 'A' to 1040 for 'Z'.
    for (char c = 'A'; c <= 'Z'; ++c) addFilter(950 + c, QString(QChar(c)));
    addFilter(kPartsFilterDigits, QStringLiteral("数字"));
    addFilter(kPartsFilterSigns, QStringLiteral("記号"));
    addFilter(kPartsFilterAll, QStringLiteral("全表示"));
    addFilter(kPartsFilterInputOrder, QStringLiteral("入力順"));
    addFilter(kPartsFilterLocked, QStringLiteral("LockOn"));
    grid->addWidget(filters, 1, 1, 1, 2);

    auto* clip = new QGroupBox(QStringLiteral("クリップボード"), this);
    auto* cl = new QHBoxLayout(clip);
    QPushButton* assign = Button(clip, 1, QStringLiteral("アサイン名"));
    QPushButton* symbol = Button(clip, 3, QStringLiteral("シンボル名"));
    cl->addWidget(assign);
    cl->addWidget(symbol);
    grid->addWidget(clip, 2, 1);
    QPushButton* pan = Button(this, 4, QStringLiteral("ＰＡＮ"));
    grid->addWidget(pan, 2, 2);
    connect(assign, &QPushButton::clicked, this, [this] { Pick(&PlacedPartsModel::AssignOf); });
    connect(symbol, &QPushButton::clicked, this, [this] { Pick(&PlacedPartsModel::SymbolOf); });
    // The button zooms with a margin factor of 1.25, a double click on a line with 2.0; both end
    // the dialog when the zoom succeeds.
    connect(pan, &QPushButton::clicked, this, [this] { Pan(1.25); });

    auto* place = new QGroupBox(QStringLiteral("配置"), this);
    auto* pl = new QHBoxLayout(place);
    const std::pair<int, int16_t> marks[] = {{1895, kSideReversed}, {1896, kSideMark}, {1897, kSideNormal}};
    const char* markText[] = {"逆", "マーク", "クリア"};
    for (int i = 0; i < 3; ++i) {
      QPushButton* b = Button(place, marks[i].first, QString::fromUtf8(markText[i]));
      pl->addWidget(b);
      // Copied out of the local array, which is gone by the time the button is clicked.
      const int16_t side = marks[i].second;
      connect(b, &QPushButton::clicked, this, [this, side] {
        model_.Mark(Selected(), side);
        Show();
      });
    }
    grid->addWidget(place, 3, 1, 1, 2);
    auto* lock = new QGroupBox(QStringLiteral("Lock"), this);
    auto* ll = new QHBoxLayout(lock);
    QPushButton* set = Button(lock, 1749, QStringLiteral("セット"));
    QPushButton* release = Button(lock, 1775, QStringLiteral("解除"));
    ll->addWidget(set);
    ll->addWidget(release);
    grid->addWidget(lock, 4, 1, 1, 2);
    connect(set, &QPushButton::clicked, this, [this] {
      // The selection is read at the click, before Show clears the list and the selection with it.
      model_.Lock(Selected(), true);
      Show();
    });
    connect(release, &QPushButton::clicked, this, [this] {
      model_.Lock(Selected(), false);
      Show();
    });
    auto* remember = new QCheckBox(QStringLiteral("選択した位置を覚える"), this);
    remember->setObjectName("1701");
    remember->setChecked(PlacedParts_Memory().remember);
    grid->addWidget(remember, 5, 1, 1, 2);
    // Writes straight into the program's memory, so the model follows the new setting from its
    // next call on, and so does the next dialog.
    connect(remember, &QCheckBox::toggled, this, [](bool on) { PlacedParts_Memory().remember = on; });
    QPushButton* close = Button(this, 2, QStringLiteral("終了"));
    grid->addWidget(close, 6, 2);
    connect(close, &QPushButton::clicked, this, [this] {
      // The model is told before the dialog ends, so that a position not to be remembered is
      // reset; reject then makes the run return 0.
      model_.Close();
      reject();
    });
    // Comes last because it needs list_, and the model has already chosen its current line in its
    // own constructor.
    Show();
  }

 private:
  std::vector<int> Selected() const {
    std::vector<int> rows;
    for (const QModelIndex& i : list_->selectionModel()->selectedRows()) rows.push_back(i.row());
    // The selection model gives no promise of row order, while the model's Edit takes the first
    // entry as the line to stay on.
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // The lines as the model has them; the current one selected.
  void Show() {
    // Raised before clear and lowered only after the current row is set, as both steps can fire
    // currentRowChanged.
    filling_ = true;
    list_->clear();
    const auto& lines = model_.lines();
    for (const std::string& line : lines) {
      const bool locked = !line.empty() && line.back() == '+';
      // The last character is the lock sign, shown as colour instead of text; the rest is
      // converted from Shift-JIS.
      auto* item = new QListWidgetItem(QString::fromStdString(plat::FromSjis(line.substr(0, line.size() - 1))));
      item->setForeground(locked ? QColor(0xC8, 0x40, 0x40) : QColor(Qt::black));
      list_->addItem(item);
    }
    // Selects just this one line, so a selection of several lines shrinks to one after a lock or
    // placement edit.
    if (model_.current() >= 0) list_->setCurrentRow(model_.current());
    filling_ = false;
  }
  // True means that there is no current line and the user has been told, so the caller must stop.
  bool Refuse() {
    if (model_.current() >= 0) return false;
    plat::MessageBox(this, "選択されていません", "部品名選択", plat::MB_OK | plat::MB_ICONERROR);
    return true;
  }
  // Takes the getter as a member pointer, so both name buttons share the check, the copy into the
  // caller's string and the accept.
  void Pick(bool (PlacedPartsModel::*of)(std::string*) const) {
    if (Refuse()) return;
    (model_.*of)(picked_);
    accept();
  }
  void Pan(double margin) {
    if (Refuse()) return;
    // An empty string beside a result of 1 tells the caller that the dialog ended through a zoom
    // and not a name.
    picked_->clear();
    // If the part is gone from the design the zoom fails and the dialog stays open.
    if (model_.Pan(margin)) accept();
  }

  PlacedPartsModel model_;
  // The caller's string, written directly; it has to live until the run returns.
  std::string* picked_;
  QListWidget* list_;
  bool filling_ = false;
};

}  // namespace

int PlacedPartsDlg_Run(plat::Hwnd owner, std::vector<PartListRow>* rows, std::string* picked) {
  // Cleared up front, so a run that ends with 0 leaves no name from an earlier one.
  picked->clear();
  PlacedPartsDialog d(static_cast<QWidget*>(owner), rows, picked);
  return d.exec() == QDialog::Accepted ? 1 : 0;
}
