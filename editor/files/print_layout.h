// The print command's settings, kept from its first use to the end of the
// run, and the page arithmetic of printing and the preview.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/display/print_setup.h"
#include "platform/printer_choice.h"

// Pages beyond this number are not printed: the layout is refused.
inline constexpr int64_t kPrintMaxPages = 10000;

struct PrintSettings {
  PrintSetup setup{};                    // what the core's printing reads (setup.printerDc = dc)
  std::unique_ptr<plat::PrinterDc> dc;   // null until a printer was found
  plat::PrinterChoice printer;
  std::string orientation;               // UTF-8: "縦方向" or "横方向"
  int32_t range = 0;                     // 0 the view's area, 1 the whole board
  int32_t scaleMode = 0;                 // 0 the view's zoom, 1 fit to the paper, 2 the given scale
  double givenScale = 1.0;
  int32_t viewArea[4] = {};              // left, top, right, bottom
  double screenZoom = 1.0;
  int32_t boardExtent[4] = {};
  int32_t printRange[4] = {};
  int32_t pdfFill = 0;                   // "塗り込みをPDF仕様で出力する"
  int32_t camFill = 0;                   // "塗込をCAMイメージで出力する"
  int32_t printGrid = 0;
};

// The one record of the run.
PrintSettings& PRINT_Settings();
// Drops the record's printer at the end of the run, before the application
// goes: the record itself lives on to the end of the process.
void PRINT_ReleasePrinter();
// Clears the record to its defaults (range 0, scale mode 0, scale 1.0,
// margins 5, monochrome, switches off); the printer is dropped.
void PrintSettingsDefaults(PrintSettings* s);
// Works out the print range, scale and the pages across and down into the
// core's setup. A scale, range width or height or printable width or height
// of 0 or less gives no pages. The pages in all.
int64_t PrintPageLayout(PrintSettings* s);
// The column and row (from 0) of page p (from 1): pages run down a column,
// then down the next.
void PrintPageCell(const PrintSetup& s, int32_t page, int32_t* column, int32_t* row);
