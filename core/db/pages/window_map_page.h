// The window-map page of a design: the state of the map (overview) window of
// the dialog library, kept with the design. Only the places, widths and
// creation values of its fields are fixed here; their meaning is the map
// window's.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

inline constexpr uint32_t kPageCodeWindowMap = 0x20F0;
inline constexpr int kWindowMapAreas = 8;
inline constexpr int kWindowMapSettings = 15;

#pragma pack(push, 1)
struct WindowMapPage {
  int32_t mode;        // 1 at creation
  int32_t collapsed;   // toggled by the window; while set the map area has no height
  int32_t reserved;
  int32_t rect[4];     // the window's rectangle (left, top, right, bottom), screen pixels
  int32_t areas[kWindowMapAreas][4];  // one stored area per slot
  int16_t setting;     // 1 at creation
  int16_t settings[kWindowMapSettings];  // 15 at 158, 162, ..., 186; 2 at 160
};
#pragma pack(pop)

static_assert(sizeof(WindowMapPage) == 188);
static_assert(offsetof(WindowMapPage, collapsed) == 4);
static_assert(offsetof(WindowMapPage, rect) == 12);
static_assert(offsetof(WindowMapPage, areas) == 28);
static_assert(offsetof(WindowMapPage, setting) == 156);
static_assert(offsetof(WindowMapPage, settings) == 158);

// The design's page (cached), or null when it has none.
QNT_API WindowMapPage* DDM_Open_WindowMap(DDMContext* ctx);
// Creates the page with its creation values, registers and caches it; null
// when the store is full. The instance is not used.
QNT_API WindowMapPage* DDM_Create_WindowMap(void* instance, DDMContext* ctx);
// Opens the page, creating it when missing. 1 when the page exists, else 0.
QNT_API int DDM_Init_WindowMap(DDMContext* ctx, void* instance);
