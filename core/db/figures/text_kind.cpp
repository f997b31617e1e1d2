// The text kind: the PDT class page, text pages and records, the text
// rectangle, the walk over texts and the getters of a selected text.
//
// NOTES ON THE DESIGN
//
// (1) A text record holds at most 62 codes. Every writer here keeps that
//     bound, cutting a longer string after its 62nd character, so the codes
//     never run into the work word and the element number behind them.
// (2) The walk reads pages that came from design files: a page's count is
//     bounded by what its size holds, and a cursor outside the lists simply
//     starts the next level page or ends the walk.
// (3) A text without characters cannot be drawn or picked; the walk deletes
//     it where it meets it and reports the deletion, so the other designers'
//     copies drop it as well.
#include "core/db/figures/text_kind.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/class_page.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/text_checks.h"
#include "core/db/pages/text_checks_internal.h"
#include "core/db/planes/plane_class.h"
#include "core/db/store/root_pages.h"
#include "core/db/store/design_session.h"

namespace {


void PdtDefaults(DDMContext* ctx, void* data) {
  // The first two values come from the design's plane-text class page, or its defaults.
  PztClass pzt{1, 200000, 0};
  if (DataPH* h = DDM_Open_PztClass(ctx)) std::memcpy(&pzt, DAM_GetPageData(h), sizeof pzt);
  PdtClass c{};
  c.first = 1;
  c.word4 = static_cast<int32_t>(pzt.flags8);
  c.word8 = pzt.value4;
  for (auto& g : c.group) {
    g.value0 = 4;
    g.value16 = 200000;
  }
  std::memcpy(data, &c, sizeof c);
}

// The text's string with trailing blanks cut.
std::string TextString(const TextRec& t) {
  char bytes[2 * kTextMaxCodes + 1];
  Short2Char(bytes, t.codes, std::clamp<int>(t.count, 0, kTextMaxCodes));
  return Moji_spacecut(bytes);
}

// Marks a text without characters deleted and reports it.
void DropEmptyText(TextRec* t, int32_t level) {
  t->status |= kTextDeleted;
  TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, kPageCodeTextPage, 0, level, t->elementNo, 0, 0, 0, 0, nullptr);
}

}  // namespace

DataPH* PDT_GetPDTClass() { return FigOpenClassPage(DDM_SessionContext(), kDdmClassText, kPageCodePdtClass); }

int PDT_ModuleInit(DDMContext* ctx) {
  DataPH* page = FigOpenOrCreateClassPage(ctx, kDdmClassText, kPageCodePdtClass, sizeof(PdtClass), PdtDefaults);
  return page ? 1 : 0;
}

DataPH* PDT_SetNewHead(DataPH* header, int16_t level) {
  header->status = 0;
  header->max = kTextPageCapacity;
  header->cnt = 0;
  header->key[0].value = level;
  std::memset(header->area, 0, sizeof header->area);
  return header;
}

int PDT_SetNewData(DDMContext* ctx, TextRec* rec, const char* text, int32_t x, int32_t y, int32_t textLineNo,
                   uint32_t flags, int32_t height) {
  if (!rec) return 0;
  size_t bytes = text ? std::strlen(text) : 0;
  std::vector<uint16_t> codes(bytes + 1);
  int n = bytes ? Char2Short(codes.data(), text, static_cast<int>(bytes)) : 0;
  n = std::min(n, static_cast<int>(kTextMaxCodes));
  std::memset(rec->codes, 0, sizeof rec->codes);
  std::memcpy(rec->codes, codes.data(), size_t(n) * sizeof(uint16_t));
  rec->count = static_cast<int16_t>(n);
  rec->status = 0;
  rec->kind = kTextKind;
  rec->textLineNo = textLineNo;
  rec->flags = flags;
  rec->x = x;
  rec->y = y;
  FmtXY size = FNT_CalcStrWidth(ctx, textLineNo, rec->codes, height, n);
  rec->width = size.x;
  rec->height = size.y;
  FmtXY c[4];
  FNT_CalcArea(flags, x, y, rec->width, rec->height, &c[0], &c[1], &c[2], &c[3]);
  for (int i = 0; i < 4; ++i) rec->corner[i] = TextCorner{c[i].x, c[i].y};
  rec->bbsLine = 0;
  rec->bbsField = 0;
  return 1;
}

LtrbRect* PDT_GetRect(LtrbRect* out, const FmtXY corners[4]) {
  *out = LtrbRect{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (int i = 1; i < 4; ++i) {
    out->left = std::min(out->left, corners[i].x);
    out->right = std::max(out->right, corners[i].x);
    out->top = std::max(out->top, corners[i].y);
    out->bottom = std::min(out->bottom, corners[i].y);
  }
  return out;
}

SelectObj* DDM_GetNextTextData(DDMContext* ctx, SelCondition* cursor) {
  if (!ctx || !cursor) return nullptr;
  std::string filter = MojiTrimmed(cursor->name1);  // the cursor keeps its name
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  int32_t levelPages = root ? std::max(root->lists[2].count, 0) : 0;
  for (int32_t li = std::max(cursor->cursor[0], 0); li < levelPages; ++li) {
    auto* lp = static_cast<LevelPage*>(DAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, 2, li)));
    if (!lp || DAM_GetPageCode(lp) != kPageCodeLevelPage) continue;
    int32_t entries = FigLevelPageEntryCount(lp);
    for (int32_t pi = li == cursor->cursor[0] ? std::max(cursor->cursor[1], 0) : 0; pi < entries; ++pi) {
      DataPH* h = dAM_GetPage(ctx->dam, DDM_LevelPage_GetEntry(lp, pi));
      if (!h || h->dataCode != kPageCodeTextPage) continue;
      if (cursor->level >= 1 && h->key[0].value != cursor->level) continue;
      auto* texts = static_cast<TextRec*>(DAM_GetPageData(h));
      int32_t count = FigPageRecordCount(h, sizeof(TextRec));
      bool here = li == cursor->cursor[0] && pi == cursor->cursor[1];
      for (int32_t ri = here ? std::max(cursor->cursor[2], 0) : 0; ri < count; ++ri) {
        TextRec* t = &texts[ri];
        if (t->status & kTextDeleted) continue;
        if (t->count == 0) {
          DropEmptyText(t, h->key[0].value);
          continue;
        }
        if (!filter.empty() && TextString(*t) != filter) continue;
        SelectObj* sel = DDM_SelectObj_AddData(ctx, nullptr, 0, static_cast<int32_t>(h->pageNo), ri, 0, 0, 0, 0, 0,
                                               0, 0, 0);
        if (!sel) return nullptr;
        cursor->cursor[0] = li;
        cursor->cursor[1] = pi;
        cursor->cursor[2] = ri + 1;
        cursor->cursor[3] = cursor->cursor[4] = cursor->cursor[5] = 0;
        cursor->currentPage = h;
        return sel;
      }
    }
  }
  cursor->cursor[0] = levelPages;
  return nullptr;
}

TextRec* DDM_GetSelectDataAdr2(DDMContext* ctx, const SelectObj* sel, DataPH** header) {
  if (header) *header = nullptr;
  if (!ctx || DDM_GetSelectGrpNum(ctx, sel) < 1 || DDM_GetSelectGrpDataNum(ctx, sel, 0) < 1) return nullptr;
  const SelectGrpData& e = sel->grp[0]->data[0];
  DataPH* h = dAM_GetPage(ctx->dam, e.pageNo);
  if (!h || e.index < 0 || e.index >= FigPageRecordCount(h, sizeof(TextRec))) return nullptr;
  if (header) *header = h;
  return static_cast<TextRec*>(DAM_GetPageData(h)) + e.index;
}

TextRec* DDM_GetSelectDataAdr(DDMContext* ctx, const SelectObj* sel) {
  return DDM_GetSelectDataAdr2(ctx, sel, nullptr);
}

int16_t DDM_GetLevelSelTextData(DDMContext* ctx, const SelectObj* sel) {
  DataPH* h;
  return DDM_GetSelectDataAdr2(ctx, sel, &h) ? static_cast<int16_t>(h->key[0].value) : 0;
}

uint32_t DDM_GetMrrRotSelTextData(DDMContext* ctx, const SelectObj* sel) {
  TextRec* t = DDM_GetSelectDataAdr(ctx, sel);
  return t ? t->flags : 0;
}
