// Shared steps of the text reports.
#include "editor/parts/text_report.h"

#include <algorithm>
#include <cstring>

#include "core/base/font/font.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/grid/grid.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/design_session.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "platform/paths.h"

namespace {

// The cap keeps k inside the callers' excluded array, which is indexed from 1 and so needs
// kTextLevelFlags + 1 entries. Without a level table the answer is 0, and the loops over levels do
// nothing.
int32_t LevelsInUse() {
  DataPH* levels = TLV_Get_TlvClass();
  return levels ? std::min<int32_t>(TLV_Get_Level_UseNum(levels), kTextLevelFlags) : 0;
}

}  // namespace

std::vector<TextOnLevel> TextReport_OnLevel(int16_t level) {
  std::vector<TextOnLevel> out;
  for (DataPH* p = dam_NextPage(nullptr, kKindTexts, 0, 0); p; p = dam_NextPage(p, kKindTexts, 0, 0)) {
    if (static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1)) != level) continue;
    auto* recs = static_cast<TextRec*>(DAM_GetPageData(p));
    // The entries point at the records in the page itself, not at copies, so they are good only as
    // long as the page data stays in place.
    for (int32_t i = 0; i < dam_Get_cnt_of_DataPH(p); ++i)
      if (!(recs[i].status & kTextDeleted)) out.push_back({level, &recs[i]});
  }
  return out;
}

std::vector<TextOnLevel> TextReport_Collect(const int32_t* excluded) {
  std::vector<TextOnLevel> out;
  for (int16_t k = 1; k <= LevelsInUse(); ++k)
    if (!excluded[k]) {
      auto more = TextReport_OnLevel(k);
      out.insert(out.end(), more.begin(), more.end());
    }
  return out;
}

bool TextReport_AnyLevel(const int32_t* excluded) {
  for (int16_t k = 1; k <= LevelsInUse(); ++k)
    if (!excluded[k]) return true;
  return false;
}

std::string TextReport_String(const TextRec& t) {
  // Room for two bytes per code and the end byte; clamping the count keeps a value outside
  // 0..kTextMaxCodes from running past either array.
  char bytes[2 * kTextMaxCodes + 1];
  Short2Char(bytes, t.codes, std::clamp<int>(t.count, 0, kTextMaxCodes));
  return bytes;
}

std::string TextReport_Values(const TextRec& t, int16_t level, bool pad) {
  const GrdObject* grid = SYS_GetGridBlock(DDM_SessionContext());
  // Without a grid block the coordinates are printed from 0, 0.
  const FmtXY origin = grid ? GRD_GetGenten(grid, 0) : FmtXY{0, 0};
  // The angle sits above the low 8 bits in thousandths, with the mirror bit at bit 0: flags
  // 0x015F9001 gives 90000, printed as 90.0, and mirror 1. The cast before the shift keeps a
  // negative angle negative.
  const int32_t angle = static_cast<int32_t>(t.flags) >> 8;
  char line[256];
  std::string text = TextReport_String(t);
  // Pads but never cuts: "U1" gets 14 blanks, while a string of 16 bytes or more stays as it is.
  if (pad && text.size() < 16) text.append(16 - text.size(), ' ');  // "%-16s"
  std::snprintf(line, sizeof line, "%s :%9.3f :%9.3f :%6.1f :%4d : %5d :%7.3f : %5d", text.c_str(),
                (double(t.x) - origin.x) / kUnitsPerMm, (double(t.y) - origin.y) / kUnitsPerMm, angle / 1000.0,
                int(t.flags & 1u), int(level), t.height / kUnitsPerMm, int(t.textLineNo));
  return line;
}

std::string TextReport_DesignFolder() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  const char* folder = env ? ENV_GetPCBpathname(env) : nullptr;
  return folder ? folder : "";
}

std::string TextReport_ProposedName(const char* extension) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  const char* folder = env ? ENV_GetPCBpathname(env) : nullptr;
  const char* file = env ? ENV_GetPCBfilename(env) : nullptr;
  // Folder and name are joined without a separator, so it has to come with the folder string. A
  // missing or empty file name gives "*.log" for the extension ".log".
  return std::string(folder ? folder : "") + (file && *file ? file : "*") + extension;
}

std::FILE* TextReport_Create(const std::string& storedPath) {
  // Opening with "wb" empties a file that is already there, so a caller that wants to ask first
  // has to call TextReport_Exists before this.
  return std::fopen(plat::NativePath(storedPath).c_str(), "wb");
}

bool TextReport_Exists(const std::string& storedPath) {
  // The test is an open for reading, so a file that is there but cannot be opened counts as
  // absent.
  std::FILE* f = std::fopen(plat::ResolveExisting(plat::NativePath(storedPath)).c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}
