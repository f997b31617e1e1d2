// The picture of a part shape in a dialog's own device context: the whole
// shape (fills, pads, lines and arcs, texts) fitted into a square of about
// 150 device units about the preview centre, in the design's display
// colours, and the element painters the other part previews call one by one.
#pragma once
#include <functional>
#include <string>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "platform/dc.h"
#include "platform/msgbox.h"

// What to draw: the parts folder and the shape (symbol) name, stored form.
struct PreviewRequest {
  char folder[260];
  char symbol[260];
};

// The painters' state, owned by the caller.
struct PreviewState {
  int fillMode = 2;         // 1 outline only, 2 filled, 3 thin strokes and fill edges
  int skipOddPads = 0;      // 1: pad shape codes 4 to 7 are not drawn
  int32_t strokeWidth = 0;  // design units, of text strokes and fill edges
  int squareEnd = 0;        // end shape of those strokes
  int noFill = 0;           // fills draw only their edges
  plat::GdiObject brush = 0;  // the brush of the current fill
  // Bookkeeping the pad painter keeps.
  int slot = -1;
  int32_t aperture = 0;
  int shape = -1;
  plat::ColorRef colour = 0;
  int changed = 0;
};

// Every fill of the shape on a shown level that starts with its head
// record: fn(page, records, record count, the fill's colour number in the
// plane-line table).
void PreviewEachShownFill(DDMContext* ctx, int32_t shapeNo,
                          const std::function<void(DataPH*, const PzbRec*, int32_t, int32_t)>& fn);
// The brush of a fill drawn filled: hatched across for angle 0, down for 900,
// else solid.
plat::GdiObject PreviewFillBrush(int32_t hatchAngle, plat::ColorRef colour);

// The preview square of the part-table dialogs: (600, 10) to (770, 170) in
// their client pixels, about this centre.
inline constexpr int32_t kPreviewCentreX = 685, kPreviewCentreY = 90;
// The name a shape not in the design is loaded under for the picture.
inline constexpr char kPreviewShapeName[] = "********";
// kPreviewShapeName, or while a design shape has that name the first of
// "*******1", "******12", ... that none has: a user's shape of that name is
// never drawn in place of the file's part, nor deleted after the picture.
std::string PreviewFreeShapeName();

// Draws the request's shape; 1, or 0 when it is neither in the design nor
// loadable (the picture then says so). A shape loaded for the picture is
// deleted again.
int SymPreviewDraw(DDMContext* ctx, plat::Hwnd window, plat::Dc* dc, const PreviewRequest* req);
// The shape page of loadName, loaded from folder + symbol (up to its first
// blank) + ".chi" when the design has none; null after the picture's
// "not found" text when the file is missing, or after the loader's message.
DataPH* PreviewLoadShape(plat::Dc* dc, DDMContext* ctx, const PreviewRequest* req, const char* loadName);
// What the extent of the shape grows by: the largest outer pad size on via
// layer 1, or half the widest line when that is more.
int32_t PreviewShapeMargin(DDMContext* ctx, int32_t shapeNo);
// The drawing data of a line or arc record (arcs counter-clockwise); 0 for a
// deleted record or one in use.
int PreviewGetLineData(DDMContext* ctx, const QNFigRec* rec, FmtXY* start, FmtXY* end, FmtXY* centre,
                       int32_t* radius, int32_t* width);
// A line (1297) or arc (1313, 1314) at its width: display mode 3 arcs as a
// single arc, square ends a filled hull, round ends an outline. 1.
int PreviewDrawLine(DDMContext* ctx, plat::Dc* dc, int kind, int mode, int squareEnd, int32_t width, FmtXY start,
                    FmtXY end, FmtXY centre, int32_t radius, int32_t ox, int32_t oy, double s);
// A pad on every via display slot with a level; the print form draws with a
// pen of width 2, black unless colour is set, never filled. 1.
int PreviewDrawVia(DDMContext* ctx, plat::Dc* dc, plat::Hwnd window, PreviewState* st, const QNFigRec* pad,
                   int32_t ox, int32_t oy, double s);
int PreviewDrawViaPrint(DDMContext* ctx, plat::Dc* dc, plat::Hwnd window, PreviewState* st, const QNFigRec* pad,
                        int32_t ox, int32_t oy, double s, int colour);
// A fill of n records from its first contour head, placed by the word about
// the origin: contours combined by exclusive or (holes stay empty), filled
// with the state's brush (grey with the flag), edges drawn again. 1.
int PreviewDrawPlane(DDMContext* ctx, plat::Hwnd window, plat::Dc* dc, PreviewState* st, const PzbRec* first,
                     int32_t n, PlaceFlags placement, int32_t originX, int32_t originY, int32_t ox, int32_t oy,
                     double s, int grey);
// A text: stroke-font strokes when its height maps to 5 device units or
// more, else its four-sided outline. 1.
int PreviewDrawText(plat::Dc* dc, const uint16_t* codes, int32_t size1, int32_t size2, double widthScale,
                    int32_t count, int32_t x, int32_t y, PlaceFlags placement, int fontGap, PlaceFlags outer,
                    int32_t outerX, int32_t outerY, PreviewState* st, DDMContext* ctx, int32_t ox, int32_t oy,
                    double s);
// The scale that fits a shape of the size (extent plus margin) into the
// square: sizes below 10,000 units are taken as 10,000.
double PreviewScale(int32_t size);
