// The offscreen layout check of the library's dialogs: the dialog (and each
// page of its tab widgets) is grabbed to an image, then every visible control
// must lie inside its parent's client area, no two visible sibling controls
// may intersect, and each control's text must fit it at the dialog's font.
//
// Allowed overlaps: a group box and the controls it frames (wholly inside it),
// and a control whose property "zevOverlaps" names the sibling it may overlap
// (the header strip of a column list reaches 2 pixels into its list).
//
// Controls are the children named after their ids (numbers, -1 included), so
// the parts Qt builds inside a control are not checked as controls.
// With TOLVA_LAYOUT_SHOTS set to a folder, the grabbed images are saved there
// as <dialog id>[-<page>].png, to look at.
#pragma once
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>

#include <string>
#include <vector>

namespace tolva::test {
namespace layout_detail {

inline bool IsControl(const QWidget* w) {
  bool ok = false;
  w->objectName().toInt(&ok);
  return ok;
}

inline std::string Name(const QWidget* w) {
  return (w->objectName() + " (" + w->metaObject()->className() + ")").toStdString();
}

inline std::string RectText(const QRect& r) {
  return "{" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height()) + "}";
}

inline QString Plain(QString text) { return text.remove('&'); }

// Widest line of text at the widget's font.
inline int TextWidth(const QWidget* w, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split('\n')) widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
  return widest;
}

// Pixels a control needs beside its text, and the text; false for a control
// whose text is not checked.
inline bool TextNeeds(const QWidget* w, QString* text, int* extraWidth, int* lines) {
  *lines = 1;
  if (auto* b = qobject_cast<const QPushButton*>(w)) {
    *text = Plain(b->text());
    *extraWidth = 4;
  } else if (auto* c = qobject_cast<const QCheckBox*>(w)) {
    *text = Plain(c->text());
    *extraWidth = w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                  w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
  } else if (auto* r = qobject_cast<const QRadioButton*>(w)) {
    *text = Plain(r->text());
    *extraWidth = w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                  w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
  } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
    *text = Plain(g->title());
    *extraWidth = 8;
  } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
    *text = e->text();
    *extraWidth = 4;
  } else if (auto* l = qobject_cast<const QLabel*>(w)) {
    if (l->wordWrap() || l->textFormat() == Qt::RichText || !l->pixmap().isNull()) return false;
    *text = l->text();
    *extraWidth = 0;
    *lines = static_cast<int>(text->count('\n')) + 1;
  } else {
    return false;
  }
  return !text->isEmpty();
}

inline void CheckText(const QWidget* w, std::vector<std::string>* faults) {
  if (auto* l = qobject_cast<const QLabel*>(w); l && l->wordWrap() && !l->text().isEmpty()) {
    // A wrapped text fits when its lines at this width fit the height.
    const int needed = l->heightForWidth(l->width());
    if (needed > l->height())
      faults->push_back(Name(w) + " text needs " + std::to_string(needed) + " px of height, has " +
                        std::to_string(l->height()));
    return;
  }
  QString text;
  int extra = 0, lines = 1;
  if (!TextNeeds(w, &text, &extra, &lines)) return;
  const int width = TextWidth(w, text) + extra;
  if (width > w->width())
    faults->push_back(Name(w) + " text \"" + text.toStdString() + "\" needs " + std::to_string(width) +
                      " px, has " + std::to_string(w->width()));
  const int height = w->fontMetrics().height() * lines;
  if (!qobject_cast<const QGroupBox*>(w) && height > w->height())
    faults->push_back(Name(w) + " text \"" + text.toStdString() + "\" needs " + std::to_string(height) +
                      " px of height, has " + std::to_string(w->height()));
}

inline bool MayOverlap(const QWidget* a, const QWidget* b) {
  if (a->property("zevOverlaps").toString() == b->objectName() && !b->objectName().isEmpty()) return true;
  if (qobject_cast<const QGroupBox*>(a) && a->geometry().contains(b->geometry())) return true;
  return false;
}

// The checks on the controls directly inside container.
inline void CheckContainer(const QWidget* container, std::vector<std::string>* faults) {
  std::vector<const QWidget*> controls;
  for (QObject* o : container->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w && !w->isWindow() && IsControl(w) && !w->isHidden()) controls.push_back(w);
  }
  const QRect client = container->rect();
  for (size_t i = 0; i < controls.size(); ++i) {
    const QWidget* a = controls[i];
    if (!client.contains(a->geometry()))
      faults->push_back(Name(a) + " " + RectText(a->geometry()) + " is clipped by its parent " + RectText(client));
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const QWidget* b = controls[j];
      if (a->geometry().intersects(b->geometry()) && !MayOverlap(a, b) && !MayOverlap(b, a))
        faults->push_back(Name(a) + " " + RectText(a->geometry()) + " overlaps " + Name(b) + " " +
                          RectText(b->geometry()));
    }
    CheckText(a, faults);
  }
}

inline void Shot(QWidget* w, const QString& name) {
  const QPixmap image = w->grab();
  const QByteArray folder = qgetenv("TOLVA_LAYOUT_SHOTS");
  if (!folder.isEmpty()) image.save(QDir(QString::fromLocal8Bit(folder)).filePath(name + ".png"));
}

}  // namespace layout_detail

// The layout faults of dialog, one line each; none when the layout is sound.
inline std::vector<std::string> LayoutFaults(QWidget* dialog) {
  using namespace layout_detail;
  std::vector<std::string> faults;
  dialog->ensurePolished();
  Shot(dialog, dialog->objectName());
  CheckContainer(dialog, &faults);
  for (QTabWidget* tabs : dialog->findChildren<QTabWidget*>()) {
    const int current = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      QWidget* page = tabs->widget(i);
      Shot(dialog, dialog->objectName() + "-" + (page->objectName().isEmpty() ? QString::number(i) : page->objectName()));
      std::vector<std::string> pageFaults;
      CheckContainer(page, &pageFaults);
      for (std::string& f : pageFaults) faults.push_back("page " + page->objectName().toStdString() + ": " + f);
    }
    tabs->setCurrentIndex(current);
  }
  return faults;
}

// Fails the test with every fault listed.
inline void ExpectCleanLayout(QWidget* dialog) {
  std::vector<std::string> faults = LayoutFaults(dialog);
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << "layout of dialog " << dialog->objectName().toStdString() << ":" << all;
}

}  // namespace tolva::test
