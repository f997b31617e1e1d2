// Paths as the user sees them: a text on the screen that holds a stored
// (Windows-form) path, with a backslash, a yen sign or a drive ("z:"), is a
// path the window forgot to show native.
#pragma once
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace tolva::program {

inline bool LooksStored(const QString& text) {
  static const QRegularExpression drive(QStringLiteral("(^|[\\s\\[\"'(])[A-Za-z]:"));
  return text.contains(QLatin1Char('\\')) || text.contains(QChar(0x00A5)) || text.contains(drive);
}

// The texts of the window and its controls that look stored.
inline QStringList StoredTexts(const QWidget* window) {
  QStringList texts{window->windowTitle()};
  for (const QLineEdit* e : window->findChildren<QLineEdit*>()) texts << e->text();
  for (const QLabel* l : window->findChildren<QLabel*>()) texts << l->text();
  for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) texts << b->text();
  for (const QComboBox* c : window->findChildren<QComboBox*>())
    for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
  for (const QListWidget* l : window->findChildren<QListWidget*>())
    for (int i = 0; i < l->count(); ++i) texts << l->item(i)->text();
  QStringList stored;
  for (const QString& t : texts)
    if (LooksStored(t)) stored << t;
  return stored;
}

}  // namespace tolva::program
