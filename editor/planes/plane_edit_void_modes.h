// The void modes of the plane edit command (void add, move and delete), and
// the chain list void add works on: the plane taken apart into closed chains
// of figure lines and arcs, picked chains appended, and the whole list made
// into a plane again.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/fig_element_list.h"
#include "core/db/figures/figure_record.h"
#include "core/db/planes/plane_from_figures.h"
#include "core/db/store/page_store.h"

struct DDMContext;

// One closed chain in chain order. An entry names a design record by its
// page and index, or (page 0) one of the chain's own copies by its index.
struct PzbChain {
  std::vector<PdlElement> entries;
  std::vector<QNFigRec> copies;
};

// The chain list: chain 0 becomes a plane's outline, every further chain a
// void. Entries keep {page, index} because the pages may be re-sized while
// the list is kept; the records are looked up when the plane is made.
struct PzbChainList {
  int16_t level = 0;
  int32_t elementNo = 0;
  std::vector<PzbChain> chains;
};

// Appends one chain per figure of the plane (outline first, in the page's
// record order) as copies on the design's active line number, positions absolute; a
// round figure becomes one full-circle arc. Sets the list's level to the
// plane's; *hatch gets the outline's hatching angle, *count the chains
// appended. 0 for a plane without records.
int PzbPlaneToChainList(DDMContext* ctx, const DataPH* plane, PzbChainList& list, int32_t* hatch,
                        int32_t* count);

// The chain list's records looked up for APL_PZB_PDLtoPZB and the image
// below; valid until a page of the list's records is re-sized.
struct PzbResolvedChains {
  std::vector<std::vector<QNFigRec*>> figures;
  std::vector<PdlChain> chains;
  std::vector<const PdlChain*> pointers;
  PdlPolygonSet set{};
};
void PzbResolveChainList(DDMContext* ctx, PzbChainList& list, PzbResolvedChains& out);

// The plane APL_PZB_PDLtoPZB would make of the list (the active plane-line
// number, the hatching angle), written into a block of its own: 512 bytes
// doubled until the records fit; record count and area set, no element
// number. Empty when the list has no chain. *area is widened.
std::vector<unsigned char> PzbChainListToImage(DDMContext* ctx, PzbChainList& list, int32_t hatch, MinMaxRect* area);

