// Recorders standing in for the bar windows and the side menu list: what the
// bars' and the list's logic asked of them.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "editor/shell/setting_bar.h"
#include "editor/shell/side_menu.h"

namespace tolva::test {

struct ButtonRecorder : SetBarOps {
  std::map<int, std::string> captions;
  std::map<int, bool> checked, enabled;
  void SetCaption(int id, const std::string& t) override { captions[id] = t; }
  void SetChecked(int id, bool on) override { checked[id] = on; }
  bool IsChecked(int id) override { return checked[id]; }
  void Enable(int id, bool on) override { enabled[id] = on; }
  void Repaint(int) override {}
};

struct ListRecorder : SideMenuListOps {
  int reloads = 0;
  std::vector<int> selections;
  void Reload(const std::vector<const SideMenuItem*>&) override { ++reloads; }
  void Select(int index) override { selections.push_back(index); }
  int Selected() override { return selections.empty() ? -1 : selections.back(); }
};

}  // namespace tolva::test
