// The environment table of a design: finding it, creating it with its
// defaults, and the reset at each initialisation.
//
// NOTES ON THE DESIGN
//
// (1) The table belongs to its design: every reader finds it through a design
//     context (its own, or the session's), never through a pointer kept for
//     the process, so two stores open at once each answer with their own
//     table. The page is never re-sized after DDM_Open_EnvironTable has
//     checked it, so a pointer from the lookup stays valid until the store is
//     cleared.
// (2) Fields that name things of the running program (the palette token, the
//     search cursors, the operating-system class) are reset at every
//     initialisation, so a loaded design never uses another run's values.
// (3) Default folders are kept in the stored (Windows) form; whoever opens a
//     file there maps the path through plat::NativePath.
#include "core/db/pages/environ_table.h"

#include <atomic>
#include <cstring>

#include "core/base/settings/bounded_text_internal.h"
#include "core/db/pages/environ_lookup.h"
#include "core/tables/system_table.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/table_page_find_internal.h"

namespace {

constexpr EnvSizeLimit kDefaultSizeLimits[kEnvSizeLimits] = {
    {2500000, 100},  {2500000, 100}, {2500000, 100},  {2500000, 100},  {9999900, 1000}, {150000000, 1000},
    {200000000, 1000}, {9999900, 1000}, {1500000, 1000}, {5000000, 100}, {5000000, 100},
};

void FillDefaults(void* data, void*) {
  auto* env = reinterpret_cast<EnvironTable*>(DAM_GetPageHeader(data));
  env->defRate = 25;
  env->zoom = 1.0;
  env->lockAngle = 45;
  SjisCopyBounded(env->currentDir, sizeof env->currentDir, ENV_GetBinPath());
  env->layers = 1;
  env->pinPinLines = 1;
  env->lineLenMin = 1000;
  SjisCopyBounded(env->pcb.folder, sizeof env->pcb.folder, "c:\\tolva\\Pcb\\");
  SjisCopyBounded(env->plb.folder, sizeof env->plb.folder, "c:\\tolva\\Parts\\");
  SjisCopyBounded(env->plb.file, sizeof env->plb.file, "*.plb");
  env->pinNo = 1;
  env->fontGap = 5;
  env->fraction = 3;
  env->textHeight = 200000;
  std::memcpy(env->sizeLimit, kDefaultSizeLimits, sizeof kDefaultSizeLimits);
  SjisCopyBounded(env->tqp.folder, sizeof env->tqp.folder, "c:\\tolva\\Template\\");
  env->ratsDisp = 1;
  env->haichiIchiran = 1;
  env->drcCheckLimit = 10000;
}

// There is no Windows version here: the class of "any other system".
constexpr int32_t kOsClassOther = 0;

}  // namespace

EnvironTable* DDM_Open_EnvironTable(DDMContext* ctx) {
  return static_cast<EnvironTable*>(
      PGS_OpenCachedTable(ctx, kDdmEnvironTable, kPageCodeEnvironTable, true, kEnvironDataBytes));
}

EnvironTable* ENV_Of(DDMContext* ctx) { return ctx ? DDM_Open_EnvironTable(ctx) : nullptr; }

int ENV_Initialize(DDMContext* ctx) {
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  if (!env) {
    void* data = PGS_CreateTablePage(ctx, kDdmEnvironTable, kPageCodeEnvironTable, kEnvironDataBytes, true,
                                     FillDefaults, nullptr);
    if (!data) return 0;
    env = reinterpret_cast<EnvironTable*>(DAM_GetPageHeader(data));
  }
  // The palette of the previous initialisation is given back: tokens live in
  // this process only, and every load, template and pack initialises again.
  static std::atomic<uint32_t> last_palette{0};
  if (uint32_t old = last_palette.exchange(0)) SYS_DeletePalette(old);
  env->paletteToken = SYS_CreatePalette(ctx);
  last_palette = env->paletteToken;
  env->pinNameDisp = 0;
  env->scaleManualChange = 0;
  env->winZoom = 0;
  if (env->assignNameHeight == 0) env->assignNameHeight = 200000;
  if (env->pinNameHeight == 0) env->pinNameHeight = 100000;
  env->edgeCatchMode = 0;
  env->edgeLeadinInvalid = 0;
  env->osClass = kOsClassOther;
  std::memset(env->searchCursor, 0, sizeof env->searchCursor);
  return 1;
}
