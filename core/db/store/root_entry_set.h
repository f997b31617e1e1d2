// Rewriting one entry of the root's page-number lists in place (the list
// keeps its count): how whole-design clean-ups blank the position of a page
// they deleted.
#pragma once
#include <cstdint>

#include "core/db/store/root_pages.h"

// Writes 'no' into entry i of list 0-2 of the root. 1, or 0 when the entry
// lies beyond the list's count or the page's bytes.
int DDM_PCBInf_SetEntry(PCBInfData* root, int list, int32_t i, DAMPageNo no);
