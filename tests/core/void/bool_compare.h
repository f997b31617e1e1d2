// Comparison of region sets field by field, and of the indexed path of the
// booleans against the plain one.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/void/bool_switch.h"
#include "core/void/heiro.h"
#include "core/void/void_owner.h"

namespace void_test {

inline ::testing::AssertionResult SameVertex(const HeiroVertex& a, const HeiroVertex& b) {
  bool same = a.x == b.x && a.y == b.y && a.kind == b.kind && a.cx == b.cx && a.cy == b.cy &&
              a.radius == b.radius && a.midX == b.midX && a.midY == b.midY && a.edgeBox.minx == b.edgeBox.minx &&
              a.edgeBox.miny == b.edgeBox.miny && a.edgeBox.maxx == b.edgeBox.maxx &&
              a.edgeBox.maxy == b.edgeBox.maxy && a.mark == b.mark && a.split == b.split && a.spare == b.spare &&
              a.work1 == b.work1 && a.work2 == b.work2 && a.work3 == b.work3 && a.work4 == b.work4 &&
              a.srcX == b.srcX && a.srcY == b.srcY;
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << ") vs (" << b.x << "," << b.y << ")";
}

// Same regions, contours, roles, boxes and vertices, in the same order.
inline ::testing::AssertionResult SameSet(const Nuris* a, const Nuris* b) {
  if (!a || !b) {
    if (!a && !b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "one result is null";
  }
  if (a->count != b->count) return ::testing::AssertionFailure() << a->count << " vs " << b->count << " regions";
  for (int32_t k = 0; k < a->count; ++k) {
    const Nuri* ra = (*a)[k];
    const Nuri* rb = (*b)[k];
    if (ra->count != rb->count)
      return ::testing::AssertionFailure() << "region " << k << ": " << ra->count << " vs " << rb->count;
    for (int32_t c = 0; c < ra->count; ++c) {
      const Heiro* ha = (*ra)[c];
      const Heiro* hb = (*rb)[c];
      if (ha->count != hb->count || ha->role != hb->role || ha->box.minx != hb->box.minx ||
          ha->box.miny != hb->box.miny || ha->box.maxx != hb->box.maxx || ha->box.maxy != hb->box.maxy)
        return ::testing::AssertionFailure() << "region " << k << " contour " << c << " head differs";
      for (int32_t i = 0; i < ha->count; ++i) {
        auto r = SameVertex((*ha)[i], (*hb)[i]);
        if (!r) return r << " at region " << k << " contour " << c << " vertex " << i;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Runs the operation on the plain and on the indexed path; the results must
// agree in every field and order.
inline void ExpectSamePaths(const std::function<Nuris*()>& run, const std::string& what) {
  VoidBoolSetPlain(true);
  NurisPtr plain(run());
  VoidBoolSetPlain(false);
  NurisPtr fast(run());
  EXPECT_TRUE(SameSet(plain.get(), fast.get())) << what;
}

inline Nuri* RegionOfHeiro(Heiro* h) { return NuriAppend(nullptr, h, kHeiroOutline); }

}  // namespace void_test
