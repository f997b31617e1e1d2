// The print command's settings as printing and the preview read them, in
// the order the command keeps them.
#pragma once
#include <cstdint>

#include "platform/dc.h"

struct PrintSetup {
  plat::Dc* printerDc;
  int32_t marginLeft, marginRight, marginTop, marginBottom;  // millimetres
  int32_t headerOn;
  char headerText[32];
  int32_t dateOn;
  char year[8], month[8], day[8];
  int32_t timeOn;
  char hour[8], minute[8], second[8];
  int32_t monochrome;  // 1 monochrome, 0 colour
  int32_t paperWidth, paperHeight;          // millimetres
  int32_t printableWidth, printableHeight;  // device pixels
  double zoom;                              // 1 full scale
  int32_t areaLeft, areaTop, areaRight, areaBottom;  // design units
  int32_t pageWidth, pageHeight;  // design units at zoom 1
  int32_t columns, rows;
  int32_t previewPage;  // from 1
  double previewZoom;
  int16_t viewMode;  // 0 normal, 1 and 2 mirrored
  int32_t paintOn;    // planes painted as regions
  int32_t outlineOn;  // planes as outline and hatch lines
  int32_t gridOn;
};
