// The pages of a kind by one of their keys (see the header).
#include "editor/drc/drc_key_pages.h"

#include "core/db/store/page_lists.h"

DrcKeyPages::DrcKeyPages(int kind, int chain) : kind_(kind), chain_(chain) {
  if (chain < 1 || chain > 4) return;
  // From the newest page to the oldest: the last page without an older one
  // in its key's chain is the oldest of that key.
  for (DataPH* p = dam_NextPage(nullptr, kind, 0, 0); p; p = dam_NextPage(p, kind, 0, 0))
    if (p->key[chain - 1].older == 0) oldest_[p->key[chain - 1].value] = p;
}

DataPH* DrcKeyPages::Oldest(int32_t key) const {
  const auto it = oldest_.find(key);
  return it == oldest_.end() ? nullptr : it->second;
}
