// The plot output's parameter record: filled by the editor's plot command,
// edited in place by the plot dialog, which starts the writer through the
// record's first field. The settings and file entries keep their packed
// sizes: the dialog's parameter and level files hold them. The level and
// VIA work tables are the Gerber output's; the base-size work table carries
// the pens of the file being written.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dialogs/options/gb_out_param.h"
#include "platform/msgbox.h"

constexpr int kPlotMaxFiles = 99;
constexpr int kPlotSetSlots = 100;
constexpr int kPlotFileLevels = 128;

#pragma pack(push, 1)
// The settings of one plot file (lengths in 1/100000 mm).
struct PlotSet {
  int16_t format;          // 0 HPGL, 1 HPGL/2
  int16_t mirror;          // 1 about the X axis (y negated), 2 about the Y axis
  int32_t rotation;        // quarter turns counter-clockwise
  int32_t scale;           // times 100000
  int16_t recordMode;      // 0 fixed 128-character records, 1 variable
  int16_t singleLine;      // 1 widths ignored
  int16_t viaOverlapCheck;
  int16_t fillOutline;
  int32_t offsetX, offsetY;
  int16_t sortAxis;
  int32_t sortWidth;
  int16_t lineEnd;         // 1 CR LF, 0 none, 2 LF
  int16_t netPen;          // 1 nets of the file's list plot with their own pen
  int16_t thermalShape;
  int16_t hatch;           // HPGL/2 fills: 1 solid, 0 stripes
  int16_t reserved[2];
};

// One output file.
struct PlotFile {
  char path[260];
  int16_t viaLevel;                 // 0 no VIAs
  int16_t levels[kPlotFileLevels];  // ended by the first 0
};

struct PlotSetBlock {
  int16_t count;  // files to write
  PlotSet sets[kPlotSetSlots];
};

// A base-size row: the Gerber row's sizes, then the pens of the file being
// written.
struct PlotSizeRow {
  int32_t number;
  int32_t secondValue;
  uint32_t flags;  // bits 0-1 use (0 line, 1 flash, 2 shared), bits 2-4 kind
  int16_t dcode;
  int16_t shape;
  int32_t outX, outY;
  int32_t inX, inY;
  int32_t sizeX3, sizeY3;
  int32_t extraValue1;
  char name[18];
  int32_t linePen;
  int32_t flashPen;
  int16_t mark;
  int16_t widthFlag;
};
struct PlotSizeTbl {
  int32_t count;  // rows 0..count
  PlotSizeRow rows[1];
};

// The dialog's pens of one output file, a row per base-size number.
struct PlotPenRow {
  int32_t linePen;
  int32_t flashPen;
  int16_t mark;
  int16_t widthFlag;
};
struct PlotPenTbl {
  int16_t pens;
  PlotPenRow rows[1];
};

// A net with its pen; entry 0 is blank.
struct PlotNetEntry {
  int32_t net;
  char name[32];
  int16_t pen;
  int16_t penFlag;  // 1: the pen is used with the width of the base size
};
struct PlotNetTbl {
  int32_t count;
  PlotNetEntry entries[1];
};
#pragma pack(pop)

static_assert(sizeof(PlotSet) == 46);
static_assert(offsetof(PlotSet, offsetX) == 20);
static_assert(offsetof(PlotSet, lineEnd) == 34);
static_assert(sizeof(PlotFile) == 518);
static_assert(sizeof(PlotNetEntry) == 40);
static_assert(offsetof(PlotSizeRow, linePen) == 62);

struct PlotParam;
using PlotRunProc = int (*)(plat::Hwnd owner, PlotParam* param);

struct PlotParam {
  PlotRunProc runProc;
  char boardName[260];
  char summaryPath[260];
  char paramFilePath[260];
  char levelFilePath[260];
  char penFilePath[260];
  int16_t setCapacity;
  PlotSet cur;
  PlotNetTbl* netTbl;
  PlotFile files[kPlotMaxFiles];
  GbLevelTbl* levelTbl;
  PlotSizeTbl* sizeTbl;
  GbViaTbl* viaTbl;
  PlotSetBlock* sets;
  PlotPenTbl* penTbls[kPlotMaxFiles];
  PlotNetTbl* netPens[kPlotMaxFiles];
  int32_t paraDisp;  // 0..3
};
