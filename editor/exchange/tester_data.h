// Tester data: the position of every pin of every placed part in one text
// file ".tst" beside the design, after two rows with the corners of the
// board outline, for a board tester. The command asks for its options in
// dialog 302; the options last for the program's run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "platform/msgbox.h"

struct DDMContext;

#pragma pack(push, 1)
struct TesterParam {
  int32_t outlineLevel;   // level of the outline's figure lines
  int16_t threeDecimals;  // 0: 0.01 mm; else 0.001 mm
  int16_t fiveDigits;     // 0: four-character row numbers; else five
};
#pragma pack(pop)
static_assert(sizeof(TesterParam) == 8);

// The program's options, made with their first values (level 17, two
// decimals, four digits) on first use.
TesterParam& Tester_Param();

// Dialog 302's controls.
enum : int {
  kTesterDialog = 302,
  kTesterLevelList = 1750,
  kTesterTwoDecimals = 1754,
  kTesterThreeDecimals = 1755,
  kTesterFourDigits = 1756,
  kTesterFiveDigits = 1757,
};

// The names of levels 1 to the number in use, in level order (CP932).
std::vector<std::string> TesterDlg_LevelNames(DDMContext* dc);
// A click on one of the radio buttons: its pair's flag turns over, also when
// the button clicked was already the checked one. Other ids change nothing.
void TesterDlg_Click(TesterParam* p, int id);
// A new selection in the level list.
void TesterDlg_Select(TesterParam* p, int index);

// The coordinate pair of the design point (x, y) from the origin, appended
// to out: whole 0.01 mm ("%7d,%7d") or 0.001 mm ("%8d,%8d"), rounded half
// away from zero, and CR LF. The characters appended.
int TesterFormatXY(int threeDecimals, std::string* out, int32_t x, int32_t y, int32_t ox, int32_t oy);
// The least and greatest corners of the live figure lines and arcs of the
// level (ends only); false when it holds none.
bool TesterOutlineExtent(FmtXY* least, FmtXY* greatest, int16_t level);
// The two outline rows, greatest corner first, from the design's origin.
std::string TesterOutlineRows(DDMContext* ctx, const TesterParam& p, FmtXY least, FmtXY greatest);
// One row per live pin of every live placed part, numbered from 1 over the
// file; a part's pins end at its first empty pin page.
std::string TesterPinRows(DDMContext* dc, const TesterParam& p);

// The dialog's window: 1 to run, 0 cancelled; runs on the UI thread and edits
// the options in place.
using TesterWindow = int (*)(plat::Hwnd owner, DDMContext* dc, TesterParam* p);
void Tester_SetWindow(TesterWindow window);
