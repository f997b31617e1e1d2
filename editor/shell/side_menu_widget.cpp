// The side menu list and the pop-up menu over Qt.
//
// NOTES ON THE DESIGN
// (1) The list's presses go through the list logic's mouse functions (an
//     event filter on the viewport); a press or release they stop never
//     reaches the list.
// (2) A release that went on to the list posts the selection notification
//     (135, code 1) to the main window, which reads the moved flag.
#include "editor/shell/side_menu_widget.h"

#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>

#include "editor/shell/bar_button.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/side_menu.h"

namespace {

// Puts Qt windows on the side menu logic: a list for the rows of the current group and a pop-up
// built from a tree of items. The list registers itself with the logic, which fills and selects
// rows through it, while mouse buttons travel the other way, through the event filter into the
// logic. Choices in both windows leave through Post as messages to the main window. Rows hold
// pointers to the logic's items, not copies. The pop-up's position outlives the menu, so it can be
// rebuilt where it stood.
constexpr QColor kSelectedText(0xC8, 0x40, 0x40);
constexpr int kListId = 135;

QColor FromColorRef(plat::ColorRef c) { return QColor(plat::RedOf(c), plat::GreenOf(c), plat::BlueOf(c)); }

// Packs the id into the low 16 bits and the code above them: id 135 with code 1 gives 65536 + 135
// = 65671. Without a main window the message is dropped.
void Post(int id, int code, intptr_t control) {
  if (MainWindowOps* m = MAIN_Ops()) m->PostCommand(static_cast<uint32_t>(id) | static_cast<uint32_t>(code) << 16, control);
}

class RowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(94, option.fontMetrics.height() + 6);
  }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    DrawBarFace(*p, r, option.palette, selected);
    // The row carries only the item's address, so the item must live as long as the row does. A
    // row without one shows just its face.
    const auto* item = static_cast<const SideMenuItem*>(index.data(Qt::UserRole).value<void*>());
    if (!item) return;
    // Selected text moves one pixel right and down, so that the row looks pressed in.
    const QRect text = selected ? r.adjusted(3, 1, 0, 1) : r.adjusted(2, 0, 0, 0);
    p->setPen(selected ? kSelectedText : FromColorRef(item->color));
    p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromUtf8(item->text));
  }
};

class SideMenuList : public QListWidget, public SideMenuListOps {
 public:
  explicit SideMenuList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QString::number(kListId));
    setItemDelegate(new RowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    viewport()->installEventFilter(this);
    SIDEMENU_SetListOps(this);
    SIDEMENU_Reset();
    SIDEMENU_ShowGroup(this, kSideMenuTopGroup);
  }
  ~SideMenuList() override { SIDEMENU_SetListOps(nullptr); }

  void Reload(const std::vector<const SideMenuItem*>& rows) override {
    clear();
    for (const SideMenuItem* it : rows) {
      auto* item = new QListWidgetItem(QString::fromUtf8(it->text), this);
      item->setData(Qt::UserRole, QVariant::fromValue(const_cast<void*>(static_cast<const void*>(it))));
    }
  }
  void Select(int index) override {
    if (index < 0) clearSelection();
    else setCurrentRow(index);
  }
  // Reads the selection and not the current row, because clearSelection in Select(-1) leaves the
  // current row set. The answer is then -1.
  int Selected() override {
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.front());
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o != viewport()) return false;
    auto* m = dynamic_cast<QMouseEvent*>(e);
    if (!m) return false;
    const QPoint q = m->position().toPoint();
    // A press still counts its own button in buttons(), a release no longer does, so each case
    // below uses only the flag of the other button.
    const bool left = m->buttons() & Qt::LeftButton, right = m->buttons() & Qt::RightButton;
    switch (e->type()) {
      case QEvent::MouseButtonPress:
        // When the logic accepts the press the filter returns false, which tells Qt to deliver it
        // to the list.
        if (m->button() == Qt::LeftButton) return !SIDEMENU_OnLButtonDown(q.x(), q.y(), right);
        if (m->button() == Qt::RightButton) SIDEMENU_OnRButtonDown(left);
        return true;
      case QEvent::MouseButtonRelease:
        if (m->button() == Qt::LeftButton) {
          if (!SIDEMENU_OnLButtonUp(q.x(), q.y(), right)) return true;
          // The list handles the release first, so its selection is settled before the message is
          // posted. Returning true then keeps Qt from delivering the same release twice.
          QListWidget::mouseReleaseEvent(m);
          if (!right) Post(kListId, 1, reinterpret_cast<intptr_t>(static_cast<QWidget*>(this)));
          return true;
        }
        if (m->button() == Qt::RightButton && SIDEMENU_OnRButtonUp(m->modifiers() & Qt::ShiftModifier)) {
          Post(kListId, 1, reinterpret_cast<intptr_t>(static_cast<QWidget*>(this)));
        }
        return true;
      case QEvent::MouseButtonDblClick:
        return false;
      default:
        return false;
    }
  }
};

QPoint g_popupAt;

// Walks the tree depth first, with a nested call for each submenu. The command id travels in the
// action's data, where the triggered handler finds it.
void Fill(QMenu* menu, const std::vector<PopupItem>& items) {
  for (const PopupItem& p : items) {
    switch (p.kind) {
      case PopupItem::SEPARATOR:
        menu->addSeparator();
        break;
      case PopupItem::SUBMENU:
        Fill(menu->addMenu(QString::fromStdString(p.text)), p.children);
        break;
      case PopupItem::COMMAND: {
        QAction* a = menu->addAction(QString::fromStdString(p.text));
        a->setData(p.id);
        a->setEnabled(p.enabled);
        if (p.checked) {
          a->setCheckable(true);
          a->setChecked(true);
        }
      }
    }
  }
}

}  // namespace

plat::Hwnd SIDEMENU_CreateWindow(plat::Hwnd parent) { return new SideMenuList(static_cast<QWidget*>(parent)); }

void SIDEMENU_ShowPopup(int x, int y) {
  MainWndState* st = MAIN_GetState();
  g_popupAt = QPoint(x, y);
  // A menu that was hidden has already cleared this pointer, so only one that is still recorded is
  // deleted here.
  if (st && st->popupMenu) delete static_cast<QMenu*>(st->popupMenu);
  auto* menu = new QMenu;
  menu->setObjectName("popup");
  Fill(menu, BuildViewPopupMenu());
  if (st) st->popupMenu = menu;
  // One connection also serves the submenus, as QMenu reports their triggered actions through the
  // parent menu too.
  QObject::connect(menu, &QMenu::triggered, [](QAction* a) { Post(a->data().toInt(), 0, 0); });
  QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] {
    if (MainWndState* s = MAIN_GetState(); s && s->popupMenu == menu) s->popupMenu = nullptr;
    // Deletion waits for the event loop, because QMenu hides before it emits triggered and the
    // action must still exist then.
    menu->deleteLater();
  });
  const QSize size = menu->sizeHint();
  // A 200 by 300 menu asked for at (500, 400) gets its corner at (400, 250). The call returns at
  // once, so the handlers above do the rest.
  menu->popup(g_popupAt - QPoint(size.width() / 2, size.height() / 2));
}

void SIDEMENU_ShowPopupAgain() { SIDEMENU_ShowPopup(g_popupAt.x(), g_popupAt.y()); }

void SIDEMENU_ListCommand(int id) {
  if (id == 320) {
    SIDEMENU_GoUp();
    SIDEMENU_ShowPopupAgain();
  } else if (id == 1029) {
    SIDEMENU_ClearSelection(nullptr);
  }
}
