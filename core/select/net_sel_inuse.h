// In-use marks of selected net data: marks 1 (0x2) and 2 (0x4) on the records
// (rats, vias, tapers) and string points (the segment that starts there) a
// selection list names, with each touched element repainted through the view
// (when force is set or the element is not deleted). A mark argument sets its
// bit when nonzero and clears it when 0.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// Rats and vias: record marks; strings: the entry's segment. 0 for a null
// list, else 1.
QNT_API int DDM_NetSelDataInuse(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int mark1, int mark2, int force);
// Strings: the two segments meeting at the entry's corner point (one at a
// string's end); vias: mark 2 only; rats are left.
QNT_API int DDM_NetSelCornerDataInuse(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int mark1, int mark2,
                                      int force);
// As DDM_NetSelCornerDataInuse with the segments' tapers and the net mark
// (0x2000) of the net group of the first entry, set with mark2. 0 when that
// net group cannot be had (nothing is marked).
QNT_API int DDM_NetSelCornerTDDataInuse(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int mark1, int mark2,
                                        int ignored, int force);
// Segment marks and tapers of strings (each string then reported to the
// member client), record marks of rats and vias, and the net mark; with
// tapersOnly only the tapers. 0 when the first entry's net group is missing.
QNT_API int DDM_NetSelLinTDDataInuse(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int tapersOnly, int mark1,
                                     int mark2, int force);
// The tapers of one taper page (page data) that carry endBit: mark 2, mark 1,
// repaint. 1, or 0 for no page.
QNT_API int DDM_NetSelTDPageInuse(DDMContext* ctx, plat::Hwnd view, void* taperPage, uint32_t endBit, int mark1,
                                  int mark2, int force);
// Sets (deleted nonzero) or clears the deleted bit of every rats line of the
// list, repaints it when redraw is set and reports it. 0 for a null list.
QNT_API int DDM_NetSelDataDelete(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int deleted, int redraw);
