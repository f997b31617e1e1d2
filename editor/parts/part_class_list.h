// The parts list settings kept in the design's part class page: the sort
// order and the key and column letters of the part and mounter lists.
#pragma once
#include <cstdint>

struct PdpClass;

// The sort-key letters (up to seven, ended by a zero byte; "ABS" at first).
char* PdpClassListOptions(PdpClass* c);
// The column letters (up to seven; "ABSZRMH" at first).
char* PdpClassListColumns(PdpClass* c);
// 0 none, 1 ascending, 2 descending.
int32_t PdpClassListSortOrder(const PdpClass* c);
// Sets the order; the one before.
int32_t PdpClassSetListSortOrder(PdpClass* c, int32_t order);
