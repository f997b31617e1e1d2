// An edit sink that keeps what a core mutator sends it, so that a test sees
// what the mutator told and showed apart from the member client.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "core/concurrent/edit_sink.h"

namespace tolva::test {

class RecordingSink final : public EditSink {
 public:
  // Each note as "kind:code:subMode/level:elementNo", kind c (changing), u
  // (changed), d (deleted), a (added), h (held), g (let go), r (the redraw
  // request).
  std::vector<std::string> told;
  std::vector<EditBox> shown;

  void Changing(const EditNote& n) override { Keep('c', n); }
  void Changed(const EditNote& n) override { Keep('u', n); }
  void Deleted(const EditNote& n) override { Keep('d', n); }
  void Added(const EditNote& n) override { Keep('a', n); }
  void Held(const EditNote& n, bool held) override { Keep(held ? 'h' : 'g', n); }
  void Redraw() override { told.push_back("r"); }
  void Shown(const EditBox& box, const std::function<void(plat::Hwnd)>&) override { shown.push_back(box); }

 private:
  void Keep(char kind, const EditNote& n) {
    char line[80];
    std::snprintf(line, sizeof line, "%c:%x:%d/%d:%d", kind, n.code, n.subMode, n.level, n.elementNo);
    told.push_back(line);
  }
};

}  // namespace tolva::test
