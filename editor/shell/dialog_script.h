// What the editor's template dialogs share: the text of a control from the
// editor's string table, and the slot a test sets to drive one dialog class
// in place of the user (set from the test's thread, taken on the UI thread).
#pragma once
#include <functional>
#include <mutex>
#include <string>

#include "dialogs/dialog_template.h"
#include "editor/shell/editor_strings.h"

// The control's text: its string-table text, or none.
inline std::string EditorControlText(const zev::DlgControl& c) { return c.textId ? EDT_LoadString(c.textId) : ""; }

template <class Dialog>
class ScriptSlot {
 public:
  void Set(std::function<void(Dialog&)> fn) {
    std::lock_guard<std::mutex> g(lock_);
    fn_ = std::move(fn);
  }
  std::function<void(Dialog&)> Get() {
    std::lock_guard<std::mutex> g(lock_);
    return fn_;
  }

 private:
  std::mutex lock_;
  std::function<void(Dialog&)> fn_;
};
