// What a figure edit's steps tell the other members and the view, for the
// program tests that pin a command's reports, marks and repaints step by step.
#pragma once
#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/view/view_port.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_record.h"
#include "tests/program/program_harness.h"

namespace tolva::program {

// Counts what the core and the view ask of the view window and passes it on.
class CountingPort : public ViewPort {
 public:
  explicit CountingPort(plat::Hwnd window) : window_(window), real_(VPT_Find(window)) { VPT_Register(window, this); }
  ~CountingPort() override { VPT_Register(window_, real_); }
  bool Ready() const { return real_ != nullptr; }
  ViewWndState* State() override { return real_->State(); }
  plat::Rect ClientRect() override { return real_->ClientRect(); }
  plat::Dc* AcquireDc() override {
    ++draws;
    return real_->AcquireDc();
  }
  void ReleaseDc(plat::Dc* dc) override { real_->ReleaseDc(dc); }
  void Invalidate(const plat::Rect* rect, bool erase) override {
    ++(rect ? parts : wholes);
    real_->Invalidate(rect, erase);
  }
  intptr_t Paint(uint32_t wParam, const void* lParam) override {
    ++draws;
    return real_->Paint(wParam, lParam);
  }
  void Reset() { wholes = parts = draws = 0; }
  // Invalidations of the whole view and of a part; records drawn straight
  // into the view's image.
  std::atomic<int> wholes{0}, parts{0}, draws{0};

 private:
  plat::Hwnd window_;
  ViewPort* real_;
};

// Operation and element number of each report (an update's mode after a slash).
inline std::vector<std::string> Sequence(const std::vector<TzmcReport>& reports) {
  std::vector<std::string> out;
  for (const TzmcReport& r : reports)
    out.push_back(std::to_string(r.operation) + ":" + std::to_string(r.elementNo) +
                  (r.operation == kTzmcUpdate ? "/" + std::to_string(r.levelOrMode) : ""));
  return out;
}

// The names on one line, a space between.
inline std::string Joined(const std::vector<std::string>& seq) {
  std::string out;
  for (const std::string& s : seq) out += (out.empty() ? "" : " ") + s;
  return out;
}

// Each run of equal neighbours named once, with " xN" after it when it is
// longer than one.
inline std::vector<std::string> Runs(const std::vector<std::string>& named) {
  std::vector<std::string> out;
  for (size_t i = 0; i < named.size();) {
    size_t n = 1;
    while (i + n < named.size() && named[i + n] == named[i]) ++n;
    out.push_back(named[i] + (n > 1 ? " x" + std::to_string(n) : ""));
    i += n;
  }
  return out;
}

// Each report by its kind rather than its element: a control notice as its
// code, sub-mode and the net or level it names; the members' redraw request
// as "redraw"; a record as its operation and data code ("+" when the record
// came with it).
inline std::vector<std::string> ToldByKind(const std::vector<TzmcReport>& reports) {
  std::vector<std::string> out;
  char b[64];
  for (const TzmcReport& r : reports) {
    if (r.dataCode >= 0xF0000u)
      std::snprintf(b, sizeof b, "%X/%d/%d", r.dataCode, r.subMode, r.levelOrMode);
    else if (r.dataCode == 0 && r.operation == kTzmcUpdate && r.payload.empty())
      std::snprintf(b, sizeof b, "redraw");
    else
      std::snprintf(b, sizeof b, "%d:%X%s", r.operation, r.dataCode, r.payload.empty() ? "" : "+");
    out.push_back(b);
  }
  return out;
}

inline QNFigRec Payload(const TzmcReport& r) {
  QNFigRec rec{};
  if (r.payload.size() == sizeof rec) std::memcpy(&rec, r.payload.data(), sizeof rec);
  return rec;
}

// The view shows the design (the cross-hair at the last click aside).
inline void ExpectViewShowsDesign(Editor& editor, QPoint cross) {
  editor.Settle();
  const QImage shown = editor.ViewImage(), design = editor.DrawnDesign();
  EXPECT_EQ(DifferentPixelsBesides(shown, design, cross), 0);
}

}  // namespace tolva::program
