// The main window's bars and every option panel, laid out at two window
// sizes: each control shows its whole text and keeps off its neighbours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <string>
#include <vector>

#include "editor/shell/bar_button.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_window.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"

namespace {

int Advance(const QWidget* w, const QString& text) { return QFontMetrics(w->font()).horizontalAdvance(text); }

// The width a control needs for its text, or 0 when it has none to show.
int NeededWidth(const QWidget* w) {
  const QStyle* st = w->style();
  const int frame = st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
  if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->text().isEmpty()) return 0;
  if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) return w->sizeHint().width();
  // The bars' own buttons draw their caption over the whole face.
  if (auto* b = dynamic_cast<const BarButton*>(w)) return b->ShowsText() ? Advance(w, b->text()) : 0;
  if (auto* b = qobject_cast<const QPushButton*>(w))
    return Advance(w, b->text()) + st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w) + 2 * frame;
  if (auto* e = qobject_cast<const QLineEdit*>(w)) {
    const QString text = e->text().isEmpty() ? e->placeholderText() : e->text();
    return text.isEmpty() ? 0 : Advance(w, text) + 2 * frame + 4;  // the field's own margin of 2 a side
  }
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title().isEmpty() ? 0 : Advance(w, g->title()) + 2 * frame;
  if (auto* c = qobject_cast<const QComboBox*>(w)) {
    if (c->currentText().isEmpty()) return 0;
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    const QRect field = st->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    return Advance(w, c->currentText()) + (c->width() - field.width());
  }
  if (auto* l = qobject_cast<const QLabel*>(w); l && !l->wordWrap()) return Advance(w, l->text());
  return 0;
}

std::string Rect(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

std::string Name(const QWidget* w) {
  std::string text;
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text().toStdString();
  if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text().toStdString();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) text = e->text().toStdString();
  if (auto* c = qobject_cast<const QComboBox*>(w)) text = c->currentText().toStdString();
  return std::string(w->metaObject()->className()) + " " + w->objectName().toStdString() + " \"" + text + "\" at " +
         Rect(w->geometry()) + " in " +
         (w->parentWidget() ? w->parentWidget()->objectName().toStdString() : "");
}

// The visible controls that are direct children of 'box'.
std::vector<QWidget*> Controls(QWidget* box) {
  std::vector<QWidget*> out;
  for (QWidget* c : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (c->isVisibleTo(box) && !c->isWindow()) out.push_back(c);
  return out;
}

// Every control shows its text; no two overlap by more than the two pixels
// of frame neighbours share; each lies inside its box but for a frame pixel
// (the layouts put outer frames just outside their box).
void CheckBox(QWidget* box, const std::string& where) {
  SCOPED_TRACE(where + " " + box->objectName().toStdString());
  const std::vector<QWidget*> controls = Controls(box);
  const QRect inside = box->rect().adjusted(-1, -1, 1, 1);
  for (QWidget* c : controls) {
    EXPECT_LE(NeededWidth(c), c->width()) << Name(c) << " shows its text cut";
    if (auto* l = qobject_cast<QLabel*>(c); l && l->wordWrap()) {
      EXPECT_LE(l->heightForWidth(l->width()), l->height()) << Name(c) << " wraps below its height";
    }
    EXPECT_TRUE(inside.contains(c->geometry())) << Name(c) << " lies outside its box";
  }
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t k = i + 1; k < controls.size(); ++k) {
      if (qobject_cast<QGroupBox*>(controls[i]) || qobject_cast<QGroupBox*>(controls[k])) continue;  // encloses
      const QRect both = controls[i]->geometry() & controls[k]->geometry();
      EXPECT_FALSE(both.width() > 2 && both.height() > 2)
          << Name(controls[i]) << " and " << Name(controls[k]) << " overlap";
    }
}

class LayoutFit : public ::testing::TestWithParam<QSize> {};

TEST_P(LayoutFit, BarsAndEveryPanelShowTheirTextsWhole) {
  auto* w = static_cast<QWidget*>(tolva::MAIN_CreateWindow(START_CONTINUE));
  ASSERT_NE(w, nullptr);
  w->resize(GetParam());
  w->show();
  QApplication::processEvents();
  w->grab();
  const std::string size = std::to_string(GetParam().width()) + "x" + std::to_string(GetParam().height());
  QWidget* client = w->findChild<QWidget*>("client");
  ASSERT_NE(client, nullptr);
  CheckBox(client, size);
  for (const char* bar : {"BtnFunc_CLASS", "Setting_Class", "Atr_CLASS"}) {
    QWidget* b = client->findChild<QWidget*>(bar);
    ASSERT_NE(b, nullptr) << bar;
    CheckBox(b, size);
  }

  MainWndState* st = MAIN_GetState();
  ASSERT_NE(st, nullptr);
  int registered = 0;
  for (int n = 1; n <= 103; ++n) {
    auto* panel = static_cast<QWidget*>(PANEL_Window(st, n));
    if (!panel) continue;
    const std::string where = size + " panel " + std::to_string(n);
    ASSERT_EQ(PANEL_Show(n), 1) << where;
    QApplication::processEvents();
    panel->grab();
    EXPECT_FALSE(panel->isWindow()) << where << " is a window of its own";
    EXPECT_EQ(panel->parentWidget(), client) << where;
    const MainRect list = st->menuListRect;
    EXPECT_EQ(panel->geometry(), QRect(list.x, list.y + list.height - 1, list.width, panel->height())) << where;
    EXPECT_TRUE(client->rect().adjusted(-1, -1, 1, 1).contains(panel->geometry()))
        << where << " at " << Rect(panel->geometry()) << " lies off the client area " << Rect(client->rect());
    if (PANEL_WindowOf(std::stoi(panel->objectName().toStdString()))) {
      ++registered;
      CheckBox(panel, where);
    }
    EXPECT_EQ(PANEL_Hide(), 1);
  }
  EXPECT_GT(registered, 0) << "the panels with controls were looked at";
  tolva::MAIN_DestroyWindow(w);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutFit, ::testing::Values(QSize(1024, 768), QSize(1600, 1000)),
                         [](const auto& info) {
                           return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}  // namespace
