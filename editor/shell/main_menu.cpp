// The main menu built from the command table.
#include "editor/shell/main_menu.h"

#include <iterator>

#include "editor/shell/editor_strings.h"
#include "editor/shell/func_table.h"
#include "editor/shell/menu_ids.h"

namespace {

// First row of each section, then the title's string id.
struct Section {
  int firstRow;
  int title;
};
constexpr Section kSections[] = {
    {6, EDS_MENU_VIEW},      {45, EDS_MENU_FILES},    {65, EDS_MENU_TABLES},  {77, EDS_MENU_INFO},
    {90, EDS_MENU_SIGNAL},   {142, EDS_MENU_FIGURE},  {162, EDS_MENU_PLANES}, {178, EDS_MENU_ARTWORK},
    {197, EDS_MENU_TEXTS},   {210, EDS_MENU_PARTS},   {222, EDS_MENU_CHANGE}, {238, EDS_MENU_EDITING},
    {276, EDS_MENU_LIBRARY}, {289, EDS_MENU_CHECKS},  {300, EDS_MENU_IO},
};
constexpr int kHiddenFileInfo = MENU_FILE_INFO;

}  // namespace

std::vector<MainMenuSection> MAIN_MenuModel() {
  std::vector<MainMenuSection> out;
  int rows = 0;
  while (FuncTbl[rows].menuId >= 0) ++rows;
  const int count = static_cast<int>(std::size(kSections));
  for (int s = 0; s < count; ++s) {
    MainMenuSection section{EDT_LoadString(kSections[s].title), {}};
    const int end = s + 1 < count ? kSections[s + 1].firstRow : rows;
    for (int r = kSections[s].firstRow; r < end; ++r)
      if (FuncTbl[r].menuId != kHiddenFileInfo) section.items.push_back({FuncTbl[r].menuId, FuncTbl[r].name});
    out.push_back(section);
  }
  for (int r = 0; r < rows; ++r)
    if (FuncTbl[r].menuId == kHiddenFileInfo) out[1].items.push_back({kHiddenFileInfo, FuncTbl[r].name});
  return out;
}
