// Box searches over the signal data: marks set in the records themselves by
// a box, the bits set or cleared design-wide, the repaint of marked data and
// the box it covers. The marks are display bits only: nothing is reported to
// the member client.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// The search mark with its shown bit: rats, vias, tapers and string points.
inline constexpr uint32_t kBoxSearchMark = 0x8004;
// The same on pin figure records.
inline constexpr uint32_t kBoxSearchPinMark = 0x20000002;

// Marks what lies in the box (corners in any order, edges included) with
// the search marks and unmarks the rest of the same kinds: pins and vias by
// their centre, straight string segments and (with ratsFlag) rats by
// DDM_BoxCatch_SegmentCheck with the margins grown by the line's width; with
// taperFlag the tapers at both ends of a marked segment follow it. Each net
// group's bit 15 tells whether it holds marked data. The number marked.
QNT_API int32_t DDM_SearchSigData_Box(DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t marginX,
                                      int32_t marginY, int taperFlag, int ratsFlag);
// The same, locked nets left as they are.
QNT_API int32_t DDM_SearchSigData_Box_NotLock(DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                              int32_t marginX, int32_t marginY, int taperFlag, int ratsFlag);
// DDM_SigData_BitSet(ctx, 0, 0, 1, kBoxSearchMark, kBoxSearchPinMark)
// followed by DDM_SearchSigData_Box_NotLock with the same arguments, in one
// walk of the design: the same marks, edit marks and number marked.
QNT_API int32_t SigDataBoxSearchAfresh(DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                       int32_t marginX, int32_t marginY, int taperFlag, int ratsFlag);
// Sets (clear 0) or clears bits on the records of one page code (0: pin
// references, rats, strings and vias): pinBits on pin figures, dataBits on
// the rest (a string's points with their tapers). markedOnly limits it to
// records carrying the search mark. The number of entries of the net list.
QNT_API int32_t DDM_SigData_BitSet(DDMContext* ctx, uint32_t pageCode, int markedOnly, int clear, uint32_t dataBits,
                                   uint32_t pinBits);
// Repaints every live record carrying any of the bits. The number of
// entries of the net list.
QNT_API int32_t DDM_NetData_Dsp(DDMContext* ctx, plat::Hwnd view, uint32_t dataBits, uint32_t pinBits);
// The box of the live records carrying any of the bits (tapers not
// counted); inverted (minimum 0x7FFFFFFF, maximum 0x80000000) when none.
QNT_API void DDM_GetMinMax_SearchSigData(DDMContext* ctx, uint32_t dataBits, uint32_t pinBits, FmtXY* min, FmtXY* max);

// Marked passes for commands that clear the marks, search a box and then run
// several marked passes over what it caught. SigDataBitSetMarked is
// DDM_SigData_BitSet(ctx, pageCode, 1, clear, dataBits, pinBits) which also
// appends to *found the positions in the root's net list (ascending) of the
// groups where it reached a marked record. SigDataBitSetMarkedAt is the same
// pass reading the records of the groups at the positions only: the whole
// pass's result while no other group holds a marked record (the positions a
// SigDataBitSetMarked found, no mark set since). Both give the number of
// entries of the net list.
QNT_API int32_t SigDataBitSetMarked(DDMContext* ctx, uint32_t pageCode, int clear, uint32_t dataBits,
                                    uint32_t pinBits, std::vector<int32_t>* found);
// SigDataBitSetMarked(ctx, 0, clear, dataBits, pinBits, found) followed
// by DDM_SigData_BitSet(ctx, kPageCodeRats, 0, 1, ratsBits, 0), in one walk
// of the design: what the two passes give, also with passes run between
// them that neither read nor change ratsBits on rats.
QNT_API int32_t SigDataBitSetMarkedClearingRats(DDMContext* ctx, int clear, uint32_t dataBits, uint32_t pinBits,
                                                uint32_t ratsBits, std::vector<int32_t>* found);
QNT_API int32_t SigDataBitSetMarkedAt(DDMContext* ctx, const std::vector<int32_t>& at, uint32_t pageCode, int clear,
                                      uint32_t dataBits, uint32_t pinBits);
