// The pins the running program's design shows held or in use, for the
// program tests of the pin commands.
#pragma once
#include "core/db/figures/figure_record.h"
#include "editor/figure/pin_marked.h"

namespace tolva::program {

inline int MarkedPins() {
  int n = 0;
  by_flag::ForEachRecord<PinKind>([&](DataPH*, int16_t, QNFigRec& r) {
    n += (r.status & (kFigInUse | kFigHeld)) != 0;
    return true;
  });
  return n;
}

}  // namespace tolva::program
