// The per-net split of the parallel move: each picked segment (entries 0 to
// n-1 of the line selection) is checked, moved or shown with only its own
// net's entries, in temporary selections written back afterwards.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/select/select_obj.h"

struct PmvNetSplit {
  SelectObj* lines = nullptr;  // the picked entry, then entries n and up of its net
  SelectObj* vias = nullptr;   // null when no via selection was given or none is of the net
  SelectObj* rats = nullptr;
  std::vector<int32_t> lineAt, viaAt, ratsAt;  // where the entries came from

  PmvNetSplit(DDMContext* ctx, int32_t n, int32_t picked, SelectObj* lines, SelectObj* vias, SelectObj* rats);
  ~PmvNetSplit();
  PmvNetSplit(const PmvNetSplit&) = delete;
  PmvNetSplit& operator=(const PmvNetSplit&) = delete;

  // False when the heap refused a temporary selection.
  bool ok() const { return ok_; }
  // Copies the entries back over the ones they came from, in order, and
  // appends the line entries the step added to the caller's line selection.
  void WriteBack(SelectObj* lines, SelectObj* vias, SelectObj* rats);

 private:
  DDMContext* ctx_;
  bool ok_ = true;
};
