// Display contexts of printed and previewed pages, and the preview itself.
#pragma once
#include <string>

#include "core/display/display_context.h"
#include "core/display/print_setup.h"
#include "core/qnt_api.h"

struct DDMContext;

// A printer context on the settings' device context (not owned): monochrome
// or the design palette's colours, design units per printer pixel from the
// paper and the printable area. Null without a device context or with a
// paper or printable size of 0.
QNT_API DisplaySC* PRN_GetPrinterSC(plat::Hwnd owner, plat::Dc* dc, const PrintSetup& setup);
QNT_API DisplaySC* PRN_SetPrinterSC(DisplaySC* sc, plat::Hwnd owner, plat::Dc* dc, const PrintSetup& setup);
// A preview context on a window's device context of the given client size:
// screen units, one sheet fitted with 12 pixels to spare; writes the
// settings' preview zoom. Null without a device context or a paper size.
QNT_API DisplaySC* PRN_GetPreviewSC(plat::Hwnd window, plat::Dc* dc, PrintSetup& setup, plat::Rect client);
QNT_API DisplaySC* PRN_SetPreviewSC(DisplaySC* sc, plat::Hwnd window, plat::Dc* dc, PrintSetup& setup,
                                    plat::Rect client);
// Frees the context (its device context stays the caller's). 1, 0 for none.
QNT_API int PRN_ReleaseSC(plat::Hwnd owner, DisplaySC* sc);

// The preview of the settings' page: a white sheet with a dark-grey shadow
// and the page's print passes clipped to it. 1 (nothing drawn for a page
// beyond the job, without a table page list, or while the database lock is
// busy); 0 when a drawing table is missing.
QNT_API int DDM_PrintPreview(DDMContext* ctx, plat::Hwnd window, PrintSetup& setup, plat::Dc* dc,
                             plat::Rect client);

// Prints every page of the settings' tiling on its device context (the
// caller has started the document) with its header line, and ends the
// document: 1 printed. 0, the document aborted, whenever it was not
// completed: the abort flag set after a page, no table page list, a drawing
// table missing, no printer context, or the printer refusing a page or the
// end of the document. Each page is drawn under the database lock.
QNT_API int DDM_Print(DDMContext* ctx, plat::Hwnd owner, PrintSetup& setup, const volatile int* abort);

// The header line of a printed page in twips from the device's corner: the
// header text, " <year>年<month>月<day>日" and " <hour>時<minute>分<second>秒"
// by their switches (the settings' fields read within their sizes), in a
// 10-point Gothic font, ending 2 mm inside the right margin, its top
// 1.5625 mm below the top margin. No font and no text when every switch is
// off. The page's mapping is the caller's to set again. 1.
QNT_API int PRN_DrawHeader(DisplaySC* sc, const PrintSetup& setup);
// The header line's text (UTF-8), empty when every switch is off.
QNT_API std::string PRN_HeaderText(const PrintSetup& setup);
