// The main menu built from the command table.
#include "editor/shell/main_menu.h"

#include <iterator>

#include "editor/shell/editor_strings.h"
#include "editor/shell/func_table.h"
#include "editor/shell/menu_ids.h"

namespace {

// The menu id of each section's first row, then the title's string id: a
// section runs up to the next one's first row, so a command added to the
// table lands in the section its place gives it.
struct Section {
  int firstId;
  int title;
};
constexpr Section kSections[] = {
    {MENU_RELATIVE_BASE_POINT, EDS_MENU_VIEW}, {MENU_VIA_DETAIL_DISP, EDS_MENU_FILES},
    {MENU_LEVEL_ENV_CHANGE, EDS_MENU_TABLES},  {MENU_VIA_DATA_INFO, EDS_MENU_INFO},
    {MENU_SIG_MAKEUP, EDS_MENU_SIGNAL},        {MENU_FIG_LINE_PLACE, EDS_MENU_FIGURE},
    {MENU_PLANE_CREATE, EDS_MENU_PLANES},      {MENU_FIG_C_OFFSET, EDS_MENU_ARTWORK},
    {MENU_TEXT_PLACE, EDS_MENU_TEXTS},         {MENU_PART_PLACE, EDS_MENU_PARTS},
    {MENU_VIA_CHANGE_DLG, EDS_MENU_CHANGE},    {MENU_DIMENSION_LINE, EDS_MENU_EDITING},
    {MENU_PART_PIN_CREATE, EDS_MENU_LIBRARY},  {MENU_DRC_RESULT_DISP, EDS_MENU_CHECKS},
    {MENU_NET_IN, EDS_MENU_IO},
};
constexpr int kHiddenFileInfo = MENU_FILE_INFO;

// The index of the first row with the id; rows when none has it.
int RowOf(int id, int rows) {
  for (int r = 0; r < rows; ++r)
    if (FuncTbl[r].menuId == id) return r;
  return rows;
}

}  // namespace

std::vector<MainMenuSection> MAIN_MenuModel() {
  std::vector<MainMenuSection> out;
  int rows = 0;
  while (FuncTbl[rows].menuId >= 0) ++rows;
  const int count = static_cast<int>(std::size(kSections));
  for (int s = 0; s < count; ++s) {
    MainMenuSection section{EDT_LoadString(kSections[s].title), {}};
    const int end = s + 1 < count ? RowOf(kSections[s + 1].firstId, rows) : rows;
    for (int r = RowOf(kSections[s].firstId, rows); r < end; ++r)
      if (FuncTbl[r].menuId != kHiddenFileInfo) section.items.push_back({FuncTbl[r].menuId, FuncTbl[r].name});
    out.push_back(section);
  }
  for (int r = 0; r < rows; ++r)
    if (FuncTbl[r].menuId == kHiddenFileInfo) out[1].items.push_back({kHiddenFileInfo, FuncTbl[r].name});
  return out;
}
