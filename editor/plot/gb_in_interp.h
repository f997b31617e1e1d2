// The Gerber input's interpreter: one registered file read block by block
// with the photoplotter's modal state, draws made figure lines, circular
// interpolations figure arcs and flashes figure vias, through the file's
// transform. The check pass only measures what would be made; the creation
// pass inserts the records and writes its warnings to the summary.
#pragma once
#include <cstdint>

#include "dialogs/options/gb_in_param.h"
#include "editor/plot/gb_in_dcodes.h"
#include "editor/plot/gb_in_reader.h"
#include "platform/msgbox.h"

// Prepares file gbFileIndex for a pass: 1, or 0 when it is not registered.
int GbInFileBegin(GbInRun& run, GbInParam* param, GbInDcodeUse* use, GbInEob* eob);
// Reads the file: 1, or 300, 301, 303; kGbInInsertFail when a record could
// not be stored.
constexpr int kGbInInsertFail = 304;
int GbInReadFile(GbInRun& run, plat::Hwnd owner, GbInParam* param, const GbInEob* eob, GbInDcodeUse* use, int creating);

struct GbInPoint {
  int32_t x, y;
};
// The transform of a line or arc point, and of a via point (the same order).
GbInPoint GbInTransform(const GbInRun& run, const GbInSet* set, GbInPoint p);
// c × scale / 100000 moved 1e-6 away from zero, limited, truncated.
int32_t GbInScale(int32_t scale, int32_t c);

// 1, or 0 when the record could not be inserted (creation pass).
int GbInMakeLine(GbInRun& run, GbInParam* param, GbInDcodeUse* use, GbInPoint a, GbInPoint b, int creating);
int GbInMakeArc(GbInRun& run, GbInParam* param, GbInDcodeUse* use, GbInPoint a, GbInPoint b, GbInPoint c, int creating);
int GbInMakeVia(GbInRun& run, GbInParam* param, GbInDcodeUse* use, GbInPoint p, int creating);
