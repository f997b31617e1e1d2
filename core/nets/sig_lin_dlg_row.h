// One row of the signal-line settings working table: a net group's settings
// as the settings table edits them before they are written back. The table
// is an i32 row count followed by the rows, packed as they are stored.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/page_store.h"

inline constexpr int32_t kSigLinNameBytes = 32;

#pragma pack(push, 1)
struct SigLinDlgRow {
  DAMPageNo netGrpPage;       // the net group the row belongs to
  int32_t netNo;
  char netName[kSigLinNameBytes];  // NUL-terminated
  int16_t ratsLevel;          // 0: none
  int32_t ratsLineNo;         // line-table row, 0: none
  int32_t routeLineNo;        // line-table row, 0: none
  int32_t ruleNo;             // rule-table row, 0: none
  int32_t lock;               // nonzero: locked
  uint16_t colour;            // palette index, 0: none
};
#pragma pack(pop)

static_assert(sizeof(SigLinDlgRow) == 60);
static_assert(offsetof(SigLinDlgRow, netNo) == 4);
static_assert(offsetof(SigLinDlgRow, netName) == 8);
static_assert(offsetof(SigLinDlgRow, ratsLevel) == 40);
static_assert(offsetof(SigLinDlgRow, ratsLineNo) == 42);
static_assert(offsetof(SigLinDlgRow, routeLineNo) == 46);
static_assert(offsetof(SigLinDlgRow, ruleNo) == 50);
static_assert(offsetof(SigLinDlgRow, lock) == 54);
static_assert(offsetof(SigLinDlgRow, colour) == 58);

// The working table as one block: the count, then the rows.
#pragma pack(push, 1)
struct SigLinDlgTable {
  int32_t count;
  SigLinDlgRow rows[1];  // count rows follow
};
#pragma pack(pop)

inline constexpr size_t kSigLinTableHead = offsetof(SigLinDlgTable, rows);
static_assert(kSigLinTableHead == 4);
