// Rats replacement of copper cut out of a net: the box delete and the rip-up
// at a pin take the marked segments of a string page out of their strings,
// keep the unmarked runs as new strings and put a rats line of the net (or
// only the rats-level flashes) in place of each removed segment.
#pragma once
#include <cstdint>

#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// For every live string of the string page with a marked segment (bit 15 of
// the marks of the segment's first point): each marked segment is removed
// (its tapers taken out and told deleted to the sink) and, with ratsMode set and a
// rats level and rats line above 0, replaced by a rats line through
// DDM_SigDelBox_RatsAppend, else only given the rats-level flashes at its
// ends; each unmarked run becomes a new string of the net; the old string
// ends deleted. Pages are named by number: storing may move them. 1; 0 when
// a piece could not be allocated or stored (what was done before stays), or a
// page is not what it is named as.
QNT_API int dDM_SigDelBox_ChangeRats_SigLine(DDMContext* ctx, EditSink& sink, plat::Hwnd view, DAMPageNo netPage,
                                             DAMPageNo stringPage, int ratsMode, int16_t ratsLevel,
                                             int32_t ratsLineNo, int32_t aperture);

// A rats line of the net group's net from (x1, y1) to (x2, y2), physNet at
// both ends, marked as added by a delete (0x20008000): flashes at both ends,
// pin marks for ends covered by a pin pad of the net on pinLevel, an element
// number, stored, painted and reported registered. 1; 0 when the page is no
// net group.
QNT_API int DDM_SigDelBox_RatsAppend(DDMContext* ctx, plat::Hwnd view, DAMPageNo netPage, int32_t physNet, int32_t x1,
                                     int32_t y1, int32_t x2, int32_t y2, int16_t level, int32_t lineNo,
                                     int32_t aperture, int16_t pinLevel);
