// The common settings page and its file "Default.cmn".
//
// NOTES ON THE DESIGN
//
// (1) The page is read from the file only when it is created: a design keeps
//     its own copy, saved and loaded with it, and later changes of the file
//     reach only new designs.
// (2) Whatever the file holds, at most 2800 bytes are read, into the page's
//     three parts in order; a short file leaves the rest zero.
// (3) The process-wide pointer only remembers the page last found; every
//     caller finds the page through its design again.
#include "core/base/res/string_table.h"
#include "core/db/pages/common_settings.h"

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "core/base/heap/heap.h"
#include "core/db/pages/table_page_find_internal.h"
#include "platform/paths.h"

namespace {

std::atomic<void*> g_ccc{nullptr};

// Reads the file's three parts into the new page; a missing file is shown.
void ReadDefaults(void* data, void* ctx) {
  std::string path = plat::ResolveExisting(plat::ProgramFolder() + "Default.cmn");
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    ErrMsgFormat(DDM_GetOwnerWnd(static_cast<DDMContext*>(ctx)), errno, QNT_LoadString(kStrCommonOpenCaption));
    return;
  }
  char* page = static_cast<char*>(data);
  const uint32_t parts[3][2] = {{kCccCiOffset, kCccCiBytes}, {kCccClOffset, kCccClBytes}, {kCccCcOffset, kCccCcBytes}};
  for (const auto& part : parts)
    if (std::fread(page + part[0], 1, part[1], f) < part[1]) break;
  std::fclose(f);
}

void* FindOrCreate(DDMContext* ctx) {
  void* page = PGS_OpenCachedTable(ctx, kDdmCCC, kPageCodeCommonSettings, false, kCccBytes);
  if (!page)
    page = PGS_CreateTablePage(ctx, kDdmCCC, kPageCodeCommonSettings, kCccBytes, false, ReadDefaults, ctx);
  if (page) g_ccc = page;
  return page;
}

char* PartOf(WPSHandle store, uint32_t offset) {
  DDMContext* ctx = DDM_Open(store);
  if (!ctx) return nullptr;
  char* page = static_cast<char*>(FindOrCreate(ctx));
  DDM_Close(ctx);
  return page ? page + offset : nullptr;
}

}  // namespace

int CCC_Initialize(DDMContext* ctx) { return ctx && FindOrCreate(ctx) ? 1 : 0; }

void* CCC_GetCI(WPSHandle store) { return PartOf(store, kCccCiOffset); }
void* CCC_GetCL(WPSHandle store) { return PartOf(store, kCccClOffset); }
void* CCC_GetCC(WPSHandle store) { return PartOf(store, kCccCcOffset); }

int CCC_Reset() {
  g_ccc = nullptr;
  return 1;
}
