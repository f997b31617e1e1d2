// The net-name picker: the logical nets of the design in a list (dialog 105);
// the chosen net is highlighted, named in the net display panel and put on
// the clipboard.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

struct DDMContext;

// How the picker highlights a net (on 1) or clears every net's highlight
// (on 0), giving back the box drawn: the logical net display's selection
// unless a test puts its own (null puts that back).
using NetHighlightFn = void (*)(DDMContext* ctx, int32_t netNo, int on, LtrbRect* box);
void NETSEL_SetHighlight(NetHighlightFn fn);

// Runs the picker (through the UI thread when called elsewhere): the chosen
// net's number (-1 when its name names no net), or 0 when cancelled. With
// noHighlight 0 the old highlight is cleared and the chosen net highlighted,
// zoomed onto with autoZoom; in every case its name goes to the panel and to
// the clipboard.
int NetNameSelectDlg(int autoZoom, int noHighlight);
