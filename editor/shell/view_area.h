// The drawing view's visible area, zoom and area history.
//
// The area is kept in the view's state record; the zoom and the display
// centre are the open design's environment fields (kept here while no design
// is open). Every change that shows another area invalidates the whole view.
#pragma once
#include <cstdint>

#include "core/base/view/view_state.h"
#include "core/display/display_context.h"
#include "core/db/figures/work_area.h"  // kWorkAreaLimit
inline constexpr double kZoomMin = 0.02;

// The zoom maximum ("%ZoomMAX:" at start-up): 200 to 3200, otherwise 3200.
void VIEW_SetZoomMax(double zoom_max);
double VIEW_GetZoomMax();

// The state of the one view (null before it exists) and setting it.
ViewWndState* VIEW_GetState();
void VIEW_SetState(ViewWndState* st);

// The environment's zoom and display centre (kept here without a design).
double VIEW_EnvZoom();
void VIEW_EnvSetZoom(double zoom);  // also shown in the button bar
void VIEW_EnvCenter(int32_t* x, int32_t* y);
void VIEW_EnvSetCenter(int32_t x, int32_t y);

// Sizes and area from the client size, the environment's centre and zoom;
// the area becomes history slot 0 and the rest of the history is cleared.
void VIEW_InitState(ViewWndState* st, int32_t units_per_pixel, int client_w, int client_h, int16_t view_mode);
// Design units per pixel from the screen's width in millimetres and pixels
// (a 270 mm, 1024-pixel screen when the main window has not measured it).
int32_t VIEW_ScreenUnitsPerPixel();
// The view's state set up again for a new design: units per pixel from the
// screen, the environment's view mode, the current client size; the button
// bar shows the environment's zoom.
void VIEW_InitStateFromScreen();
// A resize to a non-zero size: sizes and area again, the area pushed.
void VIEW_Resize(ViewWndState* st, int client_w, int client_h);

void VIEW_SetArea(ViewWndState* st, int32_t cx, int32_t cy, int32_t w, int32_t h);
void VIEW_PushArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void VIEW_GetHistoryArea(ViewArea* out, int n);
// Shows the rectangle (design units), pushing the current area first when
// push is 1.
void VIEW_ZoomArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int push);
// The scale of an area w x h (design units) about (cx, cy): the smaller of
// the visible size over the area's, within the zoom limits, becomes the zoom,
// the centre is set and the area follows. Nothing is pushed or invalidated.
void VIEW_ShowScaled(int32_t cx, int32_t cy, double w, double h);
// Shows area a at the scale that fits it (the previous-area and history
// steps): the zoom is limited, the centre set.
void VIEW_ShowArea(const ViewArea& a);
// A box centred on p as wide and high as the spread of the four corners.
void VIEW_CenteredBounds(const int32_t p[2], const int32_t corners[8], int32_t out_min[2], int32_t out_max[2]);

// The view commands' steps on the area, each invalidating as it says.
void VIEW_ZoomStep(bool up, int rate);  // zoom down (false) or up (true) by rate per cent
// A view pixel whose design point a zoom step keeps in place (the mouse
// wheel's pointer).
struct ViewZoomAnchor {
  int x, y;
};
// The same step about the anchor's design point, or about the centre when
// there is no anchor.
void VIEW_ZoomStepAt(bool up, int rate, const ViewZoomAnchor* at);
void VIEW_PreviousArea();
// Show all: the extent with a margin of 5 per cent, centred, at the scale of
// an area; the area shown before is pushed and the whole view invalidated.
void VIEW_FitExtent(int32_t minx, int32_t miny, int32_t maxx, int32_t maxy);
void VIEW_HistoryBack();
void VIEW_HistoryForward();
// The scroll answer: axes in the low 16 bits, directions in the high 16 bits.
void VIEW_ScrollBy(int answer_value, int rate);

// Invalidates the view (null rect: all, in design units otherwise); with now
// set the view is repainted at once.
void VIEW_Invalidate(const int32_t* rect, int erase, int now);

// The view's mapping as a display context without a device: its area,
// units per pixel and mirror mode with the environment's centre and zoom.
// False without a state or with units or a zoom that are not positive.
bool VIEW_Transform(const ViewWndState* st, DisplaySC* out);
// Client pixels to design units and back through that mapping (the middle
// of the client area is the centre, y grows upwards).
void VIEW_PixelToDesign(const ViewWndState* st, int px, int py, int32_t* x, int32_t* y);
void VIEW_DesignToPixel(const ViewWndState* st, int32_t x, int32_t y, int* px, int* py);
