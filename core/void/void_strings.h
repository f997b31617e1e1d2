// Ids of the void engine's texts in the core library's string table.
#pragma once

enum : int {
  kIdsVoidHeiroDup = 2400,
  kIdsVoidNuriDup = 2401,
  kIdsVoidNurisDup = 2402,
  kIdsVoidOffsetMissed = 2403,
  kIdsVoidOffsetCaption = 2404,
};
