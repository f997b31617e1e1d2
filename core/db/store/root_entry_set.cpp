// Rewriting one entry of the root's page-number lists (see the header). The
// bounds are those of DDM_PCBInf_GetEntry: the lists follow the head one
// after the other, each as long as its capacity.
#include "core/db/store/root_entry_set.h"

#include <cstring>

int DDM_PCBInf_SetEntry(PCBInfData* root, int list, int32_t i, DAMPageNo no) {
  if (!root || list < 0 || list > 2 || i < 0 || i >= root->lists[list].count) return 0;
  int64_t at = 0;
  for (int j = 0; j < list; ++j) at += int64_t{root->lists[j].capacity} * 4;
  const int64_t dataBytes = int64_t{DAM_GetPageHeader(root)->pageSize} - kDataPHBytes;
  if (at < 0 || int64_t{sizeof(PCBInfData)} + at + (int64_t{i} + 1) * 4 > dataBytes) return 0;
  std::memcpy(reinterpret_cast<char*>(root + 1) + at + int64_t{i} * 4, &no, sizeof no);
  return 1;
}
