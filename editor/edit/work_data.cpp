/*
 * Draws the work items that a table of sources supplies for the display area and frees each block
 * once it is drawn. DisplayWorkData goes through the sources in a fixed order and skips null
 * entries; the two text sources share one loop.
 */
#include "editor/edit/work_data.h"

#include <cstdint>

#include "core/base/heap/heap.h"

namespace {

constexpr const char* kCaption = "Dispaly Work Data";

// With the palette flag set, number 5 becomes 0x1000005; without it the colour is 0 whatever the
// number.
uint32_t ColourFor(const DisplaySC* sc, uint32_t number) { return sc->paletteFlag ? 0x1000000u + number : 0; }

void DrawText(DDMContext* ctx, plat::Hwnd view, DisplaySC* sc, DspDat* text) {
  text->colour = ColourFor(sc, text->colour);
  DSP_TextData(ctx, view, sc, text);
  // The codes go first, since their pointer is read from the text block.
  WorkMemFree(view, const_cast<uint16_t*>(text->codes), kCaption);
  WorkMemFree(view, text, kCaption);
}

// Draws and frees every text a source gives, first to last.
void DrawTexts(DDMContext* ctx, plat::Hwnd view, DisplaySC* sc, const DspRect& area,
               DspDat* (*source)(DDMContext*, const DspRect&, int)) {
  if (!source) return;
  // Each text is freed before the next is asked for, so a source must not go back to the one it
  // handed over.
  for (DspDat* t = source(ctx, area, 1); t; t = source(ctx, area, 0)) DrawText(ctx, view, sc, t);
}

}  // namespace

// The areas' sources are constant-initialised, so this copy is safe at start-up.
WorkDataSources gWorkDataSources = kWorkDataSources;

int WorkMemFree(plat::Hwnd owner, void* block, const char* caption) {
  MemFree(owner, block, caption);
  return 1;
}

int DisplayWorkData(DDMContext* ctx, plat::Hwnd view, DisplaySC* sc) {
  if (!sc) return 1;
  const DspRect area{sc->x1, sc->y1, sc->x2, sc->y2};
  const WorkDataSources& src = gWorkDataSources;
  if (src.figureWorkPaint) src.figureWorkPaint(ctx, view, sc, area);
  DrawTexts(ctx, view, sc, area, src.pinNameText);
  // A null list for 0 does not end the loop: list 1 is still asked for.
  for (int which = 0; which < 2 && src.planeAreaList; ++which)
    if (DispList* list = src.planeAreaList(ctx, area, which)) {
      list->colour = ColourFor(sc, list->colour);
      DSP_FigureData(view, sc, list);
      WorkMemFree(view, list, kCaption);
    }
  DrawTexts(ctx, view, sc, area, src.pendingText);
  return 1;
}
