// The shortcut panel over Qt.
#include "editor/shell/shortcut_panel_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

#include "editor/shell/bar_button.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/shell_settings.h"
#include "editor/shell/shortcut_panel.h"
#include "editor/shell/view_widget.h"

namespace {

// Shows the shortcut panel as a Qt tool window and hands its clicks to the panel logic. The
// constructor builds the buttons, then Arrange sizes and places everything from the main window's
// state and ShowSlots fills in the texts. The edit button runs both again, the page button only
// ShowSlots. After a click or a close, the focus goes back to the drawing view if there is one.
void FocusView() {
  if (auto* v = static_cast<QWidget*>(VIEW_GetHwnd())) v->setFocus();
}

class ShortcutPanelWindow : public QWidget {
 public:
  // The view as parent deletes this window with itself, while Qt::Tool keeps it a separate window,
  // so pos() and move() work in screen coordinates.
  explicit ShortcutPanelWindow(QWidget* view) : QWidget(view, Qt::Tool) {
    setObjectName("395");
    setWindowTitle(QStringLiteral("ｼｮｰﾄｶｯﾄ"));
    page_ = Blue(new BarButton(kShortcutPageId, QString(), this));
    edit_ = Blue(new BarButton(kShortcutEditId, QStringLiteral("edit"), this));
    connect(page_, &QPushButton::clicked, this, [this] {
      SHORTCUT_NextPage();
      ShowSlots();
      FocusView();
    });
    connect(edit_, &QPushButton::clicked, this, [this] {
      if (MainWndState* st = MAIN_GetState()) {
        st->commandPanelX = pos().x();
        st->commandPanelY = pos().y();
      }
      SHORTCUT_Edit(MAIN_GetState());
      Arrange();
      ShowSlots();
      FocusView();
    });
    for (int s = 0; s < kShortcutShownSlots; ++s) {
      slots_[s] = new QPushButton(this);
      slots_[s]->setObjectName(QString::number(kShortcutSlotIds[s]));
      slots_[s]->setFocusPolicy(Qt::NoFocus);
      connect(slots_[s], &QPushButton::clicked, this, [this, s] {
        // Converted to QWidget* before the integer cast, so that casting the number back to
        // QWidget* gives a valid pointer.
        SHORTCUT_PressSlot(s, reinterpret_cast<intptr_t>(static_cast<QWidget*>(slots_[s])));
        FocusView();
      });
    }
    Arrange();
    ShowSlots();
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->accept();
    if (MainWndState* st = MAIN_GetState()) {
      st->commandPanelX = pos().x();
      st->commandPanelY = pos().y();
      CTSETUP_Save(st);
      // The handle is cleared only if it is still this window's, so another panel's handle
      // survives.
      if (st->commandPanel == this) st->commandPanel = nullptr;
    }
    FocusView();
    // Deletion waits for the event loop, because this object's own handler is still running.
    deleteLater();
  }

 private:
  BarButton* Blue(BarButton* b) {
    b->SetTextColour([] { return QColor(0, 0, 255); });
    b->SetTextBackground(palette().color(QPalette::Base));
    b->SetPressedShift(2);
    return b;
  }
  void Arrange() {
    const MainWndState* st = MAIN_GetState();
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const ShortcutLayout l = SHORTCUT_Layout(st ? st->panels.commandPanelSetting2 : 1,
                                             st ? st->panels.commandPanelSetting1 : 0, caption);
    hide();
    auto place = [](QWidget* w, const ShortcutPlace& p) { w->setGeometry(p.x, p.y, p.width, p.height); };
    place(page_, l.page);
    place(edit_, l.edit);
    for (int s = 0; s < kShortcutShownSlots; ++s) place(slots_[s], l.cells[s]);
    // The layout's size counts caption and frame, while setFixedSize takes the client area. Medium
    // horizontal gives 358 - 7 = 351 wide, nine cells of 39, and two rows of 20 high.
    setFixedSize(l.windowWidth - 7, l.windowHeight - caption - 7);
    if (st) {
      int x = st->commandPanelX, y = st->commandPanelY;
      // Works on copies, so a corrected position is used for this showing and not written into st.
      ToolWindowPlace(&x, &y, width(), height() + caption);
      move(x, y);
    }
    show();
  }
  void ShowSlots() {
    page_->setText(QString::fromStdString(SHORTCUT_PageCaption(SHORTCUT_Page())));
    ShortcutSlotText texts[kShortcutShownSlots];
    SHORTCUT_SlotTexts(texts);
    // Empty slots come back with empty strings, which also wipe the caption and tip of the page
    // shown before.
    for (int s = 0; s < kShortcutShownSlots; ++s) {
      slots_[s]->setText(QString::fromStdString(texts[s].caption));
      slots_[s]->setToolTip(QString::fromStdString(texts[s].tip));
    }
  }

  BarButton* page_ = nullptr;
  BarButton* edit_ = nullptr;
  QPushButton* slots_[kShortcutShownSlots] = {};
};

}  // namespace

// The window is already visible on return, since the constructor's Arrange shows it. It deletes
// itself when closed, so the caller must not.
plat::Hwnd SHORTCUT_CreateWindow(plat::Hwnd view) {
  return new ShortcutPanelWindow(static_cast<QWidget*>(view));
}
