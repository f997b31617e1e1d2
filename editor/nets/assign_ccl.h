// The assign renumbering by placement: for each chosen letter prefix the
// placed parts get new assigns in the order they lie on the board, side A
// then side B, each side chosen by a level; parts elsewhere that would carry
// a new name get a "#" mark; everything is written to the assign change log.
// The settings and the remembered log name live for the program run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "editor/nets/assign_ccl_order.h"
#include "editor/nets/text_log.h"

inline constexpr int32_t kCclFirstCell = 254000;  // 2.54 mm
inline constexpr double kCclCellMinMm = 0.0001, kCclCellMaxMm = 30000.0;
inline constexpr int32_t kCclStartMin = 1, kCclStartMax = 10001;

// What the dialog sets; kept between runs (the start number goes back to 1
// at every opening of the dialog).
struct CclSettings {
  int32_t levelA = 0, directionA = 1, dipA = 0;
  int32_t levelB = 0, directionB = 1, dipB = 0;
  int32_t cellWA = kCclFirstCell, cellHA = kCclFirstCell;
  int32_t cellWB = kCclFirstCell, cellHB = kCclFirstCell;
  int32_t startNo = 1;
  int32_t append = 0;
};

// What the dialog works on.
struct CclParams {
  CclSettings settings;
  std::vector<CclPrefixEntry> prefixes;
  std::string logName;                  // stored form
  std::vector<std::string> levelNames;  // UTF-8, level k at k - 1
};

// ---- The dialog's rules ------------------------------------------------------

// The prefix list's line: "%16s%10s" of the prefix and "ON" or "OFF" (UTF-8).
std::string CclPrefixLine(const CclPrefixEntry& e);
// A typed cell size in mm as design units: times 100000, truncated, kept in
// the int32 range.
int32_t CclCellFromMm(double mm);
// The error "実行" shows (the dialog stays open), or null when it may end.
const char* CclRunError(const CclSettings& s);
inline constexpr const char* kCclBothDipText = "Ａ・Ｂ両面をチェックすることはできません";

// ---- The side test -----------------------------------------------------------

enum CclSide { kCclOtherSide = 0, kCclOnSide = 1, kCclUndecidable = 2 };

// The design's levels and pads as the side test reads them.
struct CclPadLookup {
  virtual ~CclPadLookup() = default;
  // A pad of the via row on the level's layer.
  virtual bool Pad(int32_t viaNo, int16_t level) const = 0;
  virtual int16_t Layer(int16_t level) const = 0;
  virtual int16_t Swap(int16_t level) const = 0;
};

// Whether the part with these pins (its first pin page) lies on the side of
// level L, O being the other side's level; dip: through-hole parts count too.
CclSide CclPartOnSide(const QNFigRec* pins, int32_t count, int16_t L, int16_t O, int dip, const CclPadLookup& pads);

// ---- The run -------------------------------------------------------------------

struct CclResult {
  int32_t changed = 0;
  int32_t refused = 0;       // names over 17 characters, left unchanged
  bool marksRemain = false;  // a "#" mark was given and some assign still ends in "#"
  bool undecidable = false;  // a part whose side could not be told was logged
};

// The prefixes of the live parts' assigns (up to the first blank or digit),
// each once, selected, sorted; at most kCclPrefixMax (*overflow set when
// there were more).
std::vector<CclPrefixEntry> CclPrefixCollect(bool* overflow);
// Renumbers side A then side B as the settings say, writing the log after
// its head; the processed marks are cleared at the end. Each renamed part
// is reported as it is stored; the caller closes the run (DesignRun_End).
CclResult CclRenumberRun(DDMContext* ctx, const CclSettings& s, std::vector<CclPrefixEntry> prefixes, TextLog* log);
// The closing message (UTF-8).
std::string CclReportText(const CclResult& r);

// The settings and the remembered log name of the program run.
CclSettings& CclRunSettings();
std::string& CclRememberedLogName();
