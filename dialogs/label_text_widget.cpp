/*
 * Shows a text on one line, shortened to the label's current width; resizing does not recompute
 * it.
 */
#include "dialogs/label_text_widget.h"

#include <QLabel>

namespace zev {

void SetElidedText(QLabel* label, const QString& text) {
  if (!label) return;
  label->setWordWrap(false);
  label->setToolTip(text);
  label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->contentsRect().width()));
}

}  // namespace zev
