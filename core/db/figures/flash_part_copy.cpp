#include "core/db/figures/flash_part_copy.h"

#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/flash_lists.h"
#include "core/db/store/page_lists.h"

FlashPageEntry* TmpList_Index(const DataPH* part, int32_t* count) {
  if (count) *count = 0;
  if (!part) return nullptr;
  const int32_t key = dam_Get_key_of_DataPH(part, 4);
  std::vector<FlashPageEntry> found;
  for (DataPH* p = dam_PrevPage(nullptr, kKindEditListByPart, 4, key); p;
       p = dam_PrevPage(p, kKindEditListByPart, 4, key))
    found.push_back({p, static_cast<QNFigRec*>(DAM_GetPageData(p)), 0});
  if (found.empty()) return nullptr;
  auto* out = static_cast<FlashPageEntry*>(MemAlloc(nullptr, sizeof(FlashPageEntry) * found.size(), "TmpList_Index"));
  if (!out) return nullptr;
  for (size_t i = 0; i < found.size(); ++i) out[i] = found[i];
  if (count) *count = static_cast<int32_t>(found.size());
  return out;
}

void TmpList_Fill(uint32_t mask, const DataPH* target, int32_t count, FlashPageEntry* entries, int32_t dx,
                  int32_t dy) {
  if (!target || !entries) return;
  const int32_t key = dam_Get_key_of_DataPH(target, 4);
  for (int32_t e = 0; e < count; ++e) {
    DataPH* src = entries[e].page;
    const int16_t level = static_cast<int16_t>(dam_Get_key_of_DataPH(src, 1));
    for (int32_t i = 0; i < dam_Get_cnt_of_DataPH(src); ++i) {
      QNFigRec& r = static_cast<QNFigRec*>(DAM_GetPageData(src))[i];
      r.status &= ~1u;
      QNFigRec copy = r;
      copy.status = (copy.status & ~mask) | 1u;
      copy.p.pos.x += dx, copy.p.pos.y += dy;
      DataPH* page = nullptr;
      TmpList2_Append(key, level, &copy, &page);
    }
  }
}
