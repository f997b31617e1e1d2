// A panel's controls without a window, for tests that drive a panel's
// procedure on the command thread's design: texts, checks and list lines
// are kept by id, the list selection is what the test sets.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "editor/shell/panel_proc.h"

namespace tolva::test {

struct PanelControlsStub : PanelControls {
  std::map<int, std::string> texts;
  std::map<int, bool> checks;
  std::map<int, std::vector<std::string>> lines;
  std::map<int, std::vector<bool>> selection;

  void SetText(int id, const std::string& t) override { texts[id] = t; }
  void SetCheck(int id, bool on) override { checks[id] = on; }
  bool Checked(int id) const override { return checks.count(id) && checks.at(id); }
  void Enable(int, bool) override {}
  void SetList(int id, const std::vector<std::string>& l, const std::vector<bool>& s) override {
    lines[id] = l;
    selection[id] = s;
  }
  std::vector<bool> ListSelection(int id) const override { return selection.count(id) ? selection.at(id) : std::vector<bool>{}; }
  void FocusTo(int) override {}
  plat::Hwnd Window() override { return nullptr; }
};

}  // namespace tolva::test
