// Gerber code templates, coordinates and records: the parse of the user's
// code templates, the transform of a design point into the X and Y texts of
// a command (step-and-repeat panel, mirror, rotation, offset, scale, inch,
// digits, incremental mode, zero suppression, XY omission), and the way every
// command text reaches the file (EBCDIC or ASCII with parity, fixed-length
// records). The coordinate state lives in the run's state (out_run_state.h),
// which the run hands to every step.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/options/gb_out_param.h"
#include "editor/plot/out_files.h"
#include "editor/plot/out_run_state.h"

// Template items.
enum : int16_t { kGbItemEnd = 0, kGbItemX = 10, kGbItemY = 11, kGbItemD = 10 };

struct GbCodeTemplate {
  int16_t items[6];     // 0 end, 1-3 text part, 10 X, 11 Y
  char parts[3][255];
  int16_t eobBeforeD;
  uint8_t partLen[3];   // the parts' lengths, set by the parse
};

struct GbApertureTemplate {
  int16_t items[3];  // 0 end, 1-2 text part, 10 the D-code
  int16_t digits;    // -1, or the digit that followed "D"
  char parts[2][255];
};

struct GbCodeTbl {
  GbCodeTemplate flash, draw, move;
  GbApertureTemplate aperture;
  char eob[8];
};

// The EOB text of the set: "*", "$", the other text, CR, LF as chosen.
void GbBuildEob(const GbOutSet* set, char* eob);
// Parses the four templates (the eob must be built).
void GbTemplatesParse(const GbOutSet* set, GbCodeTbl* codes);
void GbTemplateParse(const char* text, const char* eob, GbCodeTemplate* out);
void GbApertureTemplateParse(const char* text, GbApertureTemplate* out);
std::string GbBuildCodeText(const GbCodeTemplate& tmpl, const char* eob, const std::string& xText,
                            const std::string& yText);

// The panel walk of the step-and-repeat setting, from the first panel.
void GbRepeat_Init(OutRunState& run, const GbOutSet* set);
// 1 when every panel has been done.
int GbRepeat_Next(OutRunState& run, const GbOutSet* set);

int GbSelectDcode(OutRunState& run, OutHandle handle, plat::Hwnd owner, const GbOutSet* set,
                  const GbApertureTemplate& aperture, const char* eob);
int GbOutCoord(OutRunState& run, OutHandle handle, plat::Hwnd owner, const GbOutSet* set, const GbCodeTemplate& tmpl,
               const char* eob, int32_t x, int32_t y);

void GbMirror(int16_t mirror, int32_t* x, int32_t* y);
void GbRotate(int32_t rotation, int32_t* x, int32_t* y);
void GbOffset(const OutRunState& run, int32_t* x, int32_t* y);
void GbScale(int32_t scale, int16_t fileFormat, int32_t* x, int32_t* y);
int32_t GbToInch(int16_t unit, int32_t v);
int32_t GbRoundDigits(int16_t decDigits, int32_t v);
void GbToIncremental(const OutRunState& run, int16_t coordMode, int32_t* x, int32_t* y);
// The text of one coordinate; 0 (after the digits error) when it does not fit.
int GbFormatNumber(OutRunState& run, const GbOutSet* set, int32_t v, std::string* out);
void GbOmitXY(const OutRunState& run, const GbOutSet* set, int32_t x, int32_t y, std::string* xText,
              std::string* yText);

// The text as written: EBCDIC, or ASCII with the set's parity.
std::string GbConvertCode(const GbOutSet* set, const std::string& text);
int GbWriteText(OutRunState& run, OutHandle handle, plat::Hwnd owner, const GbOutSet* set, const std::string& text);
int GbWriteBytes(OutRunState& run, OutHandle handle, plat::Hwnd owner, const GbOutSet* set, const char* text, size_t n);
int GbEndRecord(OutRunState& run, OutHandle handle, plat::Hwnd owner, const GbOutSet* set);
