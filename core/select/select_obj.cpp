// Selection conditions and selection lists: their creation, refilling,
// growth and release. The catches that move a condition's cursor live with
// the hit tests; the record walks of the design modules fill lists here.
//
// NOTES ON THE DESIGN
//
// (1) A list always has at least one group; every entry of a group beyond
//     its count is a fresh entry (flags 0, empty page numbers, words 0), so
//     a collector may read an entry before writing all of it.
// (2) Growth doubles the group's capacity; a failed growth leaves the list
//     as it was, so no entry is lost when the heap refuses.
// (3) Names are copied bounded: a condition never holds an unterminated
//     name, whatever length the caller passes.
#include "core/select/select_obj.h"

#include <cstring>

#include "core/base/heap/heap.h"
#include "platform/sjis.h"

namespace {

size_t GroupBytes(int32_t capacity) { return sizeof(SelectGrp) + size_t(capacity) * sizeof(SelectGrpData); }

void FreshEntries(SelectGrp* g, int32_t from, int32_t to) {
  std::memset(&g->data[from], 0, size_t(to - from) * sizeof(SelectGrpData));
  const DAMPageNo empty = MakeDAMPageNo(0, 0);
  for (int32_t i = from; i < to; ++i) {
    g->data[i].pageNo = empty;
    g->data[i].ownerPageNo = empty;
  }
}

// Copies at most 127 bytes of 'name', stopping before a double-byte character
// that would not fit, and terminates.
void CopyName(char* field, const char* name) {
  std::memset(field, 0, kSelNameBytes);
  if (!name) return;
  size_t n = 0;
  while (name[n] && n < size_t(kSelNameBytes) - 1) {
    size_t step = plat::SjisIsLeadByte(static_cast<unsigned char>(name[n])) && name[n + 1] ? 2 : 1;
    if (n + step > size_t(kSelNameBytes) - 1) break;
    n += step;
  }
  std::memcpy(field, name, n);
}

}  // namespace

SelCondition* DDM_CleateSelCondition(DDMContext* ctx, void* currentPage, int32_t pageCode, int16_t level,
                                     int32_t number, int32_t net, const char* name1, const char* name2,
                                     int32_t numberKind) {
  auto* cond = static_cast<SelCondition*>(MemAlloc(nullptr, sizeof(SelCondition), nullptr));
  if (!cond) return nullptr;
  return DDM_SetSelCondition(ctx, cond, currentPage, pageCode, level, number, net, name1, name2, numberKind);
}

SelCondition* DDM_SetSelCondition(DDMContext*, SelCondition* cond, void* currentPage, int32_t pageCode, int16_t level,
                                  int32_t number, int32_t net, const char* name1, const char* name2,
                                  int32_t numberKind) {
  if (!cond) return nullptr;
  cond->currentPage = currentPage;
  cond->pageCode = pageCode;
  cond->level = level;
  cond->number = number;
  cond->net = net;
  CopyName(cond->name1, name1);
  CopyName(cond->name2, name2);
  cond->numberKind = numberKind;
  return cond;
}

int DDM_DelSelCondition(DDMContext*, SelCondition* cond) {
  if (!cond) return 1;
  return MemFree(nullptr, cond, nullptr);
}

SelectObj* DDM_SelectObjCreate(DDMContext*) {
  auto* obj = static_cast<SelectObj*>(MemAlloc(nullptr, sizeof(SelectObj) + sizeof(SelectGrp*), nullptr));
  if (!obj) return nullptr;
  auto* g = static_cast<SelectGrp*>(MemAlloc(nullptr, GroupBytes(kSelGrpInitialCapacity), nullptr));
  if (!g) {
    MemFree(nullptr, obj, nullptr);
    return nullptr;
  }
  g->capacity = kSelGrpInitialCapacity;
  FreshEntries(g, 0, g->capacity);
  obj->grpNum = 1;
  obj->grp[0] = g;
  return obj;
}

SelectObj* DDM_SelectObj_GrowGrp(DDMContext* ctx, SelectObj* obj, int32_t group) {
  if (!obj) return DDM_SelectObjCreate(ctx);
  if (group < 0 || group >= obj->grpNum || !obj->grp[group]) return nullptr;
  SelectGrp* g = obj->grp[group];
  if (g->count < g->capacity) return obj;
  int32_t capacity = g->capacity > 0 ? g->capacity * 2 : kSelGrpInitialCapacity;
  auto* grown = static_cast<SelectGrp*>(MemReAlloc(nullptr, g, GroupBytes(capacity), nullptr));
  if (!grown) return nullptr;
  FreshEntries(grown, grown->capacity, capacity);
  grown->capacity = capacity;
  obj->grp[group] = grown;
  return obj;
}

SelectObj* DDM_SelectObj_AddData(DDMContext* ctx, SelectObj* obj, int32_t w1, int32_t w2, int32_t w3, int32_t w4,
                                 int32_t w5, int32_t w6, int32_t w7, int32_t w8, int32_t w9, int32_t w10,
                                 int32_t w11) {
  obj = obj ? DDM_SelectObj_GrowGrp(ctx, obj, 0) : DDM_SelectObjCreate(ctx);
  if (!obj) return nullptr;
  SelectGrp* g = obj->grp[0];
  SelectGrpData& e = g->data[g->count];
  e.flags = w1;
  e.pageNo = static_cast<DAMPageNo>(w2);
  e.index = w3;
  e.pointIndex = w4;
  e.pointIndex2 = w5;
  e.spare = w6;
  e.ownerPageNo = static_cast<DAMPageNo>(w7);
  e.words[0] = w8;
  e.words[1] = w9;
  e.words[2] = w10;
  e.words[3] = w11;
  ++g->count;
  return obj;
}

int DDM_SelectObjFree(DDMContext*, SelectObj* obj) {
  if (!obj) return 0;
  for (int32_t i = 0; i < obj->grpNum; ++i) {
    if (!obj->grp[i]) continue;
    if (!MemFree(nullptr, obj->grp[i], nullptr)) return 0;
    obj->grp[i] = nullptr;
  }
  return MemFree(nullptr, obj, nullptr);
}

int32_t DDM_GetSelectGrpNum(DDMContext*, const SelectObj* obj) { return obj ? obj->grpNum : 0; }

int32_t DDM_GetSelectGrpDataNum(DDMContext*, const SelectObj* obj, int32_t group) {
  if (!obj || group < 0 || group >= obj->grpNum || !obj->grp[group]) return 0;
  return obj->grp[group]->count;
}
