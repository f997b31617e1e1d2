// Writes the seed files of the design-file fuzz target into the folder given
// as its argument: an empty initialised design, one with figure pages on
// three levels and a net with rats and vias, and that one again as a
// template (an odd first byte makes the target read a template). The table
// pages above 8 KB are left out of the seeds (and of their table-page list):
// initialisation makes them again with their defaults, and small seeds keep
// the fuzzer fast.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/db/files/db_init.h"
#include "core/db/files/design_file_internal.h"
#include "core/db/files/tpw_format.h"
#include "core/db/store/design_context.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/sig_pages.h"
#include "platform/msgbox.h"

namespace {

void AddFigures(DDMContext* ctx) {
  for (int level = 1; level <= 3; ++level) {
    void* data = DAM_CreatePage(DDM_GetDamHandle(ctx), kDamFigLines, kPageCodeFigLines, 60 * 4);
    DAM_GetPageHeader(data)->max = 4;
    DAM_GetPageHeader(data)->cnt = 2;
    for (int i = 0; i < 2; ++i) {
      RecPut<int16_t>(data, 60 * i + 4, 1297);
      RecPut<int32_t>(data, 60 * i + 8, 1000 * level);
    }
    DDM_AddPageToLevelPage(ctx, data, level);
  }
}

void AddNet(DDMContext* ctx) {
  void* rats = DDM_RatsPageCreate(ctx, 4);
  DAM_SetCount(DDM_GetDamHandle(ctx), rats, 1);
  RecPut<int32_t>(rats, 16 + 38, 500);
  DDM_NetGrpAddDataPage(ctx, rats, 1, "N1", "");
  void* vias = DDM_SigViaPageCreate(ctx, 2);
  DAM_SetCount(DDM_GetDamHandle(ctx), vias, 1);
  DDM_NetGrpAddDataPage(ctx, vias, 1, "N1", "");
}

constexpr uint32_t kMaxTablePage = 8192;

// The file without its large table pages; the other entries move up.
std::string WithoutLargeTables(const std::string& f) {
  std::string out = f.substr(0, kTpwFirstRecord);
  std::string tables;
  TPWDirEntry e = RecGet<TPWDirEntry>(f.data(), kTpwHeaderBytes);
  int32_t kept = 0;
  std::string list;
  for (uint32_t at = e.offset, i = 0; i < static_cast<uint32_t>(e.count); ++i) {
    uint32_t size = RecGet<uint32_t>(f.data(), at + 4);
    std::string rec = f.substr(at, size);
    at += size;
    if (i == 0) {
      list = rec;
      continue;
    }
    if (size > kMaxTablePage) continue;
    tables += rec;
    RecPut<DAMPageNo>(list.data(), kDataPHBytes + 8 + 4 * kept, RecGet<DAMPageNo>(rec.data(), 0));
    ++kept;
  }
  RecPut<int32_t>(list.data(), kDataPHBytes + 4, kept);  // the list's count
  tables = list + tables;
  int64_t moved = static_cast<int64_t>(tables.size()) - e.bytes;
  out += tables;
  out += f.substr(e.offset + e.bytes);
  RecPut<int32_t>(out.data(), kTpwHeaderBytes + 4, kept + 1);
  RecPut<uint32_t>(out.data(), kTpwHeaderBytes + 12, static_cast<uint32_t>(tables.size()));
  for (int i = 1; i < kTpwDirEntries; ++i) {
    size_t at = kTpwHeaderBytes + 16 * i + 8;
    if (RecGet<int32_t>(out.data(), at - 4) == 0) continue;
    RecPut<uint32_t>(out.data(), at, static_cast<uint32_t>(RecGet<uint32_t>(out.data(), at) + moved));
  }
  RecPut<uint32_t>(out.data(), 16, static_cast<uint32_t>(out.size()));
  return out;
}

bool Save(DDMContext* ctx, const std::string& path, bool templateMode = false) {
  if (TPW_WriteDesignFile(nullptr, ctx, path, "seed", nullptr) != 1) return false;
  std::ifstream in(path, std::ios::binary);
  std::string bytes = WithoutLargeTables(std::string((std::istreambuf_iterator<char>(in)), {}));
  if (templateMode) bytes[0] = static_cast<char>(bytes[0] | 1);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  plat::SetMessageBoxHook([](const plat::MessageBoxCall&) { return plat::IDOK; });
  std::string folder = std::string(argv[1]) + "/";
  DDMContext* ctx = DDM_Open(WPS_OpenInMemory(64u * 1048576u));
  DDM_Initialize(ctx, nullptr);
  if (!Save(ctx, folder + "empty.tpw")) return 1;
  AddFigures(ctx);
  AddNet(ctx);
  DDM_Initialize(ctx, nullptr);
  if (!Save(ctx, folder + "figures_net.tpw") || !Save(ctx, folder + "template.tpw", true)) return 1;
  return 0;
}
