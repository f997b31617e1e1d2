// Level pages: one per level in use, listing the data pages of that level
// (figure lines and arcs, figure vias, texts, planes, tapers, edit lists).
//
// NOTES ON THE DESIGN
//
// (1) A level page is found through list 3 of the root by its 16-bit level
//     number; the first match wins. Its entries only grow; removal blanks an
//     entry (0) and keeps the count, so walkers skip empty and stale numbers.
// (2) A full level page doubles under the database lock and keeps its number.
//     Capacity and count come from design files and are checked against the
//     page before any entry is touched.
#include <cstring>

#include "core/db/store/db_lock.h"
#include "core/db/store/level_pages_internal.h"
#include "core/db/store/root_pages.h"

namespace {

constexpr uint32_t kNewLevelPageBytes = 326;
constexpr int32_t kNewLevelPageCapacity = 64;

uint32_t GrownLevelPageBytes(int64_t capacity) { return static_cast<uint32_t>(120 + 4 * capacity); }

char* Entries(LevelPage* p) { return reinterpret_cast<char*>(p + 1); }

bool Fits(const LevelPage* p) {
  int64_t dataBytes = int64_t{DAM_GetPageHeader(p)->pageSize} - kDataPHBytes;
  return p->capacity >= 0 && p->count >= 0 && p->count <= p->capacity &&
         int64_t{sizeof(LevelPage)} + int64_t{p->capacity} * 4 <= dataBytes;
}

void SetEntry(LevelPage* p, int32_t i, DAMPageNo no) { std::memcpy(Entries(p) + int64_t{i} * 4, &no, sizeof no); }

}  // namespace

DAMPageNo DDM_LevelPage_GetEntry(const LevelPage* page, int32_t i) {
  if (!page || i < 0 || i >= page->count || !Fits(page)) return 0;
  DAMPageNo no;
  std::memcpy(&no, reinterpret_cast<const char*>(page + 1) + int64_t{i} * 4, sizeof no);
  return no;
}

LevelPage* DDM_FindLevelPage(DDMContext* ctx, int32_t level, bool fromLast) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  if (!root) return nullptr;
  int32_t n = root->lists[2].count;
  for (int32_t k = 0; k < n; ++k) {
    int32_t i = fromLast ? n - 1 - k : k;
    auto* lp = static_cast<LevelPage*>(DAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, 2, i)));
    if (lp && DAM_GetPageCode(lp) == kPageCodeLevelPage && lp->level == static_cast<int16_t>(level)) return lp;
  }
  return nullptr;
}

LevelPage* DDM_CreateLevelPage(DDMContext* ctx, int32_t level) {
  auto* lp = static_cast<LevelPage*>(DAM_CreatePage(ctx->dam, kDamRoot, kPageCodeLevelPage, kNewLevelPageBytes));
  if (!lp) return nullptr;
  lp->level = static_cast<int16_t>(level);
  lp->capacity = kNewLevelPageCapacity;
  if (!DDM_PCBInf_AddLevelPage(ctx, lp)) {  // an unlisted level page would never be found again
    DAM_DeletePage(ctx->dam, DAM_GetPageNo(ctx->dam, lp));
    return nullptr;
  }
  return lp;
}

int32_t DDM_AddPageToLevelPage(DDMContext* ctx, void* page, int32_t level) {
  if (!ctx || !page) return 0;
  DAMPageNo no = DAM_GetPageNo(ctx->dam, page);
  LevelPage* lp = DDM_FindLevelPage(ctx, level, false);
  if (!lp) lp = DDM_CreateLevelPage(ctx, level);
  if (!lp || !Fits(lp)) return 0;
  if (lp->count >= lp->capacity) {
    DDM_LockGuard lock;
    int64_t capacity = lp->capacity ? 2 * int64_t{lp->capacity} : 1;
    if (capacity > 0x1FFFFFF0) return 0;
    auto* grown = static_cast<LevelPage*>(DAM_ReSizePage(ctx->dam, lp, GrownLevelPageBytes(capacity), nullptr));
    if (!grown) return 0;
    grown->capacity = static_cast<int32_t>(capacity);
    lp = grown;
  }
  SetEntry(lp, lp->count, no);
  return ++lp->count;
}

int DDM_RemovePageFromLevelPage(DDMContext* ctx, void* page) {
  if (!ctx || !page) return 0;
  DAMPageNo no = DAM_GetPageNo(ctx->dam, page);
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  if (!root) return 0;
  for (int32_t i = 0; i < root->lists[2].count; ++i) {
    auto* lp = static_cast<LevelPage*>(DAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, 2, i)));
    if (!lp || DAM_GetPageCode(lp) != kPageCodeLevelPage) continue;
    for (int32_t j = 0; j < lp->count; ++j) {
      if (DDM_LevelPage_GetEntry(lp, j) == no) {
        SetEntry(lp, j, 0);
        return 1;
      }
    }
  }
  return 0;
}
