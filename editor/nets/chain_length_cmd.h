// The chain length: a start line and an end line of one net picked, the
// chain of that net's segments between them found and highlighted, its
// length shown beside the cursor and in the chain panel. The handler is
// declared in nets_commands.h.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/check/drc_records.h"
#include "core/db/figures/line_list.h"
#include "core/db/store/design_context.h"
#include "editor/nets/chain_walk.h"

// Whether something of the net at the point joins the two levels: a via of
// the list with pads on both, or else a part pin with pads on both.
bool ChainViaJoins(DDMContext* ctx, const DDMLHead* vias, int32_t x, int32_t y, int16_t a, int16_t b);

// The picked start segment (its ends, level and length) and end segment.
struct ChainStart {
  FmtXY a, b;
  int16_t level;
  int32_t length;
};
struct ChainEnd {
  FmtXY a, b;
};
enum class ChainFound { kNoStart, kBroken, kChain };
// The net's segments and vias converted afresh and walked from the start to
// the end: the chain and its length (design units) when one is found.
ChainFound ChainLength_Find(DDMContext* ctx, int32_t net, const ChainStart& start, const ChainEnd& end,
                            std::vector<ChainSegment>* chain, int64_t* length);
