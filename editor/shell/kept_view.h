// The design's drawing kept between the view's paints: a paint of a design
// that has not changed, at the same mapping, copies the kept pixels instead
// of drawing every record again. What the drawing depends on lives in the
// design's store (records, levels and their colours, display modes, the
// grid, the check's marks), so the store's change journal tells when the
// kept pixels may be stale; a new mapping (zoom, pan, size, mirror) or a
// new store draws afresh. Overlays (the running command's work data, the
// work-area border, the cross-hair and rubber band) are never kept: the
// view draws them over what this puts.
#pragma once
#include <QImage>
#include <QRect>
#include <QRegion>

#include <cstdint>

#include "core/display/display_context.h"
#include "core/display/draw_journal.h"

struct DDMContext;

class KeptDrawing {
 public:
  // Puts the design's drawing of 'area' into target as a drawing from
  // scratch into a black image of target's size would leave it there:
  // kept pixels where nothing was written to the store since they were
  // drawn, drawn afresh (and kept) elsewhere. 'mapping' gives the centre,
  // zoom, units and mirror (its device context and display area are not
  // used); target's middle is the mapping's. Under the database lock.
  void Put(DDMContext* ctx, const DisplaySC& mapping, QImage* target, const QRect& area);
  // Drops what is kept: the next Put draws afresh.
  void Forget();
  // Pixels drawn afresh by Put since this was made: what composing the
  // kept drawing does not add to.
  int64_t DrawnPixels() const { return drawn_; }

 private:
  struct Key {
    const void* store = nullptr;
    int w = 0, h = 0;
    int32_t centreX = 0, centreY = 0, unitsX = 0, unitsY = 0;
    double zoom = 0;
    int16_t viewMode = 0;
    int32_t colourFlag = 0, paletteFlag = 0;
    bool operator==(const Key&) const = default;
  };
  void Draw(DDMContext* ctx, const DisplaySC& mapping, const QRect& r);

  QImage kept_;
  Key key_;
  DrawJournal seen_;  // the store as the kept pixels show it
  QRegion stale_;     // kept pixels that must be drawn again before use
  int64_t drawn_ = 0;
};

// Fills area of image black, straight into its rows (a painter's fill
// costs more on a full view); no painter may be active on it.
void KEEP_FillBlack(QImage* image, const QRect& area);
// Sets sc's display area to the pixels of area (of a w x h view) grown by
// one, in design units: what a drawing of that area must visit.
void KEEP_SetDrawArea(DisplaySC* sc, const QRect& area, int w, int h);
