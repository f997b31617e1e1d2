// Collections of a shape's records for the part-library writer.
//
// NOTES ON THE DESIGN
//
// (1) A pad, line or text page is taken when its first record is live, and
//     then with every record up to its count; a plane page unless it is
//     marked deleted.
// (2) Lists grow one entry at a time; a failed growth (the heap has shown
//     its message) keeps the list collected so far.
#include "core/db/parts/chi_collect.h"

#include "core/base/heap/heap.h"
#include "core/db/parts/parts_internal.h"
#include "core/db/parts/shape_index.h"
#include "core/select/select_obj.h"

namespace {

constexpr const char* kCaption = "ChiOutCollect";

template <typename List, typename Entry>
bool Append(plat::Hwnd owner, List** list, const Entry& e) {
  // The list pointer may sit unaligned inside a packed record.
  List* cur;
  std::memcpy(&cur, list, sizeof cur);
  int32_t n = cur ? cur->count : 0;
  auto* grown = static_cast<List*>(MemReAlloc(owner, cur, sizeof(List) + size_t(n + 1) * sizeof(Entry), kCaption));
  if (!grown) return false;
  std::memcpy(list, &grown, sizeof grown);
  std::memcpy(reinterpret_cast<char*>(grown + 1) + size_t(n) * sizeof(Entry), &e, sizeof e);
  grown->count = n + 1;
  return true;
}

FmtSymShape* Selected(DDMContext* ctx, const SelectObj* sel) {
  if (!ctx || !sel || sel->grpNum < 1 || !sel->grp[0] || sel->grp[0]->count < 1) return nullptr;
  void* p = DAM_GetPage(ctx->dam, sel->grp[0]->data[0].pageNo);
  return (p && DAM_GetPageCode(p) == kPageCodeShapeIndex) ? static_cast<FmtSymShape*>(p) : nullptr;
}

// Each element page of the index with the given page code.
template <typename Fn>
void Pages(DDMContext* ctx, FmtSymShape* index, uint32_t code, Fn fn) {
  for (int32_t i = 0, n = DDM_ShapeIndexCount(index); i < n; ++i) {
    DAMPageNo no = ShapeIndexPages(index)[i];
    DataPH* p = IsPagenoEmpty(no) ? nullptr : dAM_GetPage(ctx->dam, no);
    if (p && p->dataCode == code) fn(p);
  }
}

template <typename Rec>
void Records(plat::Hwnd owner, DDMContext* ctx, FmtSymShape* index, uint32_t code, ChiOutList** list) {
  Pages(ctx, index, code, [&](DataPH* p) {
    int32_t n = PdpRecCount(p, sizeof(Rec));
    Rec* r = PdpRecords<Rec>(p);
    if (n < 1 || (r[0].status & kPdpDeleted)) return;
    for (int32_t i = 0; i < n; ++i) Append(owner, list, ChiOutRef{p, &r[i]});
  });
}

void Texts(plat::Hwnd owner, DDMContext* ctx, FmtSymShape* index, ChiOutTextList** list) {
  Pages(ctx, index, kPageCodeShapeText, [&](DataPH* p) {
    int32_t n = PdpRecCount(p, sizeof(TextRec));
    TextRec* r = PdpRecords<TextRec>(p);
    if (n < 1 || (r[0].status & kPdpDeleted)) return;
    for (int32_t i = 0; i < n; ++i) Append(owner, list, ChiOutText{p, &r[i], {}});
  });
}

void Planes(plat::Hwnd owner, DDMContext* ctx, FmtSymShape* index, ChiOutPlaneList** list) {
  Pages(ctx, index, kPageCodeShapePlane, [&](DataPH* p) {
    if (!(p->status & kShapePlaneDeleted)) Append(owner, list, p);
  });
}

}  // namespace

int PdpCHIOutHeight(plat::Hwnd, const SelectObj* sel, DDMContext* ctx, ChiOutCollect* c) {
  FmtSymShape* index = Selected(ctx, sel);
  DataPH* shape = index && !IsPagenoEmpty(index->shapePage) ? dAM_GetPage(ctx->dam, index->shapePage) : nullptr;
  if (!c || !shape || shape->dataCode != kPageCodeShape) return 0;
  c->height = PdpRecords<ShapeRec>(shape)->height;
  return 1;
}

int DDM_PdpCHIOutVia(plat::Hwnd owner, const SelectObj* sel, DDMContext* ctx, ChiOutCollect* c) {
  FmtSymShape* index = Selected(ctx, sel);
  if (!c || !index) return 0;
  c->kind = 2;
  Records<QNFigRec>(owner, ctx, index, kPageCodeShapeVia, &c->vias);
  return 1;
}

int DDM_PdpCHIOutLin(plat::Hwnd owner, const SelectObj* sel, DDMContext* ctx, ChiOutCollect* c) {
  FmtSymShape* index = Selected(ctx, sel);
  if (!c || !index) return 0;
  Records<QNFigRec>(owner, ctx, index, kPageCodeShapeLine, &c->lines);
  return 1;
}

int DDM_PdpCHIOutTxt(plat::Hwnd owner, const SelectObj* sel, DDMContext* ctx, ChiOutCollect* c) {
  FmtSymShape* index = Selected(ctx, sel);
  if (!c || !index) return 0;
  Texts(owner, ctx, index, &c->texts);
  return 1;
}

int DDM_PdpCHIOutPln(plat::Hwnd owner, const SelectObj* sel, DDMContext* ctx, ChiOutCollect* c) {
  FmtSymShape* index = Selected(ctx, sel);
  if (!c || !index) return 0;
  Planes(owner, ctx, index, &c->planes);
  return 1;
}

int cFM_SymHeight_CHIOutCollect(plat::Hwnd owner, int32_t shapeKey, DDMContext* ctx, ChiOutCollect* c) {
  FmtSymShape* index = ctx ? DDM_GetSymShape_ShpKey(ctx, shapeKey) : nullptr;
  if (!c || !index) return 0;
  c->kind = 2;
  Records<QNFigRec>(owner, ctx, index, kPageCodeShapeVia, &c->vias);
  Records<QNFigRec>(owner, ctx, index, kPageCodeShapeLine, &c->lines);
  Texts(owner, ctx, index, &c->texts);
  Planes(owner, ctx, index, &c->planes);
  return 1;
}
