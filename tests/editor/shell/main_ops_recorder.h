// A recording main-window port for tests of the layout, the panels and the
// main window's messages.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "editor/shell/main_ops.h"

namespace tolva::test {

// Installs itself as the main window's port while it lives. The destructor sets the port to null
// and does not restore an earlier one, so only one recorder should exist at a time.
struct MainOpsRecorder : MainWindowOps {
  struct Move {
    plat::Hwnd child;
    MainRect r;
    bool repaint;
  };
  std::vector<Move> moves;
  std::vector<int> cursors;
  std::vector<std::pair<uint32_t, intptr_t>> posts;
  std::map<plat::Hwnd, bool> shown;
  std::map<plat::Hwnd, int> heights;
  int windowMapNotes = 0;
  int crossHairHides = 0;
  int created = 0;
  // DestroyPanel fails for this handle alone. With the default of null, any real handle is
  // destroyed successfully.
  plat::Hwnd refuseDestroy = nullptr;
  // Panel handles are addresses in this array, indexed by the entry, so entries must stay below
  // 200. Creating an entry again yields the same handle.
  static inline char tags[200];

  MainOpsRecorder() { MAIN_SetOps(this); }
  ~MainOpsRecorder() override { MAIN_SetOps(nullptr); }

  void MoveChild(plat::Hwnd child, const MainRect& r, bool repaint) override { moves.push_back({child, r, repaint}); }
  void NotifyWindowMap() override { ++windowMapNotes; }
  void SetCursor(int id) override { cursors.push_back(id); }
  void HideViewCrossHair() override { ++crossHairHides; }
  void PostCommand(uint32_t w, intptr_t l) override { posts.push_back({w, l}); }
  plat::Hwnd CreatePanel(int, int entry, void*) override {
    ++created;
    plat::Hwnd h = &tags[entry];
    heights[h] = 40 + entry;  // every panel its own height
    return h;
  }
  bool DestroyPanel(plat::Hwnd panel) override { return panel != refuseDestroy; }
  // An unknown handle is added to the map and reports a height of 0.
  int PanelHeight(plat::Hwnd panel) override { return heights[panel]; }
  void ShowPanel(plat::Hwnd panel, bool show) override { shown[panel] = show; }
  std::vector<std::pair<plat::Hwnd, int>> panelChecks;  // panel, id (negative: unchecked)
  void SetPanelCheck(plat::Hwnd panel, int id, bool on) override { panelChecks.push_back({panel, on ? id : -id}); }
  void MainTopLeft(int* x, int* y) override {
    *x = 30;
    *y = 40;
  }
  // The pointer refers into moves, so the next recorded move may invalidate it.
  const Move* LastMoveOf(plat::Hwnd h) const {
    for (auto it = moves.rbegin(); it != moves.rend(); ++it)
      if (it->child == h) return &*it;
    return nullptr;
  }
};

}  // namespace tolva::test
