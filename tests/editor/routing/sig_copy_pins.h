// A one-pin part for the signal copy's tests: the pin in the net with its
// count, centre and net page set as a netlist leaves them (the copy reads the
// pin's point and net there).
#pragma once
#include <cstring>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"

namespace sig_copy_pins {

// Builds a part with a pin page and a via figure page, puts it in the design and registers its pin
// in the net. It returns false when making the part, adding it or registering the pin fails, and
// does not undo the pages made until then.
inline bool NetPin(DDMContext* ctx, FmtXY at, int32_t net, int32_t viaNo) {
  DAMHandle* dam = ctx->dam;
  SymPlace* part = DDM_SymPlaceCreate(ctx, nullptr, nullptr, 0);
  if (!part) return false;
  std::strcpy(part->assignName, "U");
  // The part is remembered by page number and fetched again before the pages are attached, so its
  // pointer need not outlast the page creations between.
  const DAMPageNo partNo = DAM_GetPageNo(dam, part);
  // The record is 16 + 78 + 4 = 98 bytes: the pin starts at byte 16 and its two 16-bit tail words
  // at byte 94.
  void* pinPage = DAM_CreatePage(dam, 10, kPageCodeSymPin, 16 + 78 + 4);
  SymPin pin{};
  pin.length = 78;
  pin.kind = 1;
  pin.viaNo = viaNo;
  pin.x = at.x;
  pin.y = at.y;
  char* rec = static_cast<char*>(pinPage) + 16;
  std::memcpy(rec, &pin, sizeof pin);
  const uint16_t tail[2] = {4, 0xFFFF};
  std::memcpy(rec + 78, tail, sizeof tail);
  DAM_SetCount(dam, pinPage, 1);
  const DAMPageNo pinNo = DAM_GetPageNo(dam, pinPage);
  void* figPage = DAM_CreatePage(dam, 7, kPageCodePinFigure, 120);
  auto* fig = static_cast<QNFigRec*>(figPage);
  fig->kind = kFigKindVia;
  fig->tableNo = viaNo;
  fig->p.pos = {at.x, at.y};
  fig->phNet = -1;
  fig->lgNet = net;
  fig->pinNo = 1;
  DAM_SetCount(dam, figPage, 1);
  part = DDM_SymAddPageNo(ctx, static_cast<SymPlace*>(DAM_GetPage(dam, partNo)), pinPage);
  part = DDM_SymAddPageNo(ctx, part, figPage);
  if (DDM_PCBInf_AddSymPage(ctx, part) <= 0) return false;
  PinRef ref{};
  DDM_MakeFmtPinRef(&ref, ctx, partNo, 0, -1);
  if (DDM_RegistorPinRef(ctx, &ref, net, "N", "") <= 0) return false;
  auto* stored = reinterpret_cast<SymPin*>(static_cast<char*>(DAM_GetPage(dam, pinNo)) + 16);
  // The net's page can be looked up only after the registration above.
  stored->netPages[0] = DAM_GetPageNo(dam, NetGrpFind(ctx, net));
  return true;
}

}  // namespace sig_copy_pins
