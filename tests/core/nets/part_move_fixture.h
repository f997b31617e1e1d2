// The ratsnest tests' design with symbol record pages keyed to their part
// pages, for the part move, change and connection tests.
#pragma once
#include <cstring>
#include <vector>

#include "core/concurrent/mem_blocks.h"
#include "core/db/parts/part_records.h"
#include "core/nets/part_connect.h"
#include "tests/core/nets/rats_fixture.h"

namespace part_move_test {

struct PartMoveDesign : rats_test::RatsDesign {
  // Gives the part a symbol record page (key 4 = key) with its element
  // number, origin and outline, and the part page the same origin, corners
  // and number. Returns the record page's header.
  DataPH* SymbolOf(SymPlace* part, int32_t key, int32_t ox = 0, int32_t oy = 0, PlaceFlags word = 0) {
    const DAMPageNo partNo = No(part);
    const int32_t keys[4] = {0, 0, 0, key};
    auto* rec = static_cast<SymbolRec*>(DAM_CreateKeyedPage(dam(), kDamParts, kPageCodeSymbol, sizeof(SymbolRec), keys));
    rec->elementNo = 900 + key;
    rec->x = ox, rec->y = oy;
    rec->placement = word;
    const int32_t body[8] = {ox - 100, oy - 100, ox + 100, oy - 100, ox + 100, oy + 100, ox - 100, oy + 100};
    std::memcpy(rec->body, body, sizeof body);
    std::memcpy(rec->padArea, body, sizeof body);
    std::strcpy(rec->partName, "OLDNAME");
    part = static_cast<SymPlace*>(DAM_GetPage(dam(), partNo));
    part->symbolNo = int16_t(key);
    part->partRecordPage = No(rec);
    part->originX = ox, part->originY = oy;
    part->placement = word;
    part->elementNo = 800 + key;
    std::memcpy(part->corners, body, sizeof body);
    // The pin page counts its pins, as built pages do.
    void* pins = PageOf(part, kPageCodeSymPin);
    int32_t n = 0;
    ForEachSymPin(pins, [&](SymPin*) { ++n; });
    DAM_SetCount(dam(), pins, n);
    // Each pin names its net group, as the net input leaves it.
    for (int32_t k = 0; k < n; ++k)
      if (const int32_t net = FigOf(part, k)->lgNet; net > 0) {
        const DAMPageNo grp = No(Net(net));
        part = PartPage(DAM_GetPageHeader(rec));
        PinOf(part, k)->netPages[0] = grp;
      }
    return DAM_GetPageHeader(rec);
  }
  SymPlace* PartPage(const DataPH* sym) {
    return static_cast<SymPlace*>(DAM_GetPage(dam(), PartNoOf(sym)));
  }
  DAMPageNo PartNoOf(const DataPH* sym) {
    for (int32_t i = 0; i < RootListCount(ctx, kRootPartList); ++i)
      if (auto* p = static_cast<SymPlace*>(RootListPage(ctx, kRootPartList, i, kSymPageList));
          p && p->symbolNo == int16_t(sym->key[3].value))
        return No(p);
    return 0;
  }
  // The part's first page of a code.
  void* PageOf(SymPlace* part, uint32_t code) {
    void* found = nullptr;
    ForEachPartPage(ctx, part, code, [&](void* p) {
      if (!found) found = p;
    });
    return found;
  }
  SymPin* PinOf(SymPlace* part, int32_t k) { return SymPinAt(PageOf(part, kPageCodeSymPin), k); }
  QNFigRec* FigOf(SymPlace* part, int32_t k) {
    return reinterpret_cast<QNFigRec*>(PinRecAt(ctx, PageOf(part, kPageCodePinFigure), k));
  }

  // A connection entry for string 'index' of the net's first string page.
  ConnectLineEntry LineEntry(int32_t net, int32_t index, int32_t point) {
    ConnectLineEntry e{};
    SigStringData* s = StringOf(net, index);
    NetGrpData* grp = Net(net);
    e.netGroup = No(grp);
    e.netNo = net;
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString)) {
        e.page = No(page);
        e.offset = int32_t(reinterpret_cast<char*>(s) - static_cast<char*>(page));
        break;
      }
    e.pointIndex = point;
    return e;
  }
  ConnectRatsEntry RatsEntry(int32_t net, int32_t slot, int end1, int end2) {
    ConnectRatsEntry e{};
    NetGrpData* grp = Net(net);
    e.netGroup = No(grp);
    e.netNo = net;
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeRats)) {
        e.page = No(page);
        break;
      }
    e.slot = slot, e.end1OnPart = end1, e.end2OnPart = end2;
    return e;
  }
};

// The blocks of a memory-block payload as {tag, data words}.
inline std::vector<std::pair<int32_t, std::vector<int32_t>>> Blocks(std::vector<unsigned char> payload) {
  std::vector<std::pair<int32_t, std::vector<int32_t>>> out;
  MemBlocks* s = MBLK_Create(payload.data(), int32_t(payload.size()));
  MemBlockHead h{};
  while (auto* d = static_cast<int32_t*>(MBLK_GetNextMemBlock(s, &h)))
    out.push_back({h.value1, std::vector<int32_t>(d, d + h.dataLength / 4)});
  MBLK_Release(s);
  return out;
}

}  // namespace part_move_test
