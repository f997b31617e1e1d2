// Option-panel windows built from their templates.
//
// NOTES ON THE DESIGN
// (1) A panel is a template dialog turned into a child widget: it keeps the
//     template's height and takes the side menu list's width, and Escape or
//     Enter never close it.
// (2) A field's focus reaches the procedure after the focus change is over,
//     so the box it opens does not run inside Qt's focus handling.
#include "editor/shell/panel_widget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTimer>

#include "dialogs/template_dialog.h"
#include "editor/shell/panel_template.h"

namespace tolva {
namespace {

// A field opens its value box when the user puts the focus there: a click,
// a command's own focus move, a shortcut, or a Tab key pressed in the panel.
// Focus that comes back with the window, or that Qt passes along the chain
// because the focused control went away or was disabled (also reported as
// Tab), is not asked for.
bool OpensBox(Qt::FocusReason r, bool tabPressed) {
  switch (r) {
    case Qt::MouseFocusReason:
    case Qt::OtherFocusReason:
    case Qt::ShortcutFocusReason: return true;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason: return tabPressed;
    default: return false;
  }
}

class PanelWidget : public zev::TemplateDialog, public PanelControls {
 public:
  PanelWidget(const PanelWindowDef& def, QWidget* parent, int number, PanelRecord* record, int width)
      : TemplateDialog(*def.tmpl, parent, Qt::Widget, [](const zev::DlgControl& c) { return PanelControlText(c); }),
        proc_(def.make(number, record)) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(width > 0 ? width : this->width(), height());
    setFocusPolicy(Qt::ClickFocus);
    hide();
    for (int i = 0; i < def.tmpl->count; ++i) {
      const int id = def.tmpl->controls[i].id;
      QWidget* w = Control(id);
      if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setAutoExclusive(false);  // the procedure decides which radio is on
        connect(b, &QAbstractButton::clicked, this, [this, id] { Command(id, kPanelClicked); });
      } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setReadOnly(true);
        e->installEventFilter(this);
      } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        connect(l, &QListWidget::itemSelectionChanged, this, [this, id] {
          if (!filling_) Command(id, kPanelSelChanged);
        });
      } else if (auto* box = qobject_cast<QComboBox*>(w)) {
        // activated: the user's pick only, never a fill.
        connect(box, &QComboBox::activated, this, [this, id] { Command(id, kPanelSelChanged); });
      }
    }
    if (proc_) proc_->Create(*this);
  }

  void Refresh() {
    if (proc_) proc_->Refresh(*this);
  }

  // ---- PanelControls
  void SetText(int id, const std::string& text) override {
    const QString t = QString::fromStdString(text);
    QWidget* w = Control(id);
    if (auto* e = qobject_cast<QLineEdit*>(w))
      e->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
      b->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w))
      l->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
      g->setTitle(t);
  }
  void SetCheck(int id, bool on) override {
    if (auto* b = qobject_cast<QAbstractButton*>(Control(id))) {
      b->setCheckable(true);
      b->setChecked(on);
    }
  }
  bool Checked(int id) const override {
    auto* b = qobject_cast<QAbstractButton*>(Control(id));
    return b && b->isChecked();
  }
  void Enable(int id, bool on) override {
    if (QWidget* w = Control(id)) w->setEnabled(on);
  }
  void Show(int id, bool on) override {
    if (QWidget* w = Control(id)) w->setVisible(on);
  }
  void SetList(int id, const std::vector<std::string>& lines, const std::vector<bool>& selected) override {
    if (auto* box = qobject_cast<QComboBox*>(Control(id))) {
      // A drop-down list shows one line: the first one selected, or none.
      box->clear();
      int current = -1;
      for (size_t i = 0; i < lines.size(); ++i) {
        box->addItem(QString::fromStdString(lines[i]));
        if (current < 0 && i < selected.size() && selected[i]) current = int(i);
      }
      box->setCurrentIndex(current);
      return;
    }
    auto* l = qobject_cast<QListWidget*>(Control(id));
    if (!l) return;
    filling_ = true;
    l->clear();
    for (size_t i = 0; i < lines.size(); ++i) {
      l->addItem(QString::fromStdString(lines[i]));
      l->item(int(i))->setSelected(i < selected.size() && selected[i]);
    }
    filling_ = false;
  }
  std::vector<bool> ListSelection(int id) const override {
    if (auto* box = qobject_cast<QComboBox*>(Control(id))) {
      std::vector<bool> out(size_t(box->count()), false);
      if (box->currentIndex() >= 0) out[size_t(box->currentIndex())] = true;
      return out;
    }
    auto* l = qobject_cast<QListWidget*>(Control(id));
    std::vector<bool> out;
    for (int i = 0; l && i < l->count(); ++i) out.push_back(l->item(i)->isSelected());
    return out;
  }
  void FocusTo(int id) override {
    QWidget* w = id ? Control(id) : nullptr;
    (w ? w : this)->setFocus(Qt::OtherFocusReason);
  }
  plat::Hwnd Window() override { return this; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Tab || key == Qt::Key_Backtab) tabPressed_ = true;
    }
    if (event->type() == QEvent::FocusIn) {
      const bool opens = OpensBox(static_cast<QFocusEvent*>(event)->reason(), tabPressed_);
      tabPressed_ = false;
      if (auto* e = qobject_cast<QLineEdit*>(watched); e && opens) {
        const int id = e->objectName().toInt();
        QTimer::singleShot(0, this, [this, id] { Command(id, kPanelFocused); });
      }
    }
    return TemplateDialog::eventFilter(watched, event);
  }
  void showEvent(QShowEvent* event) override {
    TemplateDialog::showEvent(event);
    if (proc_) proc_->Shown(*this, true);
  }
  void hideEvent(QHideEvent* event) override {
    TemplateDialog::hideEvent(event);
    if (proc_) proc_->Shown(*this, false);
  }
  void keyPressEvent(QKeyEvent* event) override { QWidget::keyPressEvent(event); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  void Command(int id, int code) {
    if (proc_) proc_->Command(*this, id, code);
  }

  std::unique_ptr<PanelProc> proc_;
  bool filling_ = false;
  bool tabPressed_ = false;  // a Tab key went to a field since the last focus change
};


PanelWidget* PanelOf(plat::Hwnd h) { return dynamic_cast<PanelWidget*>(static_cast<QWidget*>(h)); }

}  // namespace

plat::Hwnd PANEL_CreateWidget(const PanelWindowDef& def, QWidget* parent, int number, PanelRecord* record,
                              int width) {
  return new PanelWidget(def, parent, number, record, width);
}

void PANEL_EnableWidgetControl(plat::Hwnd panel, int id, bool on) {
  if (PanelWidget* p = PanelOf(panel)) p->Enable(id, on);
}

void PANEL_RefreshWidget(plat::Hwnd panel) {
  if (PanelWidget* p = PanelOf(panel)) p->Refresh();
}

}  // namespace tolva
