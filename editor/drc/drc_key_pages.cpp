// The pages of a kind by one of their keys (see the header).
#include "editor/drc/drc_key_pages.h"

#include "core/db/store/page_lists.h"

DrcKeyPages::DrcKeyPages(int kind, int chain) : kind_(kind), chain_(chain) {
  if (chain < 1 || chain > 4) return;
  for (DataPH* p = dam_NextPage(nullptr, kind, 0, 0); p; p = dam_NextPage(p, kind, 0, 0))
    newest_.try_emplace(p->key[chain - 1].value, p);
}

DataPH* DrcKeyPages::Oldest(int32_t key) const {
  const auto it = newest_.find(key);
  if (it == newest_.end()) return nullptr;
  // Links may come from a file: the walk stops after the store's page bound.
  uint32_t steps = DAM_PageBound(DAM_GetStoreHandle());
  DataPH* p = it->second;
  for (DataPH* o; steps-- && (o = dam_NextPage(p, kind_, chain_, key)) != nullptr && o != p;) p = o;
  return p;
}
