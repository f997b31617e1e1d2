// The net-input settings a design keeps at the start of its common settings
// page: the netlist files of a run and what the run does with them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_store.h"

inline constexpr int kNetInNetFiles = 5;  // ".net" files of a run
inline constexpr int kNetInInnFiles = 3;  // ".inn" files (inner-layer connection)

#pragma pack(push, 2)
struct NetInSettings {
  int16_t netFileCount;
  EnvPathFile netFiles[kNetInNetFiles];  // folder (ends with '\') and file name
  int16_t netFileLevel[kNetInNetFiles];  // ratsnest level of each file's nets
  int32_t clearNets;                     // 1: the run deletes the logical nets first
  int32_t makeRats;                      // 1: ratsnest made after the ".net" files
  int32_t optimiseRats;                  // 1: shortest connection per net
  int32_t ratsLine;                      // default ratsnest line number
  int32_t ratsFlash;                     // aperture of the rats flash on the pins' vias
  int16_t innFileCount;
  EnvPathFile innFiles[kNetInInnFiles];
  int32_t innerConnect;  // 1: inner-layer connection applied
  int32_t lastCode;      // the run's last finding: < 0 error, > 0 warning
};
#pragma pack(pop)
static_assert(sizeof(EnvPathFile) == 520);
static_assert(sizeof(NetInSettings) == offsetof(PdsCommon, taper));
static_assert(offsetof(NetInSettings, netFileLevel) == offsetof(PdsCommon, value2602));
static_assert(offsetof(NetInSettings, clearNets) == offsetof(PdsCommon, value2612));
static_assert(offsetof(NetInSettings, ratsFlash) == offsetof(PdsCommon, value2628));
static_assert(offsetof(NetInSettings, innFileCount) == offsetof(PdsCommon, value2632));
static_assert(offsetof(NetInSettings, innFiles) == offsetof(PdsCommon, pair));
static_assert(offsetof(NetInSettings, innerConnect) == offsetof(PdsCommon, value4194));
static_assert(offsetof(NetInSettings, lastCode) == offsetof(PdsCommon, value4198));

// The settings of the page (its header; null: all zero) and their writing
// back. Read and written bytewise: the page's data is not aligned for them.
inline NetInSettings NetInSettingsGet(const DataPH* page) {
  NetInSettings s{};
  if (page && page->pageSize >= kDataPHBytes + sizeof s)
    std::memcpy(&s, reinterpret_cast<const char*>(page) + kDataPHBytes, sizeof s);
  return s;
}
inline void NetInSettingsPut(DataPH* page, const NetInSettings& s) {
  if (page && page->pageSize >= kDataPHBytes + sizeof s)
    std::memcpy(reinterpret_cast<char*>(page) + kDataPHBytes, &s, sizeof s);
}
