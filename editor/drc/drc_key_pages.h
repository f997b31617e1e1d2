// The pages of a kind by one of their keys, found in one walk over the
// kind's pages. A conversion that looks up every part's pin or shape pages
// by key would otherwise walk the store's pages from the newest once per
// part (and once more, to the end, for a part without such pages): the
// check's time grew with parts times pages.
//
// Oldest(key) is the oldest page of the key's chain, what dam_PrevPage(nullptr,
// kind, chain, key) answers in a store whose pages of one key form one chain;
// the walk on from there is the key chain's own (dam_PrevPage with the page).
// Pages of the kind made outside the key chains (a page of a part's other
// form, whose key field is left 0) do not stand in for a part's first page:
// of several pages that begin a chain of one key, the oldest is taken, the
// one made first. The index holds page addresses: it is valid while no page
// of the kind is made, deleted or moved, so make one per walk.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "core/db/store/page_store.h"

class DrcKeyPages {
 public:
  DrcKeyPages(int kind, int chain);

  DataPH* Oldest(int32_t key) const;

 private:
  int kind_;
  int chain_;
  // Per key, the oldest page that begins a chain of it.
  std::unordered_map<int32_t, DataPH*> oldest_;
};
