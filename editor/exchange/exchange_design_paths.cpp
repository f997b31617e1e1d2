/*
 * Reads the open design's folder and name from its environment table and joins such parts into
 * paths; a null design, table or string gives empty text.
 */
#include "editor/exchange/exchange_design_paths.h"

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "platform/sjis.h"

std::string Exchange_DesignFolder(DDMContext* dc) {
  EnvironTable* env = dc ? DDM_Open_EnvironTable(dc) : nullptr;
  const char* f = env ? ENV_GetPCBpathname(env) : nullptr;
  std::string folder = f ? f : "";
  while (!folder.empty() && folder.back() == ' ') folder.pop_back();
  return folder;
}

std::string Exchange_DesignName(DDMContext* dc) {
  EnvironTable* env = dc ? DDM_Open_EnvironTable(dc) : nullptr;
  const char* n = env ? ENV_GetPCBfilename(env) : nullptr;
  return n ? n : "";
}

std::string Exchange_InFolder(const std::string& folder, const std::string& name) {
  // In CP932 a backslash byte can be the second half of a character, so the last byte alone proves
  // nothing.
  if (folder.empty() || plat::SjisEndsWithBackslash(folder) || folder.back() == '/') return folder + name;
  return folder + "\\" + name;
}
