// Heap blocks a command hangs on figure records while it works on them (the
// chain delete keeps what it needs of each line there until it ends).
//
// A record's work word is 32 bits, too narrow for an address, so it holds a
// token of this table instead. Tokens lie in a range of their own, far above
// the levels and marks other walks leave in the word, so a stale word never
// names a live block; 0 is no block.
#pragma once
#include <cstdint>
#include <vector>

#include "editor/figure/fig_chain.h"

using FigWorkBlock = std::vector<uint8_t>;

// Keeps the block and answers its token (never 0); 0 when the table is full.
uint32_t FigWorkBlockHold(FigWorkBlock block);
// The block a token names; null for 0, a released token or a word that is
// no token.
FigWorkBlock* FigWorkBlockAt(uint32_t token);
// Frees the block a token names; anything else is passed over.
void FigWorkBlockRelease(uint32_t token);
// Blocks held now.
int32_t FigWorkBlockCount();

// Frees the block held in the work word of each item's record and clears
// the word. The count.
int32_t PdlWorkWordFree(const PdlChainItem* items, int32_t count);
