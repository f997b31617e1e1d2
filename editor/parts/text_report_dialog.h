// Window pieces the text check and text list dialogs share: their controls
// by id in a grid, texts and path fields across the Shift-JIS boundary, the
// pointer placement.
#pragma once
#include <QDialog>
#include <QGridLayout>
#include <QString>

#include <string>

#include "platform/clipboard.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace text_report_dialog {

inline QString Q(const std::string& sjis) { return QString::fromStdString(plat::FromSjis(sjis)); }
inline std::string Sjis(const QString& text) { return plat::ToSjis(text.toStdString()); }
// A path field: it shows the stored path as a native one, and what the user
// typed there is stored in the stored form again.
inline QString QPath(const std::string& stored) { return QString::fromStdString(plat::DisplayPath(stored)); }
inline std::string StoredPath(const QString& shown) { return plat::WindowsPath(shown.toStdString()); }

template <typename W>
inline W* Add(QDialog* d, QGridLayout* grid, int id, const char* text, int row, int col, int span = 1) {
  auto* w = new W(QString::fromUtf8(text), d);
  w->setObjectName(QString::number(id));
  grid->addWidget(w, row, col, 1, span);
  return w;
}

// The mouse pointer to the middle of the dialog, two thirds down.
inline void PointerToDialog(QDialog* d) {
  const QPoint p = d->mapToGlobal(QPoint(d->width() / 2, d->height() * 2 / 3));
  plat::SetPointerPos(p.x(), p.y());
}

}  // namespace text_report_dialog
