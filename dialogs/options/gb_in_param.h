// The Gerber input's parameter record: filled by the editor's Gerber input
// command, edited in place by the Gerber input dialog, which starts the
// reader through the record's first field. A file's settings keep their
// packed layout: the dialog's parameter file holds them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dialogs/options/gb_out_param.h"
#include "platform/msgbox.h"

constexpr int kGbInMaxFiles = 99;
constexpr int kGbInSetSlots = 100;
// Digits the dialog offers for each part of a coordinate (4.6 data is common).
constexpr int kGbInDigitsMax = 6;

#pragma pack(push, 1)
// The settings of one input file (lengths in 1/100000 mm).
struct GbInSet {
  char fileName[260];    // relative to the board folder
  int16_t level;         // level receiving the file's elements
  int16_t charCode;      // 0 EBCDIC, 1 ASCII
  int16_t coordMode;     // 0 absolute, 1 incremental
  int16_t unit;          // 0 mm, 1 inch
  int16_t intDigits;     // 1..kGbInDigitsMax
  int16_t decDigits;     // 1..kGbInDigitsMax
  int16_t zeroSuppress;  // 0 OFF, 1 LEADING, 2 TRAILING
  int16_t mirror;        // 1 y negated, 2 x negated, 3 both
  int32_t rotation;      // quarter turns counter-clockwise
  int32_t scale;         // times 100000
  int32_t offsetX, offsetY;
  int16_t viaOmit;  // 1: flashes are not read
  int16_t eobStar, eobDollar, eobCR, eobLF, eobOther;
  char eobOtherText[8];
  int16_t lineCodeSel;  // kept for the dialog, not read
  char lineCodeText[8];
  char apertureCode[64];
  char flashCode[64];
  char lineOpenCode[64];
  char lineCloseCode[64];
  char reserved[8];
};

// The registered files in reading order: the count, then the slots.
struct GbInSetTbl {
  int16_t count;
  GbInSet sets[kGbInSetSlots];
};
#pragma pack(pop)

static_assert(sizeof(GbInSet) == 586);
static_assert(offsetof(GbInSet, level) == 260);
static_assert(offsetof(GbInSet, rotation) == 276);
static_assert(offsetof(GbInSet, viaOmit) == 292);
static_assert(offsetof(GbInSet, eobOtherText) == 304);
static_assert(offsetof(GbInSet, apertureCode) == 322);
static_assert(offsetof(GbInSet, reserved) == 578);
static_assert(sizeof(GbInSetTbl) == 2 + 586 * 100);

struct GbInParam;
using GbInRunProc = int (*)(plat::Hwnd owner, GbInParam* param);

struct GbInParam {
  GbInRunProc runProc;
  char boardName[260];
  char boardFolder[260];
  char fileFilter[260];
  char summaryPath[260];
  char paramFilePath[260];
  int16_t fileCount;
  GbInSet cur;  // the file being read; G70/G71/G90/G91 change it
  GbInSetTbl* sets;
  GbLevelTbl* levelTbl;
  GbApertureTbl* apertureTbl;
  GbViaTbl* viaTbl;
};
