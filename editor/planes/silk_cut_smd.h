// The SMD silk cut: silk lines and arcs cut back from the pads of placed
// parts on a level, the pads being the part shapes' pad lines (shape lines
// with the pin-pad bit) and pad planes (shape planes that are a circle or a
// rectangle), seen through each part's placement. A part on the back side
// shows its shape's levels swapped. Silk on the pad level itself is never
// cut.
//
// Marks live on the shape records, which every part of the shape shares;
// the marking calls therefore also keep, in marking order, the placed
// segment of every marked pad line and the placed corners of every marked
// pad plane, so that the display step and the marked pass can tell which
// part's pad was meant.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"

struct DDMContext;

// The passes: the number of silk records cut. Mode 0 takes every silk record
// and pad, mode 1 only the marked ones (mark 2).
int32_t SilkCut_SMDLINLine(DDMContext* ctx, int mode, int16_t level, int32_t clearance);
int32_t SilkCut_SMDPLNLine(DDMContext* ctx, int mode, int16_t level, int32_t clearance);

// Marking in a box: a pad line when a corner of the rectangle of its placed
// ends lies in the box, a round pad when its square meets the box, a
// rectangular pad when a corner lies in the box. The number marked.
int32_t SilkCut_SMDLinMarkBox(DDMContext* ctx, bool clearFirst, int16_t level, const MinMaxRect& box, uint32_t mark);
int32_t SilkCut_SMDPlnMarkBox(DDMContext* ctx, bool clearFirst, int16_t level, const MinMaxRect& box, uint32_t mark);
// Marking near a picked line: a pad line when its ends' rectangle grown by
// its line width meets the search box, a round pad when its square does, a
// rectangular pad when the box of its first three corners does.
int32_t SilkCut_SMDLinMarkNear(DDMContext* ctx, bool clearFirst, int16_t level, const MinMaxRect& box, uint32_t mark);
int32_t SilkCut_SMDPlnMarkNear(DDMContext* ctx, bool clearFirst, int16_t level, const MinMaxRect& box, uint32_t mark);

// Sets (1) or clears (0) the in-use and highlight bits of the marked live
// pads of parts on the level; the number of pads so treated.
int32_t SilkCut_SMDLinFlags(DDMContext* ctx, uint32_t mark, int inUse, int highlight, int16_t level);
int32_t SilkCut_SMDPlnFlags(DDMContext* ctx, uint32_t mark, int inUse, int highlight, int16_t level);
// Repaints the marked pad lines whose placed segment is the next one marked.
void SilkCut_SMDLinPaint(DDMContext* ctx, uint32_t mark);
// Takes the mark from every pad line, or every pad plane, of every live part.
void SilkCut_SMDLinClear(uint32_t mark);
void SilkCut_SMDPlnClear(uint32_t mark);

// Paints one placed part line or arc (its points in design coordinates) on
// the view: draw 1, erase 0. The level is the page's, or the one shown in
// place of it for a part on the back side; nothing on a hidden level.
void SilkCut_SMDPaintLine(DDMContext* ctx, const DataPH* page, const QNFigRec* rec, int16_t level, int draw, bool backSide);

// Sorts the four points by x, then y.
void SilkCut_SMDSortCorners(FmtXY corners[4]);
