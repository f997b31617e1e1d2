// Parts for the netlist tests, benchmarks and fuzz target: found by assign
// and pin name both ways, through their part record and through their pin
// figures. Free of the test framework.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/parts/part_records.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"

namespace tolva::test {

// Gives the placed part a part record carrying its assign name.
inline SymPlace* AddPartRecord(DDMContext* ctx, SymPlace* part, const char* assign) {
  DAMHandle* dam = ctx->dam;
  const DAMPageNo partNo = DAM_GetPageNo(dam, part);
  auto* rec = static_cast<SymbolRec*>(DAM_CreatePage(dam, 7, kPageCodeSymbol, sizeof(SymbolRec)));
  std::strncpy(rec->assignName, assign, sizeof rec->assignName - 1);
  part = static_cast<SymPlace*>(DAM_GetPage(dam, partNo));
  part->partRecordPage = DAM_GetPageNo(dam, rec);
  return part;
}

// A part with pins "1" to "pins" of via 1 in a row from (x, y), 'pitch'
// apart, with its part record.
inline SymPlace* AddNetlistPart(DDMContext* ctx, const std::string& assign, int pins, int32_t x, int32_t y,
                                int32_t pitch) {
  DAMHandle* dam = ctx->dam;
  SymPlace* part = DDM_SymPlaceCreate(ctx, nullptr, nullptr, 0);
  std::strncpy(part->assignName, assign.c_str(), 31);
  const DAMPageNo partNo = DAM_GetPageNo(dam, part);
  void* pinPage = DAM_CreatePage(dam, 10, kPageCodeSymPin, uint32_t(16 + 78 * pins + 4));
  char* at = static_cast<char*>(pinPage) + 16;
  void* figPage = DAM_CreatePage(dam, 7, kPageCodePinFigure, uint32_t(60 * (pins + 1)));
  for (int k = 0; k < pins; ++k, at += 78) {
    SymPin pin{};
    pin.length = 78;
    pin.kind = 1;
    std::snprintf(pin.pinName, sizeof pin.pinName, "%d", k + 1);
    std::memcpy(at, &pin, sizeof pin);
    char* rec = static_cast<char*>(figPage) + 60 * k;
    RecPut<int16_t>(rec, kPinRecPinNo, int16_t(k + 1));
    std::snprintf(rec + kPinRecName, 13, "%d", k + 1);
    RecPut<int32_t>(rec, kPinRecViaNo, 1);
    RecPut<int32_t>(rec, kPinRecX, x + pitch * k);
    RecPut<int32_t>(rec, kPinRecY, y);
  }
  RecPut<uint16_t>(at, 0, 4);
  RecPut<uint16_t>(at, 2, 0xFFFF);
  DAM_SetCount(dam, figPage, pins);
  part = DDM_SymAddPageNo(ctx, static_cast<SymPlace*>(DAM_GetPage(dam, partNo)), pinPage);
  part = DDM_SymAddPageNo(ctx, part, figPage);
  DDM_PCBInf_AddSymPage(ctx, part);
  return AddPartRecord(ctx, part, assign.c_str());
}

}  // namespace tolva::test
