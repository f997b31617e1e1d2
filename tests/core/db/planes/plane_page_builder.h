// Plane pages for tests, built in the page store from their records.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_store.h"

namespace plane_test {

// One record after a contour's head: a point, or a centre with its radius.
struct Pt {
  uint16_t kind;
  int32_t x, y, length = 0;
};

struct Contour {
  uint16_t headKind;
  int32_t ox, oy;
  std::vector<Pt> records;  // records 1..N
};

// A new plane page of the contours, every record on plane line lineNo.
inline DataPH* BuildPlanePage(const std::vector<Contour>& contours, int32_t lineNo = 1, int16_t level = 1,
                              int32_t key3 = -1) {
  std::vector<int32_t> islands;
  for (size_t i = 1; i < contours.size(); ++i) islands.push_back(static_cast<int32_t>(contours[i].records.size()));
  DataPH* h = PZB_AllocNewDataArea(level, key3, static_cast<int32_t>(contours[0].records.size()),
                                   static_cast<int32_t>(islands.size()), islands.data());
  EXPECT_NE(h, nullptr);
  auto* r = static_cast<PzbRec*>(DAM_GetPageData(h));
  int32_t i = 0;
  for (const auto& c : contours) {
    PzbHead& head = r[i++].head;
    head.kind = c.headKind;
    head.lineNo = lineNo;
    head.pinNo = -1;
    head.n = head.n2 = static_cast<int32_t>(c.records.size());
    head.ox = c.ox;
    head.oy = c.oy;
    head.phNet = -1;
    for (const auto& p : c.records) {
      PzbPoint& pt = r[i++].pt;
      pt.kind = p.kind;
      pt.lineNo = lineNo;
      pt.x = p.x;
      pt.y = p.y;
      pt.length = p.length;
    }
  }
  h->cnt = i;
  return h;
}

}  // namespace plane_test
