// The registration dialog over Qt: every click goes to GroupLengthRegModel;
// the net list and the row grid are drawn through plat::Dc by the model.
#include "editor/exchange/group_length_reg_dialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <functional>

#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "keyin/quillet.h"
#include "platform/dc_painter.h"

namespace {

// Lets the user assign nets to the rows of a group and set its limits and sorting, with a model
// holding the state. The constructor builds the controls, opens the model and then fills the
// controls from it. From there on a click calls the model first and afterwards refreshes what
// depends on it: the net items after a filter, a repaint after an edit of the rows. Programmatic
// updates of the check boxes run with signals blocked so that they do not come back as user input.
// Closing goes through the model both ways, and it can refuse.
plat::ColorRef Ref(const QColor& c) { return plat::Rgb(c.red(), c.green(), c.blue()); }

// Paints an item through a function that gets the row index and whether the row is selected; the
// items hold no data themselves. The function has to draw the selection too, as the style's own
// painting is not called.
class ItemDelegate : public QStyledItemDelegate {
 public:
  using Draw = std::function<void(plat::Dc&, int, const plat::Rect&, bool)>;
  ItemDelegate(QObject* parent, Draw draw, int height) : QStyledItemDelegate(parent), draw_(std::move(draw)), h_(height) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    p->save();
    plat::PainterDc dc(p);
    const QRect r = option.rect;
    // QRect's right and bottom lie inside the rectangle, plat::Rect's lie one past it, hence the +
    // 1.
    draw_(dc, index.row(), plat::Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1},
          (option.state & QStyle::State_Selected) != 0);
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(10, h_); }

 private:
  Draw draw_;
  int h_;
};

QPushButton* Button(QWidget* parent, int id, const QString& text, int x, int y, int w, int h) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::number(id));
  b->setGeometry(x, y, w, h);
  // Push buttons in a QDialog are auto-default, so Enter would press whichever one has the focus.
  // Turned off here, Enter is left to the one default button.
  b->setAutoDefault(false);
  return b;
}

template <class T>
T* Box(QWidget* parent, int id, const char* text, int x, int y, int w) {
  auto* b = new T(QString::fromUtf8(text), parent);
  b->setObjectName(QString::number(id));
  b->setGeometry(x, y, w, 20);
  return b;
}

}  // namespace

GroupLengthRegDialog::GroupLengthRegDialog(QWidget* owner, GroupLengthWork* work, DDMContext* ctx)
    : QDialog(owner), work_(work) {
  setObjectName("396");
  setWindowTitle(QString::fromUtf8(EDT_LoadString(EDS_GLEN_REG_CAPTION)));
  // The model reaches the user through these two functions. The message box gets this dialog as
  // its parent, so it appears above it.
  model_ = std::make_unique<GroupLengthRegModel>(
      work, ctx, GroupRegUi{[this](const std::string& text, const std::string& caption, unsigned style) {
        return VIEW_MessageBox(this, text, caption, style);
      },
      [](int kind, int value) { DIN_Answer(kind, value, nullptr); }});
  const QFontMetrics fm(font());
  avg_ = std::max(1, fm.averageCharWidth());
  const int line = fm.height() + 4;
  // A grid row is 4 characters plus 28 for each of three nets, 88 in all, and 20 pixels are added.
  // With an average width of 8 that is 724, which makes the dialog 984 wide.
  const int gridWidth = (4 + 3 * 28) * avg_ + 20;
  resize(gridWidth + 260, 640);

  auto* filters = new QGroupBox(QStringLiteral("表示限定"), this);
  filters->setObjectName("1053");
  filters->setGeometry(4, 4, 236, 110);
  // The ids run on without a gap, and an id less 950 is the character on its button. Nine buttons
  // go in a row: k = 10 is the second one in the second row, at x = 33, y = 42.
  for (int id = kGrFilterA; id <= kGrFilterZ; ++id) {
    const int k = id - kGrFilterA;
    QPushButton* b = Button(this, id, QString(QChar(char(id - 950))), 8 + (k % 9) * 25, 20 + (k / 9) * 22, 24, 20);
    // The filter changes which nets the model shows, so the items are rebuilt after it, not
    // before.
    connect(b, &QPushButton::clicked, this, [this, id] { model_->Filter(id), FillNets(); });
  }
  const char* more[] = {"数字", "記号", "全表示", "入力順"};
  for (int k = 0; k < 4; ++k) {
    // Relies on the four ids following kGrDigits in the same order as the texts.
    const int id = kGrDigits + k;
    QPushButton* b = Button(this, id, QString::fromUtf8(more[k]), 8 + k * 56, 88, 54, 20);
    connect(b, &QPushButton::clicked, this, [this, id] { model_->Filter(id), FillNets(); });
  }
  nets_ = new QListWidget(this);
  nets_->setObjectName(QString::number(kGrNets));
  nets_->setGeometry(4, 120, 236, 430);
  nets_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Read once and captured by value in both delegates, so an open dialog keeps the colours it
  // started with.
  const GroupLengthRegModel::Colours colours{Ref(palette().color(QPalette::Base)), Ref(palette().color(QPalette::Text)),
                                             Ref(palette().color(QPalette::Highlight)),
                                             Ref(palette().color(QPalette::HighlightedText))};
  nets_->setItemDelegate(new ItemDelegate(
      nets_, [this, colours](plat::Dc& dc, int i, const plat::Rect& r, bool sel) { model_->DrawNet(dc, i, r, avg_, sel, colours); },
      line));

  const int gx = 248;
  for (int g = 0; g < kGroupCount; ++g) {
    groups_[g] = Button(this, kGrGroupIds[g], QString::number(g + 1), gx + 60 + g * 26, 4, 24, 20);
    groups_[g]->setCheckable(true);
    connect(groups_[g], &QPushButton::clicked, this, [this, g] {
      model_->SelectGroup(g + 1);
      // The buttons are independent toggles, so the clicked one is pressed and the others released
      // by hand. This also holds the button down when the current group is clicked again.
      for (int k = 0; k < kGroupCount; ++k) groups_[k]->setChecked(k == g);
      ShowLimits("%4.4lf");
      rows_->viewport()->update();
    });
  }
  (new QLabel(QStringLiteral("グループ"), this))->setGeometry(gx, 6, 56, 16);
  const char* heads[] = {"ネット名１", "ネット名２", "ネット名３"};
  for (int c = 0; c < 3; ++c) {
    // Uses the same character widths as the grid, so the controls stand over their net's column.
    // With gx 248 and a width of 8 the three start at 280, 504 and 728.
    const int x = gx + (4 + 28 * c) * avg_;
    auto* copy = Button(this, kGrCopyIds[c], QStringLiteral("ネット%1>>").arg(QChar(u'１' + c)), x, 28, 80, 20);
    connect(copy, &QPushButton::clicked, this, [this, c] {
      // Collects positions in the filtered list, in ascending order, not net numbers. They are
      // valid just for the nets shown now, so the model has to be called before any new filter.
      std::vector<int32_t> selected;
      for (int i = 0; i < nets_->count(); ++i)
        if (nets_->item(i)->isSelected()) selected.push_back(i);
      // Without a selected row the model gets -1 as the target.
      model_->Copy(c + 1, selected, SelectedRow());
      rows_->viewport()->update();
    });
    auto* del = Button(this, kGrDelIds[c], QStringLiteral("DEL"), x + 84, 28, 40, 20);
    connect(del, &QPushButton::clicked, this, [this, c] {
      model_->Delete(c + 1, SelectedRow());
      rows_->viewport()->update();
    });
    right_[c] = Box<QCheckBox>(this, kGrRightIds[c], "右詰め表示", x, 50, 100);
    connect(right_[c], &QCheckBox::toggled, this, [this, c](bool on) {
      model_->SetRightAligned(c + 1, on);
      rows_->viewport()->update();
    });
    auto* h = new QLabel(QString::fromUtf8(heads[c]), this);
    h->setGeometry(x, 72, 100, 16);
  }
  rows_ = new QListWidget(this);
  rows_->setObjectName(QString::number(kGrRows));
  rows_->setGeometry(gx, 90, gridWidth, 300);
  rows_->setSelectionMode(QAbstractItemView::SingleSelection);
  rows_->setUniformItemSizes(true);
  rows_->setItemDelegate(new ItemDelegate(
      rows_, [this, colours](plat::Dc& dc, int r, const plat::Rect& rc, bool sel) { model_->DrawRow(dc, r, rc, avg_, sel, colours); },
      line));

  const int ly = 400;
  for (int w = 0; w < 2; ++w) {
    auto* l = new QLabel(w == 0 ? QStringLiteral("MIN") : QStringLiteral("MAX"), this);
    l->setGeometry(gx + w * 130, ly, 30, 20);
    limits_[w] = new QLineEdit(this);
    limits_[w]->setObjectName(QString::number(w == 0 ? kGrMin : kGrMax));
    limits_[w]->setGeometry(gx + 34 + w * 130, ly, 90, 20);
    // The field takes no typing; its value comes from the numeric entry box that opens when the
    // field gets the focus.
    limits_[w]->setReadOnly(true);
    limits_[w]->installEventFilter(this);
  }
  auto* settings = new QGroupBox(QStringLiteral("グループ線長リスト設定"), this);
  settings->setGeometry(gx, ly + 26, gridWidth, 90);
  sort_ = Box<QCheckBox>(this, kGrSort, "線長SORT", gx + 8, ly + 44, 90);
  shortest_ = Box<QCheckBox>(this, kGrShortest, "短順", gx + 100, ly + 44, 70);
  const char* keyTexts[] = {"net1", "net2", "net3", "net1+net2+net3"};
  const int keyIds[] = {kGrKeyNet1, kGrKeyNet2, kGrKeyNet3, kGrKeyTotal};
  for (int k = 0; k < 4; ++k) {
    keys_[k] = Box<QRadioButton>(this, keyIds[k], keyTexts[k], gx + 8 + k * 70, ly + 66, k == 3 ? 130 : 66);
    // Connected to clicked, which a programmatic setChecked does not emit, so ShowSettings need
    // not block these buttons. The lambda holds its own copy of keyIds, since the array ends with
    // the constructor.
    connect(keys_[k], &QRadioButton::clicked, this, [this, k, keyIds] { model_->SetKey(keyIds[k]); });
  }
  net3_ = Box<QCheckBox>(this, kGrShowNet3, "ネット３を表示する", gx + 180, ly + 44, 150);
  connect(net3_, &QCheckBox::toggled, this, [this](bool on) { model_->SetShowNet3(on); });
  connect(shortest_, &QCheckBox::toggled, this, [this](bool on) { model_->SetShortestFirst(on); });
  // Switching sorting also decides whether the order box and the key buttons can be used, so the
  // controls are set again from the model.
  connect(sort_, &QCheckBox::toggled, this, [this](bool on) {
    model_->SetSorting(on);
    ShowSettings();
  });

  ok_ = Button(this, kGrOk, QStringLiteral("登録"), gx, 530, 80, 24);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, [this] {
    // When Register returns false the dialog stays open with the entries as they are.
    if (model_->Register()) accept();
  });
  auto* cancel = Button(this, kGrCancel, QStringLiteral("ｷｬﾝｾﾙ"), gx + 90, 530, 80, 24);
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

  auto* notes = new QLabel(QString::fromUtf8(
                               "・「線長SORT」を選択すると、長い順で表示されます\n"
                               "・「短順」は「線長SORT」がオンの場合短いものから表示します\n"
                               "・このリストボックスは、複数同時書き込みが可能です。\n（使用方法）マウスでドラッグするか、shift・ctrlを押しながら行を選択\n"
                               "・線長は表示上は少数点以下２桁で丸められていますが\n  csvファイルでは4桁表示しています。"),
                           this);
  notes->setGeometry(gx, 560, gridWidth, 78);
  notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // Has to come before the calls below, which read settings, group, counts and limits from the
  // model.
  model_->Open();
  ShowSettings();
  for (int g = 0; g < kGroupCount; ++g) groups_[g]->setChecked(g + 1 == model_->CurrentGroup());
  FillNets();
  FillRows();
  ShowLimits("%.4lf");
}

GroupLengthRegDialog::~GroupLengthRegDialog() = default;

// Copies the model's settings into the controls. The blockers keep the check boxes from sending
// the values back as changes, and release them on leaving their scope.
void GroupLengthRegDialog::ShowSettings() {
  const QSignalBlocker b0(sort_), b1(shortest_), b2(net3_);
  for (int c = 0; c < 3; ++c) {
    const QSignalBlocker b(right_[c]);
    right_[c]->setChecked(model_->RightAligned(c + 1));
  }
  net3_->setChecked(model_->ShowNet3());
  const bool on = model_->Sorting();
  sort_->setChecked(on);
  // With sorting off the box looks unchecked, but the model's value is not touched; it shows again
  // when sorting is switched on.
  shortest_->setChecked(on && model_->ShortestFirst());
  shortest_->setEnabled(on);
  const int keyIds[] = {kGrKeyNet1, kGrKeyNet2, kGrKeyNet3, kGrKeyTotal};
  for (int k = 0; k < 4; ++k) {
    keys_[k]->setEnabled(on);
    // The four buttons share a parent and so exclude one another: checking the model's key
    // releases the previous one.
    keys_[k]->setChecked(model_->KeyButton() == keyIds[k]);
  }
}

// Makes one empty item per net that passes the filter. Clearing drops the selection, whose
// positions would mean other nets now.
void GroupLengthRegDialog::FillNets() {
  nets_->clear();
  for (int32_t i = 0; i < model_->ShownCount(); ++i) nets_->addItem(new QListWidgetItem());
}

// Called once, at the end of the constructor. Later edits just repaint, so the items stand for a
// fixed number of rows.
void GroupLengthRegDialog::FillRows() {
  rows_->clear();
  for (int32_t r = 0; r < model_->RowCount(); ++r) rows_->addItem(new QListWidgetItem());
}

// Called by the list window when a length report comes in while this dialog is open. The items
// stay, and with them the selected row and the scroll position.
void GroupLengthRegDialog::Rebuild() {
  GroupRowsBuildPending(work_, model_->CurrentGroup());
  rows_->viewport()->update();
}

void GroupLengthRegDialog::ShowLimits(const char* format) {
  // Index 0 is MIN and 1 is MAX, as in the model.
  for (int w = 0; w < 2; ++w) limits_[w]->setText(QString::fromStdString(model_->LimitText(w, format)));
}

int GroupLengthRegDialog::SelectedRow() const {
  const QList<QListWidgetItem*> sel = rows_->selectedItems();
  return sel.isEmpty() ? -1 : rows_->row(sel.first());
}

// Runs the numeric entry box for one limit. The flag stops a second entry from starting while the
// first is still open, as focus can move again meanwhile.
void GroupLengthRegDialog::EnterLimit(int which) {
  if (entering_) return;
  entering_ = true;
  // Takes the focus off the limit field first. When the box closes, the focus would otherwise
  // return to the field and open the box again.
  ok_->setFocus();
  double mm = 0;
  // Any result but 1 leaves the limit and its text as they were.
  if (QuilletFloat(this, &mm, 0, 999, 1, 0) == 1) {
    model_->SetLimit(which, mm);
    // The text is read back from the model, so the field shows what was stored rather than what
    // was typed.
    limits_[which]->setText(QString::fromStdString(model_->LimitText(which)));
  }
  entering_ = false;
}

bool GroupLengthRegDialog::eventFilter(QObject* watched, QEvent* event) {
  for (int w = 0; w < 2; ++w)
    if (watched == limits_[w] && event->type() == QEvent::FocusIn) {
      // After the focus change is over: the keyboard box takes the focus.
      QTimer::singleShot(0, this, [this, w] { EnterLimit(w); });
      // The event is not consumed: the field still handles the focus change as usual.
      return false;
    }
  return QDialog::eventFilter(watched, event);
}

// Escape and the window's close button arrive here as well as the cancel button, so the model is
// asked in every case. If Cancel returns false the dialog stays open.
void GroupLengthRegDialog::reject() {
  if (model_->Cancel()) QDialog::reject();
}
