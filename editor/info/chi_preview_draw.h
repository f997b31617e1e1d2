// The part of a part-library file drawn into a device context: into the
// black square of the part-file choosers and onto a printed page. The file is
// loaded into the design under a shape name no shape of the design has,
// walked (fills, pads with their pin names, lines, texts) and removed again.
#pragma once
#include <cstdint>
#include <string>

#include "platform/dc.h"
#include "platform/msgbox.h"

struct DDMContext;

// The square's scale: 270 device units for the extent (the larger body side)
// plus the margin (the larger of the file's widest pad and widest line),
// counted in whole 0.1 mm; a sum under 0.1 mm counts as 0.1 mm.
double ChiPreview_Scale(int32_t extent, int32_t margin);
// The page's scale: the shorter page side for 1.25 times the extent (whole
// 0.08 mm, at least one).
double ChiPrint_Scale(int32_t extent, int pageWidth, int pageHeight);

// Whether the squares draw pin names; kept for the run.
bool ChiPreview_PinNames();
void ChiPreview_SetPinNames(bool on);

// Draws folder + name + ".chi" about the preview centre in the design's
// display colours, with pin names when the switch is on. 1 drawn; 0 when the
// file cannot be loaded. *message gets the square's warning when a pad's
// defined via could not be converted (and is left alone otherwise).
int ChiPreview_Draw(DDMContext* ctx, plat::Hwnd window, plat::Dc* dc, const std::string& folder,
                    const std::string& name, std::string* message = nullptr);

// How a page is printed: in the design's colours (else black), fills solid
// for PDF (grey without colour).
struct ChiPrintLook {
  bool colour = false;
  bool pdfFill = false;
};
// Draws the part centred on a page of pageWidth x pageHeight device pixels.
// 1 drawn, 0 when the file cannot be loaded; *defViaFailed tells whether a
// pad's defined via could not be converted.
int ChiPrint_DrawPart(DDMContext* ctx, plat::Hwnd window, plat::Dc* dc, const std::string& folder,
                      const std::string& name, int pageWidth, int pageHeight, const ChiPrintLook& look,
                      bool* defViaFailed);
