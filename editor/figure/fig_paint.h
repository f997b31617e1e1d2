// Painting of figure elements under edit, one at a time, straight into the
// drawing view's backing image on the calling thread; the painting and
// erasing of the whole figure placement work list; and the pin-name texts the
// view's work-data repaint shows for pin vias held in the work list.
#pragma once
#include <cstdint>

#include "core/db/figures/fig_element_list.h"
#include "core/display/display_list.h"

struct DDMContext;

// One figure line or arc on the view. With a page its level is the page's key
// 1, else 'level'; without a page nothing is painted while no work list is in
// use. mode 0: an element being selected, deleted or removed; 1 its normal
// look (the display painter gives the mode its meaning).
void PdlPaintLine(const DataPH* page, const QNFigRec* rec, int16_t level, int mode);
// One figure via on the view; PdvPaintViaMore through the painter of vias of
// a group under edit.
void PdvPaintVia(const DataPH* page, const QNFigRec* rec, int mode);
void PdvPaintViaMore(const QNFigRec* rec, int mode);

// Every element of the work list into the context, in link order, each at
// its link's level, while the list is in use and both blocks are given. 1.
int PdlWorkPaintAll(plat::Hwnd view, DDMContext* ctx, DisplaySC* sc, const PdlWorkLink* links,
                    const DataPH* page);
// The view's work-data repaint of the work list: PdlWorkPaintAll of the
// process's list when its lock is free; when it is busy the view is asked to
// repaint again. 1.
int PdlWorkPaintView(DDMContext* ctx, plat::Hwnd view, DisplaySC* sc);
// Erases every element of the work list from the view and ends the list's
// use (active mode -1). 1.
int PdlWorkErase();

// The next pin via of the work list with a pad in the area (restart: from the
// first element), or null at the end of the list.
const QNFigRec* PdlWorkPinSearch(const DspRect& area, int restart);
// The pin-name text of the first pin via of the work list in the area
// (DspDatCreate2) or of the next one (DspDatCreate); null when none is left
// or no work list is in use. The caller frees the codes and the item.
DspDat* DspDatCreate2(DDMContext* ctx, const DspRect& area);
DspDat* DspDatCreate(DDMContext* ctx, const DspRect& area);

// Forgets the pin-name position (a design load starts the walk afresh).
void PdlPaintResetMarks();
