// The plane outline offset: a free-standing copy of a plane moved inward or
// outward by half its plane-line width, for everything that lays the plane
// line along the outline.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/qnt_api.h"
#include "core/void/heiro.h"
#include "platform/msgbox.h"

// A heap block laid out like a plane page (MemFree it), the plane's outline
// and islands moved by half the plane-line width (inward when 'inward' is
// set). Null when the width is 0, the outline vanishes or the offset fails.
// Inward, the copy is the plane's drawn outline (PlaneDrawnPieces): a round
// line of the plane line's width laid along it and the hatching inside it
// stay within the stored plane; where the plane falls apart into several
// drawn pieces, the copy is the largest. The stored plane is never written
// and no box is shown.
QNT_API DataPH* OFFSET(DDMContext* ctx, plat::Hwnd owner, DataPH* plane, int inward);

// The pieces of a region the plane line can draw: the region shrunk by
// 'half' (half the plane-line width) so that every point of the result lies
// at least 'half' inside the region, whatever the outline's shape (narrow
// necks, islands grown into the outline). An empty set when the region is
// narrower than the line everywhere; null when memory ran out or the set
// operations gave up. The region stays the caller's.
Nuris* PlaneDrawnPieces(DDMContext* ctx, const Nuri* r, int32_t half);

// Whether the region, written as a plane page of plane line LINENO (level
// and key words as given), is one OFFSET draws inward: the check and the
// outputs draw nothing of a plane whose copy fails, and stop. The region
// stays the caller's.
bool PlaneRegionDrawn(DDMContext* ctx, const Nuri* r, int16_t level, int32_t key3, int32_t lineNo);
// The drawn pieces of the region as OFFSET finds them once it is written as
// a plane page (PlaneDrawnPieces of the page read back; of the region itself
// for a faulty plane, which OFFSET offsets contour by contour), and in
// *drawn whether OFFSET gives that page a copy. The copy of a page so
// written (start value as given) is kept in OFFSET's memo when 'half' is
// half the plane line's width. Null when memory ran out or the set
// operations gave up.
Nuris* PlaneStoredDrawnPieces(DDMContext* ctx, const Nuri* r, int16_t level, int32_t key3, int32_t lineNo,
                              int32_t startValue, int32_t half, bool* drawn);
// The area of the region's outline by its vertices (arcs as chords).
double NuriOutlineArea(const Nuri* r);
