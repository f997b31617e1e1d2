// A new selection list that collects at most 200 matches: a 201st match
// makes the whole collection fail (the give-up is logged), as the point
// collectors of this folder answer a crowded point with none.
#pragma once
#include <cstdio>

#include "core/db/store/design_context.h"
#include "core/select/net_scan_internal.h"
#include "core/select/select_obj.h"

class CappedCollector {
 public:
  explicit CappedCollector(DDMContext* ctx) : ctx_(ctx) {}
  ~CappedCollector() {
    if (list_) DDM_SelectObjFree(ctx_, list_);
  }
  // False once the collection has failed (too many, or no list).
  bool Add(const ScanRecord& r, int32_t point) { return Add(r.page, r.index, point, r.grpPageNo); }
  bool Add(void* page, int32_t index, int32_t point, DAMPageNo owner) {
    if (failed_) return false;
    if (count_ == kSelGrpInitialCapacity) {
      std::fprintf(stderr, "qntdll: more than %d records of net data at one point, none taken\n",
                   kSelGrpInitialCapacity);
      return Fail();
    }
    SelectObj* grown = DDM_SelectObj_AddData(ctx_, list_, 0, int32_t(DAM_GetPageNo(ctx_->dam, page)), index, point, 0,
                                             0, int32_t(owner), 0, 0, 0, 0);
    if (!grown) return Fail();
    list_ = grown;
    ++count_;
    return true;
  }
  bool Fail() {
    failed_ = true;
    return false;
  }
  SelectObj* Take() {
    if (failed_ || count_ == 0) return nullptr;
    SelectObj* out = list_;
    list_ = nullptr;
    return out;
  }

 private:
  DDMContext* ctx_;
  SelectObj* list_ = nullptr;
  int32_t count_ = 0;
  bool failed_ = false;
};
