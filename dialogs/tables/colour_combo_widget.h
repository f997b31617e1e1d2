// The colour lists of the row editors: a combo box whose items are drawn as
// the column lists draw colour items.
#pragma once

class QComboBox;

namespace zev {

// Fills combo as a colour list: "指定なし", then colours 4 to 99.
void FillColourCombo(QComboBox* combo);

}  // namespace zev
