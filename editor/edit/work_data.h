// Redrawing the editor's work data that is not yet in the design pages
// (figure placement work lists, pin-name texts, the outline of a plane under
// edit, pending texts), so that a repaint of the view does not lose it.
#pragma once

#include "core/display/display_list.h"
#include "platform/msgbox.h"

struct DDMContext;

// Frees a block taken for work-data drawing with the caller's caption. 1.
int WorkMemFree(plat::Hwnd owner, void* block, const char* caption);

// Draws the work data lying in the display area of the context, in the
// order: placement work lists, pin-name texts, the two area lists of the
// plane under edit, pending texts. Everything taken is freed. 1.
int DisplayWorkData(DDMContext* ctx, plat::Hwnd view, DisplaySC* sc);

// Where the work data comes from. Each source hands over heap blocks
// (MemAlloc) that DisplayWorkData frees: a text together with its codes.
// The areas' sources are listed at the top of the editor
// (editor/work_data_sources.cpp, kWorkDataSources); tests put their own in
// and restore these.
struct WorkDataSources {
  // Draws the figure placement work lists of the area.
  void (*figureWorkPaint)(DDMContext* ctx, plat::Hwnd view, DisplaySC* sc, const DspRect& area);
  // Pin-name texts of the area: first (first 1) and next, null when none is left.
  DspDat* (*pinNameText)(DDMContext* ctx, const DspRect& area, int first);
  // The plane under edit's display list number which (0 or 1), null when none.
  DispList* (*planeAreaList)(DDMContext* ctx, const DspRect& area, int which);
  // Pending texts of the area: first (first 1) and next, null when none is left.
  DspDat* (*pendingText)(DDMContext* ctx, const DspRect& area, int first);
};

extern const WorkDataSources kWorkDataSources;
extern WorkDataSources gWorkDataSources;
