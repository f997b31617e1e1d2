// The design palette as the drawing tools read and change it.
#include <algorithm>

#include "core/db/pages/environ_table.h"
#include "core/display/draw_tools.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"

namespace {

const SysLogPalette* DesignPalette(DDMContext* ctx) {
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  return env ? SYS_GetPalette(env->paletteToken) : nullptr;
}

}  // namespace

// With bit 24 set the rest of the value is a palette index, otherwise it is already RGB and comes
// back untouched. Red goes to the low byte: 0x01000003 with entry 3 at red 255, green 128, blue 0
// gives 0x0080FF. A missing palette or an index past its count gives 0, black.
uint32_t DDM_GetRealRGB(DDMContext* ctx, uint32_t colour) {
  if ((colour & 0x1000000) == 0) return colour;
  const uint32_t i = colour & ~0x1000000u;
  const SysLogPalette* pal = DesignPalette(ctx);
  if (!pal || i >= pal->count) return 0;
  const SysPaletteColour& e = pal->entries[i];
  return static_cast<uint32_t>(e.red) | (static_cast<uint32_t>(e.green) << 8) | (static_cast<uint32_t>(e.blue) << 16);
}

int DDM_SetRealRGB(DDMContext* ctx, uint32_t paletteColour, uint32_t rgb, int32_t row) {
  const uint32_t i = paletteColour & ~0x1000000u;
  // The palette is the running program's own heap block; contexts that have
  // it selected read the entry when they next draw.
  auto* pal = const_cast<SysLogPalette*>(DesignPalette(ctx));
  SystemTable* t = DDM_Open_SystemTable(ctx);
  // Everything is checked before the first write, so a call that returns 0 has changed neither the
  // live palette nor the system table's row.
  if (!pal || !t || i >= pal->count || row < 0 || row >= kSysPaletteEntries) return 0;
  SysPaletteColour& e = pal->entries[i];
  e.red = static_cast<uint8_t>(rgb);
  e.green = static_cast<uint8_t>(rgb >> 8);
  e.blue = static_cast<uint8_t>(rgb >> 16);
  t->palette[row].colour = rgb & 0xFFFFFF;
  return 1;
}

uint32_t DDM_GetRealRGBRatio(DDMContext* ctx, uint32_t colour, int percent) {
  const uint32_t c = DDM_GetRealRGB(ctx, colour);
  // The division truncates (200 at 30 percent gives 60), and the clamp keeps a percent above 100
  // from spilling into the next channel.
  auto ch = [&](int shift) {
    const int v = static_cast<int>((c >> shift) & 0xFF) * percent / 100;
    return static_cast<uint32_t>(std::clamp(v, 0, 255)) << shift;
  };
  return ch(0) | ch(8) | ch(16);
}

int DDM_IsLevelDisp(DDMContext* ctx, int16_t level) {
  DataPH* lt = DDM_Open_LevelTable(ctx);
  return lt && (TLV_Get_DispSts(lt, level) & kLevDispHidden) == 0 ? 1 : 0;
}
