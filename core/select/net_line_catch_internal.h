// The line catches with the pages of the scan given by the caller: a catch
// that can tell, page by page, that a page offers no hit at the point may
// pass it over, and may resolve page numbers its own way, with the same
// result as the store's walk.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"

struct NetGrpData;
struct SelCondition;
struct SelectObj;

class LinePageSource {
 public:
  virtual ~LinePageSource() = default;
  // The page of the number as the store gives it, or null when it is
  // missing or offers no hit to the catch.
  virtual void* Page(DDMContext* ctx, DAMPageNo no) = 0;
  // The net group whose pages are asked for next.
  virtual void EnterNet(DDMContext*, const NetGrpData*) {}
};

// DDM_NetLineOrRatsCatch over the source's pages.
SelectObj* NetLineOrRatsCatchFrom(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx, int32_t ry,
                                  LinePageSource& pages);
