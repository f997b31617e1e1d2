// The button bar over Qt: its twenty controls, named by their ids, placed
// from the bar's table; the lists' rows and choices go through the bar's
// logic.
#include "editor/shell/btn_bar_widget.h"

#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <map>

#include "editor/shell/bar_button.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/view_input.h"
#include "editor/shell/view_widget.h"

namespace {

// Builds one child widget per row of the bar's table and links the two directions of traffic. User
// actions leave through BTNBAR_Choose and BTNBAR_OnCommand, and the bar's logic comes back through
// the BtnBarOps overrides, which find their widget by id. The constructor makes the controls
// first, then registers itself as the ops and reports the creation; the destructor unregisters it.
QWidget* View() { return static_cast<QWidget*>(VIEW_GetHwnd()); }

// A list that reports its closing as notification 8.
class BarList : public QComboBox {
 public:
  BarList(int id, QWidget* parent) : QComboBox(parent), id_(id) {}
  // The base call comes first, so the popup is already closed when the bar's logic reacts to code
  // 8.
  void hidePopup() override {
    QComboBox::hidePopup();
    BTNBAR_OnCommand(id_, 8);
  }

 private:
  int id_;
};

class BtnBarWidget : public QWidget, public BtnBarOps {
 public:
  BtnBarWidget(QWidget* parent, int bar_height) : QWidget(parent) {
    setObjectName("BtnFunc_CLASS");
    setCursor(Qt::ArrowCursor);
    const QFontMetrics fm(font());
    const int cw = fm.averageCharWidth(), lh = fm.height() + fm.leading();
    for (int i = 0; i < kBtnBarControls; ++i) {
      const BtnBarControl& c = kBtnBarControlTable[i];
      const BtnBarPlace p = BTNBAR_Place(i, cw, lh, bar_height);
      QWidget* w = nullptr;
      const int id = c.id;
      switch (c.kind) {
        case BTN_LIST: {
          auto* list = new BarList(id, this);
          list->setMaxVisibleItems(30);
          // QComboBox emits activated only for a choice by the user, so a selection set through
          // Select does not come back here as a choice.
          connect(list, &QComboBox::activated, this, [this, id](int index) {
            BTNBAR_Choose(id, index, reinterpret_cast<intptr_t>(controls_[id]));
          });
          w = list;
          break;
        }
        case BTN_EDIT:
        case BTN_EDIT_RIGHT: {
          auto* edit = new QLineEdit(QString::fromUtf8(c.caption), this);
          if (c.kind == BTN_EDIT_RIGHT) edit->setAlignment(Qt::AlignRight);
          edit->setReadOnly(true);
          w = edit;
          break;
        }
        default: {
          // An icon button gets this fixed text, not the caption of its table row.
          auto* b = c.kind == BTN_ICON ? new BarButton(id, QStringLiteral("全体"), this, BarButton::MAP_ICON)
                                       : new BarButton(id, QString::fromUtf8(c.caption), this);
          connect(b, &QPushButton::clicked, this, [b, id] { BTNBAR_OnCommand(id, 0, reinterpret_cast<intptr_t>(b)); });
          w = b;
        }
      }
      // The id as object name lets Enable find every control that carries it.
      w->setObjectName(QString::number(id));
      // Push buttons and edits take no focus, so a click on them leaves the keyboard where it was.
      w->setFocusPolicy(c.kind == BTN_LIST ? Qt::ClickFocus : Qt::NoFocus);
      // A list's height is its drop-down extent; the closed box keeps its own.
      w->setGeometry(p.x, p.y, p.width, c.kind == BTN_LIST ? w->sizeHint().height() : p.height);
      // When an id occurs twice in the table, the first control keeps the entry: captions, rows
      // and selections go to it alone, while Enable reaches both.
      if (!controls_.count(id)) controls_[id] = w;
    }
    // The creation call fills lists through the ops, so it has to follow both the loop and this
    // registration.
    BTNBAR_SetOps(this);
    BTNBAR_OnCreate();
  }
  ~BtnBarWidget() override { BTNBAR_SetOps(nullptr); }

  void SetCaption(int id, const std::string& utf8) override {
    QWidget* w = controls_.count(id) ? controls_[id] : nullptr;
    if (auto* b = qobject_cast<QPushButton*>(w)) b->setText(QString::fromStdString(utf8));
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(QString::fromStdString(utf8));
  }
  void Enable(int id, bool on) override {
    for (QWidget* w : findChildren<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly)) w->setEnabled(on);
  }
  void SetList(int id, const std::vector<std::string>& rows) override {
    auto* list = qobject_cast<QComboBox*>(controls_.count(id) ? controls_[id] : nullptr);
    if (!list) return;
    // Adding the first row to an empty combo box makes it current, so a Select must follow to show
    // another row. The blocker keeps these changes silent.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const std::string& r : rows) list->addItem(QString::fromStdString(r));
  }
  void Select(int id, int index) override {
    auto* list = qobject_cast<QComboBox*>(controls_.count(id) ? controls_[id] : nullptr);
    if (!list) return;
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(index);
  }
  void FocusView() override {
    if (QWidget* v = View()) v->setFocus();
  }
  void MoveViewCursor() override {
    if (QWidget* v = View()) {
      // QCursor::pos gives screen coordinates; the view expects its own.
      const QPoint p = v->mapFromGlobal(QCursor::pos());
      VIEW_OnMouseMove(p.x(), p.y());
    }
  }

 private:
  std::map<int, QWidget*> controls_;
};

}  // namespace

plat::Hwnd BTNBAR_CreateWindow(plat::Hwnd parent, int bar_height) {
  return new BtnBarWidget(static_cast<QWidget*>(parent), bar_height);
}
