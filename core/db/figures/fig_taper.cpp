/*
 * Keeps the tapers of a figure line in a small page of their own and reads them back. The line
 * holds just the page number: DDM_RegistorFigTaper makes the page on first use, writes its number
 * through the caller's link and appends the record, and drcLineTaperData follows that number back.
 * The page's count tells which slots are in use.
 */
#include "core/db/figures/fig_taper.h"

#include <algorithm>
#include <cstring>

#include "core/db/store/root_pages.h"

FigTaperRec* DDM_MakeFmtFigTaper(DDMContext*, int16_t level, int32_t lineNo, int32_t wholeLine, int32_t length,
                                 int32_t lineForm, int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t cx,
                                 int32_t cy, int32_t radius, int32_t halfLineWidth, int32_t padX, int32_t padY,
                                 int32_t halfPadWidth, uint32_t status, FigTaperRec* out) {
  if (!out) return nullptr;
  *out = FigTaperRec{kFigTaperBytes, kFigTaperKind, status, level, lineNo, wholeLine, length, lineForm, ax, ay, bx,
                     by, cx, cy, radius, halfLineWidth, padX, padY, halfPadWidth, 0};
  return out;
}

FigTaperRec* FigTaperPageRecord(void* page, int32_t i) {
  // Records are packed without gaps after the page head: record 1 starts at 16 + 74 = 90. The
  // index is not checked here.
  return reinterpret_cast<FigTaperRec*>(static_cast<char*>(page) + kFigTaperPageHead + kFigTaperBytes * i);
}

int32_t FigTaperPageCount(DDMContext* ctx, const void* page) {
  if (!ctx || !page) return 0;
  // A stored count of 5 reads as 2, which keeps loops over the records inside the slots.
  return std::clamp(DAM_GetCount(ctx->dam, page), 0, kFigTaperSlots);
}

void* DDM_CreateFigTaperPage(DDMContext* ctx) {
  if (!ctx) return nullptr;
  char* page = static_cast<char*>(DAM_CreatePage(ctx->dam, kDamCodeFigTaper, kPageCodeFigTaper, kFigTaperPageBytes));
  if (!page) return nullptr;
  for (int32_t i = 0; i < kFigTaperSlots; ++i) {
    FigTaperRec* slot = FigTaperPageRecord(page, i);
    slot->size = kFigTaperBytes;
    slot->kind = kFigTaperKind;
  }
  const int16_t endMark[2] = {4, -1};
  // The mark follows the last slot at 16 + 2 * 74 = 164, and its 4 bytes end exactly at the page
  // size of 168.
  std::memcpy(page + kFigTaperPageHead + kFigTaperBytes * kFigTaperSlots, endMark, sizeof(endMark));
  DAM_SetMax(ctx->dam, page, kFigTaperSlots);
  DAM_SetCount(ctx->dam, page, 0);
  return page;
}

FigTaperRec* DDM_RegistorFigTaper(DDMContext* ctx, const FigTaperRec* rec, int16_t level, DAMPageNo* link) {
  if (!ctx || !rec || !link || !DDM_Open_PCBInfData(ctx)) return nullptr;
  void* page = nullptr;
  if (*link == DAMPageNo{}) {
    page = DDM_CreateFigTaperPage(ctx);
    if (!page) return nullptr;
    // The level matters only for a new page; a second taper joins the existing page whatever level
    // is passed.
    DDM_AddPageToLevelPage(ctx, page, level);
    *link = DAM_GetPageNo(ctx->dam, page);
  } else {
    page = DAM_GetPage(ctx->dam, *link);
    if (!page || DAM_GetPageCode(page) != kPageCodeFigTaper) return nullptr;
  }
  const int32_t n = FigTaperPageCount(ctx, page);
  if (n >= kFigTaperSlots) return nullptr;
  FigTaperRec* slot = FigTaperPageRecord(page, n);
  // The whole slot is overwritten, size and kind included, so the caller's record must already
  // have both set.
  std::memcpy(slot, rec, sizeof(FigTaperRec));
  DAM_SetCount(ctx->dam, page, n + 1);
  return slot;
}

void* drcLineTaperData(DDMContext* ctx, QNFigRec line, int32_t* count) {
  if (count) *count = 0;
  if (!ctx || line.taperPage == DAMPageNo{}) return nullptr;
  void* page = DAM_GetPage(ctx->dam, line.taperPage);
  if (!page || DAM_GetPageCode(page) != kPageCodeFigTaper) return nullptr;
  const int32_t n = FigTaperPageCount(ctx, page);
  if (n == 0) return nullptr;
  if (count) *count = n;
  return page;
}
