// The settings bar and the attribute bar over Qt: buttons named by their
// control ids, placed as the bars' tables say; clicks go to the bars' logic.
// Buttons have the bars' owner-drawn face: a caption takes its own width and
// the frame's two pixels a side, as the tables' widths in characters expect.
#include "editor/shell/setting_bar_widget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <map>

#include "editor/shell/atr_bar.h"
#include "editor/shell/bar_button.h"
#include "editor/shell/setting_bar.h"

namespace {

// Measures a temporary combo box, so the row height follows the current style and font; the probe
// is destroyed on return.
int ComboHeight(QWidget* parent) {
  QComboBox probe(parent);
  return probe.sizeHint().height();
}

// A bar whose buttons are found by id; Ops is the bar logic's port.
template <class Ops>
class ButtonBar : public QWidget, public Ops {
 public:
  ButtonBar(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(name);
    setCursor(Qt::ArrowCursor);
    // Without this a plain child widget would not paint the palette's window colour set below.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
  }
  // Gives null for an id the bar does not have, which the setters below ignore and IsChecked
  // reports as unchecked.
  QAbstractButton* Button(int id) {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
  }
  void SetCaption(int id, const std::string& utf8) override {
    if (QAbstractButton* b = Button(id)) b->setText(QString::fromStdString(utf8));
  }
  void SetChecked(int id, bool on) override {
    // In Qt setChecked does not emit clicked, so a refresh by the logic does not come back as a
    // command.
    if (QAbstractButton* b = Button(id)) b->setChecked(on);
  }
  bool IsChecked(int id) override {
    QAbstractButton* b = Button(id);
    return b && b->isChecked();
  }
  void Enable(int id, bool on) override {
    if (QAbstractButton* b = Button(id)) b->setEnabled(on);
  }

 protected:
  // Returns the concrete button type so that the caller can connect its signals and style it.
  // Refusing focus leaves the keyboard focus where it was when a button is clicked.
  template <class B>
  B* Add(B* b, int id, QRect r) {
    b->setObjectName(QString::number(id));
    b->setGeometry(r);
    b->setFocusPolicy(Qt::NoFocus);
    buttons_[id] = b;
    return b;
  }
  // Pointers for lookup only: the buttons are children of the bar, and Qt deletes them with it.
  std::map<int, QAbstractButton*> buttons_;
};

class SettingBarWidget : public ButtonBar<SetBarOps> {
 public:
  SettingBarWidget(QWidget* parent, int w) : ButtonBar(parent, "Setting_Class") {
    const int cw = QFontMetrics(font()).averageCharWidth();
    const int h = ComboHeight(this) + 1;
    // Starting at -1 puts the top border outside the bar. With a combo height of 20, h is 21 and
    // the rows start at -1, 19, 39, 59 and 79; from the second row on, neighbours share one pixel
    // of border. The lambdas capture y by reference, so each call uses the current row.
    int y = -1;
    auto push = [&](int id, const char* text, int x, int width, int height) {
      auto* b = Add(new BarButton(id, QString::fromUtf8(text), this), id, QRect(x, y, width, height));
      connect(b, &QPushButton::clicked, this, [id] { SETBAR_OnCommand(id, 0); });
    };
    auto check = [&](int id, const char* text, int x, int width) {
      auto* b = Add(new QCheckBox(QString::fromUtf8(text), this), id, QRect(x, y, width, h));
      // The box and its caption closer together, as the bar's narrow column needs.
      b->setStyleSheet(QStringLiteral("QCheckBox { spacing: 2px; }"));
      connect(b, &QCheckBox::clicked, this, [id] { SETBAR_OnCommand(id, 0); });
    };
    auto indicator = [&](int id, const char* text, int x, int width) {
      auto* b = Add(new BarButton(id, QString::fromUtf8(text), this), id, QRect(x, y, width, h));
      // The colour is a callback, not a stored value, so Repaint is enough to show a changed flag.
      // SETBAR_PAN_ASSIGN is excluded and keeps the normal text colour.
      b->SetTextColour([id, b] {
        return id != SETBAR_PAN_ASSIGN && SETBAR_IndicatorOn(id) ? QColor(255, 0, 0) : b->palette().color(QPalette::ButtonText);
      });
      connect(b, &QPushButton::clicked, this, [id] { SETBAR_OnCommand(id, 0); });
    };
    // The width that ends a button one pixel before the bar's width. For w = 100 and cw = 6 the
    // lock button covers -1 to 80 and the angle button 80 to 98, sharing pixel 80.
    auto upTo = [&](int x) { return w - x - 1; };
    push(SETBAR_LOCK, "", -1, w - 3 * cw, h - 1);
    push(SETBAR_ANGLE, "", w - 3 * cw - 2, upTo(w - 3 * cw - 2), h - 1);
    y += h - 1;
    push(SETBAR_GRID_NEXT, "入力グリッド", -1, w - 5 * cw, h);
    push(SETBAR_GRID_PREV, "↑", w - 5 * cw - 1, 2 * cw, h);
    push(SETBAR_GRID_GROUP, "", w - 3 * cw - 1, upTo(w - 3 * cw - 1), h);
    y += h - 1;
    check(SETBAR_LEAD_IN, "LE", 1, w - 7 * cw - 1);
    // The second column ends where the third begins. For w = 66 and cw = 6 it starts at 22 with
    // width 17, and the third starts at 39 with width 26.
    indicator(SETBAR_ABS, "絶", w - 7 * cw - 2, w - 8 * cw - 1);
    indicator(SETBAR_ASSIGN, "ア", 2 * w - 15 * cw - 3, upTo(2 * w - 15 * cw - 3));
    y += h - 1;
    check(SETBAR_EDGE, "端", 1, w - 7 * cw - 1);
    indicator(SETBAR_REL, "相", w - 7 * cw - 2, w - 8 * cw - 1);
    indicator(SETBAR_PAN_ASSIGN, "Pｱ", 2 * w - 15 * cw - 3, upTo(2 * w - 15 * cw - 3));
    y += h - 1;
    push(SETBAR_PARTS, "Ｃ", -1, w / 3, h);
    push(SETBAR_NETS, "Ｎ", -1 + w / 3, w / 3, h);
    push(SETBAR_SHORTCUT, "SC", -1 + 2 * (w / 3), w / 3, h);
    // The order matters: the buttons must exist before the ops are installed, and the ops before
    // SETBAR_OnCreate, which fills the empty captions through them.
    SETBAR_SetOps(this);
    SETBAR_OnCreate();
  }
  // The logic holds a bare pointer to this bar, so it is cleared before the bar's memory goes.
  ~SettingBarWidget() override { SETBAR_SetOps(nullptr); }

  void Repaint(int id) override {
    if (QAbstractButton* b = Button(id)) b->update();
  }
};

struct AtrButton {
  int id;
  const char* caption;
  int width;  // in character widths
};
// The table's order is the order of the buttons from left to right.
constexpr AtrButton kAtrButtons[] = {
    {ATRBAR_VIA, "VIA", 5},      {ATRBAR_ORIGIN, "原点", 5},    {ATRBAR_GRID, "GRID", 5},
    {ATRBAR_ASSIGN, "ｱｻｲﾝ", 5},  {ATRBAR_PIN, "ﾋﾟﾝ", 5},       {ATRBAR_RATS, "ﾗｯﾂ", 5},
    {ATRBAR_CONTRAST, "ｺﾝﾄﾗｽ", 6}, {ATRBAR_FILL, "図ﾉｰﾏ", 6},   {ATRBAR_NET_COLOUR, "ﾈｯﾄ色", 6},
    {ATRBAR_LENGTH, "線長", 6},  {ATRBAR_BOARD, "掲示板", 6},
};

class AtrBarWidget : public ButtonBar<AtrBarOps> {
 public:
  explicit AtrBarWidget(QWidget* parent) : ButtonBar(parent, "Atr_CLASS") {
    const int cw = QFontMetrics(font()).averageCharWidth();
    h_ = ComboHeight(this);
    int x = 0;
    for (const AtrButton& a : kAtrButtons) {
      auto* b = Add(new BarButton(a.id, QString::fromUtf8(a.caption), this), a.id, QRect(x, 0, a.width * cw, h_));
      b->setCheckable(true);
      const int id = a.id;
      connect(b, &QPushButton::clicked, this, [id] { ATRBAR_OnCommand(id, 0); });
      // Leaves a gap of one pixel: with cw = 6 a button of width 5 covers 0 to 29 and the next
      // starts at 31.
      x += a.width * cw + 1;
    }
    // The button must already have been added by the loop, since the lookup result is used without
    // a test. ATRBAR_OnCommand is not called by this.
    Button(ATRBAR_RATS)->setChecked(true);
    cursor_ = new QLineEdit(QStringLiteral("-123.456 -123.456"), this);
    cursor_->setObjectName("136");
    cursor_->setAlignment(Qt::AlignCenter);
    cursor_->setReadOnly(true);
    cursor_->setFocusPolicy(Qt::NoFocus);
    // 18 character widths hold the 17 characters of the sample text and one to spare.
    cursor_->setGeometry(x, 0, 18 * cw, h_);
    ATRBAR_SetOps(this);
  }
  ~AtrBarWidget() override { ATRBAR_SetOps(nullptr); }

  void SetCaption(int id, const std::string& utf8) override {
    // The coordinate field is a line edit and not in the button map, so its id is handled before
    // the base class looks the button up.
    if (id == ATRBAR_CURSOR) cursor_->setText(QString::fromStdString(utf8));
    else ButtonBar::SetCaption(id, utf8);
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    // Controls sit centred in the bar's height.
    const int y = (height() - 2 - h_) / 2;
    for (auto& [id, b] : buttons_) b->move(b->x(), y);
    cursor_->move(cursor_->x(), y);
  }

 private:
  QLineEdit* cursor_ = nullptr;
  int h_ = 0;
};

}  // namespace

plat::Hwnd SETBAR_CreateWindow(plat::Hwnd parent, int width) {
  // The parent owns the new widget through Qt, so the caller does not delete it while the parent
  // lives.
  return new SettingBarWidget(static_cast<QWidget*>(parent), width);
}
plat::Hwnd ATRBAR_CreateWindow(plat::Hwnd parent) { return new AtrBarWidget(static_cast<QWidget*>(parent)); }
