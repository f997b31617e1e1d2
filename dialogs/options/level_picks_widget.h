// Picks on the level list of the Gerber and plot dialogs, reported as a
// list box reports them: a press on a row, the current row too (the VIA
// level is often the level just picked as an output), or the keyboard
// moving the current row. A press makes its row current before it is
// reported, so that change waits for the press; a double click presses once.
#pragma once
#include <functional>

class QListWidget;

namespace zev {

void ConnectLevelPicks(QListWidget* list, std::function<void(int row)> pick);

}  // namespace zev
