#include "dialogs/drop_down_widget.h"

#include <QComboBox>

namespace zev {

void LimitDropDownRows(QComboBox* combo, int rows) {
  // Styles that open the list around the current row (Fusion among them)
  // ignore the row limit; a list view below the box keeps it.
  combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  combo->setMaxVisibleItems(rows);
}

}  // namespace zev
