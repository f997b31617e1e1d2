// Checks of a laid-out box of controls (a bar, a panel, the client area):
// each control shows its whole text, lies inside its box and keeps off its
// neighbours. Shared by the layout tests and the program tests.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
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
#include <QWidget>

#include <string>
#include <vector>

#include "editor/shell/bar_button.h"

namespace tolva::test {

inline int Advance(const QWidget* w, const QString& text) { return QFontMetrics(w->font()).horizontalAdvance(text); }

// The width a control needs for its text, or 0 when it has none to show.
inline int NeededWidth(const QWidget* w) {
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

inline std::string Rect(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

inline std::string Name(const QWidget* w) {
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
inline std::vector<QWidget*> Controls(QWidget* box) {
  std::vector<QWidget*> out;
  for (QWidget* c : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (c->isVisibleTo(box) && !c->isWindow()) out.push_back(c);
  return out;
}

// Every control shows its text; no two overlap by more than the two pixels
// of frame neighbours share; each lies inside its box but for a frame pixel
// (the layouts put outer frames just outside their box).
inline void CheckBox(QWidget* box, const std::string& where) {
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

}  // namespace tolva::test
