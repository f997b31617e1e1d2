// The parameter record of a footprint generator: one per generator, kept for
// the whole run so a generator starts from its previous values. The editor
// reads the design context token, the parts folder and the part name under
// which the generator wrote its part file (folder + name + ".chi").
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr int32_t kChiGenFolderBytes = 260;
inline constexpr int32_t kChiGenNameBytes = 66;

#pragma pack(push, 1)
struct ChiGenParam {
  uint32_t contextToken;  // the design context of the dialog command; 0 in parameter files
  char generator[212];    // the generator's own values
  char folder[kChiGenFolderBytes];
  char partName[kChiGenNameBytes];
  char more[2048 - 476 - kChiGenNameBytes];
};
#pragma pack(pop)
static_assert(sizeof(ChiGenParam) == 2048);
static_assert(offsetof(ChiGenParam, folder) == 216);
static_assert(offsetof(ChiGenParam, partName) == 476);
