// Rats that replace removed copper: the rats line put in place of a deleted
// or re-routed section, and the box delete, which removes every segment,
// rats line and via marked inside a box and may put fresh rats on the net's
// rats level in their place; the pads at the ends get the rats-level flash.
#pragma once
#include <cstdint>
#include <vector>

#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/nets/net_group.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// Rats status marks.
inline constexpr uint32_t kRatsByDelete = 0x20000000;
inline constexpr uint32_t kRatsByRouteChange = 0x40000000;
inline constexpr uint32_t kRatsBoxMark = 0x8000;

// A rats line from (x1, y1) to (x2, y2) into the net of the selection's
// first entry, stored, told added to the sink, drawn, then the rats-level flash at both
// ends. 1.
QNT_API int DDM_SigDelete_RatsAppend(DDMContext* ctx, EditSink& sink, plat::Hwnd view, const SelectObj* sel,
                                     int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t level, int32_t lineNo,
                                     int32_t aperture);
// The same marked as made by a route change.
QNT_API int DDM_SigRouteChange_RatsAppend(DDMContext* ctx, EditSink& sink, plat::Hwnd view, const SelectObj* sel,
                                          int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t level,
                                          int32_t lineNo, int32_t aperture);

// Box delete over every net: the marked rats and vias are deleted and
// told to the sink, the marked string segments cut out; with ratsMode (and the net's
// rats level and rats line) rats take their places, else the ends only get
// the rats-level flash. Rats pages go first, so that no rats made here is
// taken for a marked one. 1.
QNT_API int DDM_SigDataDelete_Box(DDMContext* ctx, EditSink& sink, plat::Hwnd view, int ratsMode, int32_t aperture);
// DDM_SigDataDelete_Box over the groups at the positions in the root's net
// list (ascending) only: the whole delete's result while no other group holds
// a marked rats, via or string segment (the whole delete leaves such a group
// as it was). 1.
QNT_API int SigDataDeleteBoxAt(DDMContext* ctx, EditSink& sink, plat::Hwnd view, int ratsMode, int32_t aperture,
                               const std::vector<int32_t>& at);
// The marked rats of one rats page (those it held on entry): status exactly
// 1, told deleted to the sink, then replaced on the rats level or given its flashes.
// 1; 0 when a page is not what it is named as.
QNT_API int dDM_SigDelBox_ChangeRats_Rats(DDMContext* ctx, EditSink& sink, plat::Hwnd view, DAMPageNo netPage,
                                          DAMPageNo ratsPage, int ratsMode, int16_t ratsLevel, int32_t ratsLineNo,
                                          int32_t aperture);
