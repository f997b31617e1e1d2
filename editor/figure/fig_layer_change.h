// The steps of the layer change and the chain delete of figure lines, run on
// a picked chain's item list.
#pragma once
#include <cstdint>

#include "editor/figure/fig_chain.h"
#include "platform/msgbox.h"

struct DDMContext;

// Moves every item's line to the swap level of its level: a copy is
// inserted there (registered), the line's tapers go with it, the old line is
// deleted (reported) and the items name the copies. True when every line
// moved. When a copy cannot be stored, the copies made so far are deleted
// (reported), the old lines restored (reported) with their tapers and the
// items name them again: false, the design as before.
bool PdlLayerChangeCommit(DDMContext* ctx, plat::Hwnd view, PdlChainItem* items, int32_t count);

// Deletes (restore 0) or restores (restore 1) every item's line with its
// tapers, each reported and drawn. 1.
int PdlChainDeleteApply(DDMContext* ctx, PdlChainItem* items, int32_t count, int restore);
