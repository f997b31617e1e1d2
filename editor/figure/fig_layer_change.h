// The steps of the layer change of figure lines, run on a picked chain held
// by an edit batch and on its item list.
#pragma once
#include <cstdint>

#include "editor/figure/fig_chain.h"
#include "platform/msgbox.h"

struct DDMContext;
class EditBatch;

// Moves every line the batch holds to the swap level of its level: a copy
// is inserted there (registered; the batch takes it as added), the line's
// tapers go with it, the old line is deleted through the batch (reported).
// True when every line moved. When a copy cannot be stored the batch is
// taken back: false, the design as before.
bool PdlLayerChangeCommit(DDMContext* ctx, plat::Hwnd view, EditBatch& batch);

// What the layer change does at one end of the chain.
enum : int32_t { kPdlEndKeep = 0, kPdlEndPlaceVia = 1, kPdlEndDeleteVia = 3 };
struct PdlViaPlan {
  int32_t action;
  by_flag::Found via;  // the via found there (delete) or placed (place); serial -1: none
};

// The plan for the chain end at 'at' when the chain leaves 'level' for its
// swap level: a VIA within 99 units of the end that no level but the swap
// level still needs is deleted; without one, a line of another element
// ending there on 'level' asks for a new VIA of the active via number. When
// that VIA has no pad on one of the two levels the designer is asked; "No"
// sets *cancel to -1 (else 0).
PdlViaPlan PdlLayerChangeViaPlan(DDMContext* ctx, plat::Hwnd owner, const PdlChainItem* items, int32_t count,
                                        int16_t level, FmtXY at, int32_t* cancel);
// Carries out the two plans through the batch that holds the chain: a VIA
// to delete is deleted (reported at once), a VIA to place is placed (unless
// a pin or a VIA is at the point on the level, which makes the plan keep);
// each drawn. The batch's take back gives them back. 1.
int PdlLayerChangeVias(DDMContext* ctx, EditBatch& batch, PdlViaPlan plans[2], FmtXY start, FmtXY end,
                       int16_t level);
