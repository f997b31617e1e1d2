// A run of a routing buffer: the line items from one index on that follow
// each other on one level and line number, made into one new signal string
// (fresh element numbers) and checked against the net's chamfer corners,
// ready for the caller to give tapers to and register.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/nets/sig_place_item.h"
#include "core/nets/sig_string.h"

struct SigPlaceRun {
  int32_t end = 0;                    // the index after the run
  std::vector<unsigned char> record;  // the formatted string
  SigStringData* string() { return reinterpret_cast<SigStringData*>(record.data()); }
};

// The run starting at line item i of count items; the chamfer changes it
// causes are reported.
SigPlaceRun SigPlaceTmpRun(DDMContext* ctx, const SigPlaceTmpItem* items, int32_t count, int32_t i);
