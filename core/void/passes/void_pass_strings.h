// Ids of the void passes' progress texts in the core library's string table.
#pragma once

enum : int {
  kIdsVoidParts = 2750,
  kIdsVoidPartPage = 2751,  // part name, page kind
  kIdsVoidPartPins = 2752,
  kIdsVoidPartLines = 2753,
  kIdsVoidPartFills = 2754,
  kIdsVoidPartPin = 2755,     // part name, pin, pins
  kIdsVoidSignalNet = 2756,   // net name, net, nets
  kIdsVoidFigurePage = 2757,  // level page, level pages, page, pages
  kIdsVoidManualFigVia = 2758,
  kIdsVoidManualFigLine = 2759,
  kIdsVoidManualFill = 2760,
  kIdsVoidManualPin = 2761,
  kIdsVoidManualSigVia = 2762,
  kIdsVoidManualSigLine = 2763,
};
