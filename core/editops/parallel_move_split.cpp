// The per-net split of the parallel move (see the header).
#include "core/editops/parallel_move_split_internal.h"

#include "core/editops/parallel_move_entry_internal.h"
#include "core/nets/sel_data_net.h"

namespace {

// A temporary selection of the entries of 'from' at the given indexes; null
// for none (or no list).
SelectObj* Pick(DDMContext* ctx, const SelectObj* from, const std::vector<int32_t>& at, bool* ok) {
  if (!from || at.empty()) return nullptr;
  SelectObj* out = nullptr;
  for (int32_t i : at)
    if (!PmvAppend(ctx, &out, PmvEntry(from, i))) *ok = false;
  return out;
}

// Gives the matching indexes in ascending order, starting the search at 'from'.
std::vector<int32_t> OfNet(DDMContext* ctx, const SelectObj* sel, int32_t from, int32_t net) {
  std::vector<int32_t> at;
  for (int32_t i = from, n = PmvCount(sel); i < n; ++i)
    if (DDM_Get_SelDataNetNo(ctx, sel, 0, i) == net) at.push_back(i);
  return at;
}

// Entry i of tmp goes over entry at[i] of 'to'. The loop ends at the shorter of the two, so
// entries tmp gained beyond at.size() are left for WriteBack to append.
void Back(const SelectObj* tmp, SelectObj* to, const std::vector<int32_t>& at) {
  for (size_t i = 0; i < at.size() && int32_t(i) < PmvCount(tmp); ++i) PmvEntry(to, at[i]) = PmvEntry(tmp, int32_t(i));
}

}  // namespace

PmvNetSplit::PmvNetSplit(DDMContext* ctx, int32_t n, int32_t picked, SelectObj* lines, SelectObj* vias,
                         SelectObj* rats)
    : ctx_(ctx) {
  const int32_t net = DDM_Get_SelDataNetNo(ctx, lines, 0, picked);
  lineAt.push_back(picked);
  // The search starts at n so that other picked segments stay out even on the same net: with n = 3
  // and picked = 1, entries 0 and 2 are never taken.
  for (int32_t i : OfNet(ctx, lines, n, net)) lineAt.push_back(i);
  viaAt = OfNet(ctx, vias, 0, net);
  ratsAt = OfNet(ctx, rats, 0, net);
  this->lines = Pick(ctx, lines, lineAt, &ok_);
  this->vias = Pick(ctx, vias, viaAt, &ok_);
  this->rats = Pick(ctx, rats, ratsAt, &ok_);
  // Pick gives null without clearing ok_ when it has no source list, which is acceptable for vias
  // and rats but not for lines.
  if (!this->lines) ok_ = false;
}

PmvNetSplit::~PmvNetSplit() {
  for (SelectObj* s : {lines, vias, rats})
    if (s) DDM_SelectObjFree(ctx_, s);
}

void PmvNetSplit::WriteBack(SelectObj* to, SelectObj* toVias, SelectObj* toRats) {
  Back(lines, to, lineAt);
  // With three indexes in lineAt and five entries in lines, entries 3 and 4 are appended.
  for (int32_t i = int32_t(lineAt.size()); i < PmvCount(lines); ++i) PmvAppend(ctx_, &to, PmvEntry(lines, i));
  if (toVias) Back(vias, toVias, viaAt);
  if (toRats) Back(rats, toRats, ratsAt);
}
