// The silk cut's box catch of signal vias: the marks of DDM_SigVia_BoxCatch
// and the list of the marked vias in one walk of the nets' via pages,
// instead of the catch's walk and a second one converting every via of
// every net to find the few marked.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/line_list.h"

struct DDMContext;

// As DDM_SigVia_BoxCatch over the box: every live via of the numbered nets
// not held loses the mark and its work word, then gets the mark when it is
// not erased and one of its pads on a via display level overlaps the box.
// *marked receives every live via of every net that carries the mark
// afterwards (those caught and any marked earlier in a net the catch passes
// over), in the order of the nets' via pages, as DDM_SigToDDMV2 gives them
// (status copied, the stored via as source). The number the catch marked.
int32_t SilkCut_SigViaBoxCatch(DDMContext* ctx, const MinMaxRect& box, uint32_t mark, std::vector<DDMLRec>* marked);
