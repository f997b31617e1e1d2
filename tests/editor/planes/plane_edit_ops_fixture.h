// The plane work design with a minimum line length of 10, the plane class
// page, and helpers that read the work's rings and write the copy out.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/db/planes/plane_class.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/editor/planes/plane_work_fixture.h"

namespace plane_work_test {

// One record of a ring in ring order: kind and absolute place.
struct RingRec {
  uint16_t kind;
  int32_t x, y;
  bool operator==(const RingRec&) const = default;
};

struct PlaneEdit : PlaneWork {
  void SetUp() override {
    PlaneWork::SetUp();
    ENV_SetLineLenMin(tolva::test::NewEnvTable(ctx), 10);
    ASSERT_EQ(PZB_ModuleInit(ctx), 1);
  }

  // Loads the page into the work with its outline current, and gives every
  // line vertex its side length as the work computes it.
  void Load(DataPH* p) {
    ASSERT_EQ(PzbEditLoad(PageNo(p), p), 1);
    for (int32_t f : Figures()) {
      W().figure = f;
      int32_t v = f + 1;
      for (int32_t k = 0; k < R(f).head.n2; ++k, v = W().links[v].next) {
        W().vertex = v;
        PzbEditSideLen();
      }
    }
    W().figure = 0;
    W().vertex = 0;
  }
  // The start records of the chain, in chain order.
  static std::vector<int32_t> Figures() {
    std::vector<int32_t> out;
    int32_t i = 0;
    for (int32_t k = 0; k < W().copy->cnt; ++k, i = W().links[i].next)
      if (PzbIsHead(R(i).head.kind)) out.push_back(i);
    return out;
  }
  // The figure's vertices (arc centres too) from the first vertex on.
  static std::vector<RingRec> Ring(int32_t f) {
    std::vector<RingRec> out;
    int32_t v = W().links[W().links[f].next].next;
    for (int32_t k = 1; k < R(f).head.n2; ++k, v = W().links[v].next)
      out.push_back({R(v).pt.kind, R(f).head.ox + R(v).pt.x, R(f).head.oy + R(v).pt.y});
    return out;
  }
  // The index of the figure's vertex at the absolute place.
  static int32_t At(int32_t f, int32_t x, int32_t y) {
    int32_t v = W().links[W().links[f].next].next;
    for (int32_t k = 1; k < R(f).head.n2; ++k, v = W().links[v].next)
      if (R(f).head.ox + R(v).pt.x == x && R(f).head.oy + R(v).pt.y == y) return v;
    ADD_FAILURE() << "no vertex at " << x << ", " << y;
    return 0;
  }
  // The copy written out: header from status on, then the records in chain
  // order.
  static std::vector<unsigned char> Stored() {
    std::vector<unsigned char> image(kDataPHBytes + size_t(W().copy->cnt) * sizeof(PzbRec));
    auto* h = reinterpret_cast<DataPH*>(image.data());
    h->pageSize = static_cast<uint32_t>(image.size());
    EXPECT_EQ(PzbEditStore(h), 1);
    return image;
  }
  static PzbClass* Class() { return static_cast<PzbClass*>(DAM_GetPageData(PZB_Get_PzbClass())); }
  // The stored side length of every vertex of the figure (radius for arcs).
  static std::vector<int32_t> Lengths(int32_t f) {
    std::vector<int32_t> out;
    int32_t v = W().links[W().links[f].next].next;
    for (int32_t k = 1; k < R(f).head.n2; ++k, v = W().links[v].next) out.push_back(R(v).pt.length);
    return out;
  }
};

}  // namespace plane_work_test
