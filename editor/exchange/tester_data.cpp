// Tester data: the command, its options, the outline extent and the rows of
// the ".tst" file.
//
// NOTES ON THE DESIGN
// (1) The file is built in memory and written in one go, so a write that
//     fails is told with the system's text instead of the closing message;
//     the bytes written stay.
// (2) The options live for the program's run and the dialog edits them in
//     place, also when it is cancelled.
// (3) Coordinates are taken from the output origin in millimetres as doubles
//     and rounded half away from zero by adding or taking half a unit before
//     cutting toward zero; the numbers fit 32 bits for every design point.
#include "editor/exchange/tester_data.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "core/base/grid/grid.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "core/tables/via_table.h"
#include "editor/common/cmd_requests.h"
#include "editor/exchange/exchange_commands.h"
#include "editor/exchange/exchange_design_paths.h"
#include "editor/exchange/idf_out.h"
#include "editor/exchange/table_print_files.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

namespace {

// Writes the ".tst" file beside the design: two rows for the corners of the outline, then one row
// for each live pin of the live parts. CMD_TesterData shows the window held in g_window, creates
// the file, measures the outline on the chosen level and then builds the text. Tester_SetWindow
// must have been called before, because without a window the command ends and writes nothing. The
// window and the row builders share the single TesterParam, and coordinates are printed by
// TesterFormatXY.
TesterWindow g_window = nullptr;

template <size_t N>
std::string Field(const char (&f)[N]) {
  // A field filled to its end has no terminating zero, so the search stops at the array size.
  return std::string(f, strnlen(f, N));
}

int32_t Units(double mm, bool three) {
  const double half = three ? 0.0005 : 0.005;
  // With three decimals 1.23456 becomes 1.23506 and is cut to 1235; with two, -1.236 becomes
  // -1.241 and is cut to -124. Zero takes the minus branch and still ends as 0, since -0.5 is cut
  // toward zero.
  const double v = mm > 0 ? mm + half : mm - half;
  return static_cast<int32_t>(std::trunc(v * (three ? 1000.0 : 100.0)));
}

// Whether the pin's via row names a hole row with a diameter.
bool Drilled(DDMContext* dc, int32_t viaNo) {
  void* vias = DDM_Open_ViaTable(dc);
  if (!vias || viaNo < 0 || viaNo > TVT_Get_ViaTbl_UseNum(vias)) return false;
  const QNViaTblRec* row = TVT_Get_QNViaTblRec(vias, viaNo);
  // A missing row gives drill 0, which the next test rejects because hole rows count from 1.
  const int32_t drill = row ? TVT_Get_DrlNo(row) : 0;
  if (drill < 1 || drill > THL_Get_HoleTbl_UseNum(dc)) return false;
  const HoleTblRec* hole = THL_Get_HoleTblRec(dc, drill);
  return hole && hole->sizeX != 0;
}

std::string Prefix(const TesterParam& p) {
  // The row number 0 is padded to the width of the number in the pin rows, 5 or 4 characters, and
  // the side is left blank.
  return p.fiveDigits ? "    0,  ,HOLE80  ,       ," : "   0,  ,HOLE80  ,       ,";
}

}  // namespace

TesterParam& Tester_Param() {
  static TesterParam p{17, 0, 0};
  return p;
}

void Tester_SetWindow(TesterWindow window) { g_window = window; }

std::vector<std::string> TesterDlg_LevelNames(DDMContext* dc) {
  std::vector<std::string> names;
  DataPH* t = dc ? DDM_Open_LevelTable(dc) : nullptr;
  if (!t) return names;
  // Level k lands at index k - 1, which TesterDlg_Select undoes by adding 1. The upper limit keeps
  // the cast to int16_t in range.
  for (int32_t k = 1; k <= TLV_Get_Level_UseNum(t) && k <= 0x7FFF; ++k) {
    const char* n = TLV_Get_LevelName(t, static_cast<int16_t>(k));
    // A level without a name still gets an empty entry; leaving it out would shift the levels
    // after it.
    names.push_back(n ? std::string(n, strnlen(n, 32)) : "");
  }
  return names;
}

void TesterDlg_Click(TesterParam* p, int id) {
  // Both ids of a pair flip the same flag, so a click is a change of state and not the choice of a
  // given value.
  if (id == kTesterTwoDecimals || id == kTesterThreeDecimals) p->threeDecimals = p->threeDecimals ? 0 : 1;
  if (id == kTesterFourDigits || id == kTesterFiveDigits) p->fiveDigits = p->fiveDigits ? 0 : 1;
}

void TesterDlg_Select(TesterParam* p, int index) {
  // A negative index, as for no selection, keeps the level in force. Index 16 selects level 17.
  if (index >= 0) p->outlineLevel = index + 1;
}

int TesterFormatXY(int threeDecimals, std::string* out, int32_t x, int32_t y, int32_t ox, int32_t oy) {
  const bool three = threeDecimals != 0;
  // Each value is converted to double before the subtraction, so the difference cannot overflow 32
  // bits.
  const double mx = double(x) / kUnitsPerMm - double(ox) / kUnitsPerMm;
  const double my = double(y) / kUnitsPerMm - double(oy) / kUnitsPerMm;
  char buf[48];
  // 12.5 mm from the origin prints as "   12500" with three decimals and as "   1250" with two.
  const int n = std::snprintf(buf, sizeof buf, three ? "%8d,%8d\r\n" : "%7d,%7d\r\n", Units(mx, three), Units(my, three));
  out->append(buf, size_t(n));
  return n;
}

bool TesterOutlineExtent(FmtXY* least, FmtXY* greatest, int16_t level) {
  *least = {2147483647, 2147483647};
  *greatest = {-2147483647, -2147483647};
  for (DataPH* page = dam_NextPage(nullptr, kKindFigLines, 1, level); page;
       page = dam_NextPage(page, kKindFigLines, 1, level)) {
    const int32_t n = FigPageRecordCount(page, sizeof(QNFigRec));
    const auto* r = static_cast<const QNFigRec*>(DAM_GetPageData(page));
    for (int32_t i = 0; i < n; ++i) {
      // Deleted records remain in the page and must not widen the extent.
      if (FigIsDeleted(r[i])) continue;
      for (FmtXY pt : {FmtXY{r[i].u.ends.x1, r[i].u.ends.y1}, FmtXY{r[i].u.ends.x2, r[i].u.ends.y2}}) {
        // The limits start at the opposite ends of the 32-bit range, so the first point replaces
        // all four. Only end points count, not the width of a line.
        least->x = std::min(least->x, pt.x), least->y = std::min(least->y, pt.y);
        greatest->x = std::max(greatest->x, pt.x), greatest->y = std::max(greatest->y, pt.y);
      }
    }
  }
  // An x still at its starting value means that no live line was found on the level.
  return least->x != 2147483647;
}

std::string TesterOutlineRows(DDMContext* ctx, const TesterParam& p, FmtXY least, FmtXY greatest) {
  const FmtXY o = GRD_GetGenten(SYS_GetGridBlock(ctx), 0);
  std::string out = Prefix(p);
  // The corner with the greatest coordinates comes first, the least one second.
  TesterFormatXY(p.threeDecimals, &out, greatest.x, greatest.y, o.x, o.y);
  out += Prefix(p);
  TesterFormatXY(p.threeDecimals, &out, least.x, least.y, o.x, o.y);
  return out;
}

std::string TesterPinRows(DDMContext* dc, const TesterParam& p) {
  const FmtXY o = GRD_GetGenten(SYS_GetGridBlock(dc), 0);
  std::string out;
  // Runs on across all parts and grows only for pins that are written, so the numbers have no
  // gaps.
  long number = 0;
  for (DataPH* part = dam_NextPage(nullptr, kKindParts, 0, 0); part; part = dam_NextPage(part, kKindParts, 0, 0)) {
    const SymbolRec* s = IdfPageRecord<SymbolRec>(part);
    if (!s || (s->head & kPdpDeleted)) continue;
    const std::string assign = Field(s->assignName);
    // The part page's key 4 is what its pin pages are searched by in the inner loop.
    const int32_t symbol = dam_Get_key_of_DataPH(part, 4);
    for (DataPH* pins = dam_NextPage(nullptr, kKindPartPins, 4, symbol); pins;
         pins = dam_NextPage(pins, kKindPartPins, 4, symbol)) {
      const int32_t n = FigPageRecordCount(pins, sizeof(SymPinRec));
      if (n <= 0) break;
      const auto* r = static_cast<const SymPinRec*>(DAM_GetPageData(pins));
      for (int32_t i = 0; i < n; ++i) {
        if (FigIsDeleted(r[i])) continue;
        ++number;
        const bool back = (r[i].status & 0x8000u) != 0;
        const bool hole = Drilled(dc, r[i].tableNo);
        // The first letter is the pin's own side; a drilled pin also names the opposite side.
        const char* side = back ? (hole ? "BF" : "B ") : (hole ? "FB" : "F ");
        // The widths pad but do not cut, so a longer name makes its row longer.
        out += TablePrint_Format(p.fiveDigits ? "%5ld,%s,%-16s,%-7s," : "%4ld,%s,%-16s,%-7s,", number, side,
                                 assign.c_str(), Field(r[i].u.via.name).c_str());
        TesterFormatXY(p.threeDecimals, &out, r[i].p.pos.x, r[i].p.pos.y, o.x, o.y);
      }
    }
  }
  return out;
}

int CMD_TesterData(const FuncTblRec* row, int flag, DinRequest* req) {
  // A call with a flag other than 0 returns before the busy state is set.
  if (flag != 0) return 0;
  TesterParam& p = Tester_Param();
  DIN_SetBusy(req, 1);
  CmdWithDesign([&](DDMContext* dc) {
    if (dc && FUNC_Begin(row)) {
      const plat::Hwnd view = SHELL_Port().ViewWindow();
      const std::string path = Exchange_InFolder(Exchange_DesignFolder(dc), Exchange_DesignName(dc)) + ".tst";
      auto box = [&](const std::string& text, int caption) {
        VIEW_MessageBox(view, text, EDT_LoadString(caption), plat::MB_OK);
      };
      for (;;) {
        int go = 0;
        // The window runs on the UI thread and sets go by reference. Without an installed window
        // go stays 0 and the loop ends.
        if (TesterWindow window = g_window) plat::CallOnUiThread([&] { go = window(view, dc, &p); });
        if (go == 0) break;
        // A new object in each round; its destructor closes the file when the loop starts over or
        // stops early.
        TablePrintFile file(path);
        if (!file.Open()) {
          box(EDT_LoadString(EDS_TESTER_OPEN_ERROR), EDS_TESTER_OUT_CAPTION);
          break;
        }
        FmtXY least, greatest;
        if (!TesterOutlineExtent(&least, &greatest, static_cast<int16_t>(p.outlineLevel))) {
          box(EDT_LoadString(EDS_TESTER_BAD_LEVEL), EDS_TESTER_CAPTION);
          // Goes back to the window, where another outline level can be chosen.
          continue;  // the empty file stays
        }
        std::string text = TesterOutlineRows(dc, p, least, greatest) + TesterPinRows(dc, p);
        // Close is part of the test, so the closing message appears only after the file has been
        // closed without an error.
        if (!file.Write(text) || !file.Close())
          box(file.ErrorText(), EDS_TESTER_OUT_CAPTION);
        else
          box(EDT_LoadString(EDS_TESTER_DONE), EDS_TESTER_CAPTION);
        break;
      }
      // The ways out of the loop are breaks, not returns, so FUNC_End is reached for each
      // successful FUNC_Begin.
      FUNC_End(row);
    }
    return 0;
  });
  DIN_SetBusy(req, 0);
  return 0;
}
