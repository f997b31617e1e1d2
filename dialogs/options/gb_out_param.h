// The Gerber output's parameter record: filled by the editor's Gerber output
// command, edited in place by the Gerber output dialog, which starts the
// writer through the record's first field. The settings and file entries
// keep their packed sizes: the dialog's parameter and level files hold them.
// The work tables are the run's copies of the design's level, via and base-
// size tables, taken when the command starts.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/msgbox.h"

constexpr int kGbMaxFiles = 99;
constexpr int kGbSetSlots = 100;
constexpr int kGbFileLevels = 128;

#pragma pack(push, 1)
// The settings of one output file (lengths in 1/100000 mm).
struct GbOutSet {
  int16_t charCode;      // 0 EBCDIC, 1 ASCII
  int16_t coordMode;     // 0 absolute, 1 incremental
  int16_t recordLen;     // 0 variable length
  int16_t xyOmit;
  int16_t unit;          // 0 mm, 1 inch
  int16_t intDigits;
  int16_t decDigits;
  int16_t zeroSuppress;  // 0 OFF, 1 LEADING, 2 TRAILING, 3 BOTH
  int16_t mirror;        // 1 about X (y negated), 2 about Y, 3 both
  int32_t rotation;      // quarter turns
  int32_t scale;         // times 100000
  int16_t parity;        // 0 none, 1 even, 2 odd
  int16_t sortAxis;
  int32_t sortWidth;
  int16_t viaOverlapCheck;
  int32_t offsetX, offsetY;
  int16_t planeOutlineDcode;  // 0 OFF, -1 each plane's own
  int16_t autoDcode;          // 0 OFF, 1 free numbers, n from n upward
  int32_t repeatPitchX, repeatPitchY;
  int16_t repeatCountX, repeatCountY;
  int16_t eobStar, eobDollar, eobCR, eobLF, eobOther;
  char eobOtherText[8];
  int16_t arcMode;
  char controlCode[64];
  char apertureCode[64];
  char stopCode[64];
  char flashCode[64];
  char lineOpenCode[64];
  char lineCloseCode[64];
  int16_t fileFormat;  // 0 RS-274D, 1 RS-274X
  int16_t englishSummary;
  int16_t reserved[2];
};

// One output file.
struct GbOutFile {
  char path[260];
  char gbName[64];
  int16_t viaLevel;               // 0 no via output
  int16_t levels[kGbFileLevels];  // ended by the first 0
};

// The heap block of settings: the count of output files, then the sets.
struct GbOutSetBlock {
  int16_t count;
  GbOutSet sets[kGbSetSlots];
};
#pragma pack(pop)

static_assert(sizeof(GbOutSet) == 472);
static_assert(offsetof(GbOutSet, rotation) == 18);
static_assert(offsetof(GbOutSet, offsetX) == 36);
static_assert(offsetof(GbOutSet, planeOutlineDcode) == 44);
static_assert(offsetof(GbOutSet, repeatCountX) == 56);
static_assert(offsetof(GbOutSet, eobOtherText) == 70);
static_assert(offsetof(GbOutSet, controlCode) == 80);
static_assert(offsetof(GbOutSet, lineCloseCode) == 400);
static_assert(offsetof(GbOutSet, fileFormat) == 464);
static_assert(sizeof(GbOutFile) == 582);
static_assert(offsetof(GbOutFile, viaLevel) == 324);
static_assert(sizeof(GbOutSetBlock) == 47202);

// A row of the level work table (rows addressed by level number).
struct GbLevelRow {
  int16_t number;
  int32_t dbConvNo;
  int16_t layer;
  int32_t viaLayerIdx;
  uint16_t dispSts;
  int32_t dispColor;
  uint32_t levelCode;
  uint32_t modeWord;
  int32_t drcRule;
  int16_t swapLevel;
  char name[32];
};
struct GbLevelTbl {
  int32_t count;  // rows 0..count
  GbLevelRow rows[1];
};

// A row of the via work table.
struct GbViaRow {
  int32_t viaNo;
  int32_t dbConvNo;
  int32_t defViaNo;
  uint16_t setMode;
  int32_t drlNo;
  int32_t holeSize;
  uint16_t shortValue;
  int32_t aptNo[129];
  int32_t tailValue1, tailValue2;
};
struct GbViaTbl {
  int32_t count;  // rows 0..count
  GbViaRow rows[1];
};

// A row of the base-size work table.
struct GbApertureRow {
  int32_t number;
  int32_t secondValue;
  uint32_t flags;  // bits 0-1 use, bits 2-4 class
  int16_t dcode;   // > 0 user, < 0 automatic, 0 none
  int16_t shape;
  int32_t outX, outY;
  int32_t inX, inY;
  int32_t sizeX3, sizeY3;
  int32_t extraValue1;
  char name[18];
  int32_t extraValue2;
  int32_t slit;
};
struct GbApertureTbl {
  int32_t count;  // rows 0..count
  GbApertureRow rows[1];
};

struct GbOutParam;
using GbRunProc = int (*)(plat::Hwnd owner, GbOutParam* param);

struct GbOutParam {
  GbRunProc runProc;
  char boardName[260];
  char summaryPath[260];
  char paramFilePath[260];
  char levelFilePath[260];
  int16_t setCapacity;
  GbOutSet cur;
  GbOutSetBlock* sets;
  GbOutFile files[kGbMaxFiles];
  GbLevelTbl* levelTbl;
  GbApertureTbl* apertureTbl;
  GbViaTbl* viaTbl;
  int32_t paraDisp;
};
