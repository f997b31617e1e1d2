// The real-time check's index of the net groups' strings and vias, kept
// beside the store between calls outside a routing step: where each live
// string lies (its trace rectangle, its level, whether it carries tapers) and
// each live via, page by page in the groups' order. It follows the store's
// change journal (core/db/store/journal_follower.h), so a check reads again
// only the pages written since the last one, whoever wrote them (a command,
// another member's update, a take-back).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/editops/realtime_check_internal.h"

class RtDesignIndex;

// The index of the context's store brought up to date (built when it cannot
// be followed), or null when the store is not watched: walk the pages then.
// Call under the check's lock; valid until the next call.
const RtDesignIndex* RtIndexOf(DDMContext* ctx);

// The live strings of the level, in the groups' order, whose trace rectangle
// meets 'area', and those carrying tapers wherever they lie.
void RtIndexStrings(DDMContext* ctx, const RtDesignIndex& ix, int16_t level, const LtrbRect& area,
                    std::vector<RtLevelString>* out);
// The via rows of the live vias, ascending, each once.
const std::vector<int32_t>& RtIndexViaRows(const RtDesignIndex& ix);
// fn(group, via) for the live vias, in the groups' order, whose centre lies
// within (reachX, reachY) of 'area'.
void RtIndexVias(DDMContext* ctx, const RtDesignIndex& ix, const LtrbRect& area, int32_t reachX, int32_t reachY,
                 const std::function<void(const NetGrpData&, const SigVia*)>& fn);

// How many times an index was built whole in this process: a write followed
// through the journal does not add to it.
uint64_t RtIndexBuilds();
