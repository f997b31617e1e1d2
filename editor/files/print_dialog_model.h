// The rules of the print dialog (201) and the preview's page buttons,
// without a window.
#pragma once
#include <cstdint>

#include "editor/files/print_layout.h"

// The scale arrows: up adds 1.0 and stops at 50.0, down takes 1.0 and stops
// at 0.1. A typed scale is kept as typed; only the arrows stop.
double PrintScaleArrow(double scale, bool up);
// The margin arrows: one millimetre, within 0 and 100.
int32_t PrintMarginArrow(int32_t margin, bool up);
// Checks or unchecks one of the two fill styles (1701 PDF-style, 1702
// CAM-image); a checked one clears the other. True when the other is to be
// enabled (the one changed is unchecked).
bool PrintFillCheck(PrintSettings* s, int control, bool on);
// Checks or unchecks the print-grid box: with the design's grid display off
// a check shows "グリッドの表示はオフになっています" and is refused. The
// state the box is to show.
bool PrintGridCheck(PrintSettings* s, bool on, bool gridVisible, plat::Hwnd owner);

// The preview's page buttons: a step back (-1) or on (+1) within 1 and
// total; the new page.
int32_t PreviewStep(int32_t page, int32_t total, int step);
// Whether "<<前ページ" and "次ページ>>" are enabled on the page.
inline bool PreviewPrevEnabled(int32_t page) { return page > 1; }
inline bool PreviewNextEnabled(int32_t page, int32_t total) { return page < total; }
