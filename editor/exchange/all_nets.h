// Every net group of the design as a selection list (a condition without
// filters), freed with the holder; the file writers and readers walk nets so.
#pragma once
#include "core/db/store/design_context.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_status.h"
#include "core/select/select_obj.h"

class AllNets {
 public:
  explicit AllNets(DDMContext* ctx)
      : ctx_(ctx), cond_(DDM_CleateSelCondition(ctx, nullptr, kPageCodeNetGroup, 0, 0, 0, nullptr, nullptr, 0)),
        nets_(cond_ ? DDM_GetNetGroups(ctx, cond_) : nullptr) {}
  ~AllNets() {
    if (nets_) DDM_SelectObjFree(ctx_, nets_);
    if (cond_) DDM_DelSelCondition(ctx_, cond_);
  }
  AllNets(const AllNets&) = delete;
  AllNets& operator=(const AllNets&) = delete;
  SelectObj* nets() const { return nets_; }

 private:
  DDMContext* ctx_;
  SelCondition* cond_;
  SelectObj* nets_;
};
