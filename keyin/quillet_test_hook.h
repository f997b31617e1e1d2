// Running keyboard boxes without a window, for tests of the library and of its
// callers (the editor's value entry, other dialogs).
//
// While a hook is set, every entry function builds the box and hands it to the
// hook instead of showing the dialog; the hook drives it (typing, keys, Enter)
// and the entry function then returns the box's result as usual (a box the
// hook leaves open counts as escaped). Message boxes the box shows go through
// the platform's message-box hook as always.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "keyin/keyboard_box.h"

namespace quillet {

using BoxHook = std::function<void(KeyboardBox&)>;

// Sets the hook (an empty function removes it).
void SetBoxHook(BoxHook hook);

// A scripted answer: each line is typed (UTF-8, through the box's filters) and
// followed by Enter; when the box is still open afterwards, end_key is pressed
// (kIdClose or kIdEsc).
struct ScriptedAnswer {
  std::vector<std::string> lines;
  int endKey = 1102;  // kIdEsc
};

// Queues answers for the next boxes and installs a hook that plays them in
// order; a box opened with no answer left is escaped and fails nothing here
// (check ScriptedPrompts()). ClearScript() removes the hook and the record.
void ScriptAnswer(ScriptedAnswer answer);
void ClearScript();
// The opening prompt of every box the script answered (UTF-8), in order.
const std::vector<std::string>& ScriptedPrompts();

}  // namespace quillet
