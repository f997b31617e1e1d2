// The inside status of every vertex and edge midpoint of one contour against
// another's tester, each worked out when first asked and kept: a boolean's
// checks before its walks, each search for a start and each switch of the
// walks ask about the same points of its split copies again. Neither copy
// moves while it runs (only mark words change), and the tester's answer for
// a point does not depend on what it was asked before, so a kept status is
// the one asking again gives.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/void/heiro.h"
#include "core/void/point_inside.h"

class HeiroPointStatuses {
 public:
  HeiroPointStatuses(const Heiro* h, HeiroInsideTester& against) : h_(h), against_(against) {
    const size_t n = 2 * size_t(h->count);
    if (n > kInline) {
      many_.assign(n, kUnknown);
      known_ = many_.data();
    } else {
      few_.fill(kUnknown);
      known_ = few_.data();
    }
  }
  HeiroPointStatuses(const HeiroPointStatuses&) = delete;
  HeiroPointStatuses& operator=(const HeiroPointStatuses&) = delete;

  const Heiro* contour() const { return h_; }
  // The status of vertex i, and of the midpoint of edge i (1 inside, 0 on
  // the boundary, -1 outside).
  int Vertex(int32_t i) {
    int8_t& k = known_[2 * size_t(i)];
    if (k == kUnknown) k = int8_t(against_((*h_)[i].x, (*h_)[i].y));
    return k;
  }
  int Mid(int32_t i) {
    int8_t& k = known_[2 * size_t(i) + 1];
    if (k == kUnknown) {
      const FmtXY m = HeiroEdgeMidPoint(h_, i);
      k = int8_t(against_(m.x, m.y));
    }
    return k;
  }
  // The box of the contour tested against.
  const MinMaxRect& againstBox() const { return against_.contour()->box; }

 private:
  static constexpr int8_t kUnknown = 2;
  // Contours of up to 32 vertices keep their statuses in place.
  static constexpr size_t kInline = 64;

  const Heiro* h_;
  HeiroInsideTester& against_;
  int8_t* known_;
  std::array<int8_t, kInline> few_;
  std::vector<int8_t> many_;
};
