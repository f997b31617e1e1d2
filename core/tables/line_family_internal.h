// What the line, plane-line and text-line tables share: one page layout (a
// 16-byte head, then rows 0..n), one edit copy, one creation, and accessors
// that differ only in their row size and field offsets.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/db/store/design_context.h"
#include "core/tables/table_pattern.h"

#pragma pack(push, 2)
// The head of the three pages (data offsets 0..15).
struct LineFamilyHead {
  uint16_t size;
  uint16_t reserved;
  int32_t useNum;
  int32_t dispNum;
  int32_t active;
};
#pragma pack(pop)
static_assert(sizeof(LineFamilyHead) == 16);

// One table of the family.
struct LineFamily {
  uint32_t pageCode;
  DdmPageSlot slot;
  TblEditCopyLayout copy;
  uint32_t rowBytes;
  uint32_t fixedBytes;  // data size = n * rowBytes + fixedBytes
  size_t colourAt, typeAt, switchAt, modeAt, nameAt;
  // Clears rows first..last and gives rows first..last their defaults
  // (aperture numbers capped at apCount).
  void (*clearRows)(char* rows, int32_t first, int32_t last);
  void (*defaultRows)(char* rows, int32_t first, int32_t last, int32_t apCount);
};

// How a family table's edit copy is made (three i32 counts, then rows).
TblEditCopyLayout LineFamilyCopyLayout(DdmCopySlot slot, uint32_t pageCode, uint32_t rowBytes);

LineFamilyHead* LF_Head(void* t);
char* LF_Rows(void* t);
// Rows 0..this number are held by the page (its size is the bound).
int32_t LF_LastRow(const LineFamily& f, void* t);
// The row of number k: the row holding k among rows 1..U, else row k itself
// when the page holds it (row 0 and rows not in use); null otherwise.
char* LF_Row(const LineFamily& f, void* t, int32_t k);
// The row of number k among rows 1..U only (null for numbers not in use).
char* LF_UsedRow(const LineFamily& f, void* t, int32_t k);

void* LF_Open(DDMContext* ctx, const LineFamily& f);
// The table of the session's design (see design_session.h), or null.
void* LF_OfSession(const LineFamily& f);
// Opens the table or creates it. 1, or 0.
int LF_ModuleInit(DDMContext* ctx, const LineFamily& f);

template <typename T>
T LF_Get(const char* row, size_t offset) {
  T v{};
  if (row) std::memcpy(&v, row + offset, sizeof v);
  return v;
}
template <typename T>
void LF_Put(char* row, size_t offset, T v) {
  std::memcpy(row + offset, &v, sizeof v);
}

// Accessors shared by the three tables (0 and an empty name without a row).
int32_t LF_UseNum(void* t);
int32_t LF_DispNum(void* t);
int32_t LF_Active(void* t);
int LF_SetActive(void* t, int32_t no);
int32_t LF_Number(const LineFamily& f, void* t, int32_t k);
const char* LF_Name(const LineFamily& f, void* t, int32_t k);
int32_t LF_AptNo(const LineFamily& f, void* t, int32_t k);
// The row's width, colour and ends read the aperture and level tables of ctx's
// design, which must be the design that holds t.
// Outer width X (or Y) of the row's aperture when it has one, else the i32 at ownAt.
int32_t LF_Width(DDMContext* ctx, const LineFamily& f, void* t, int32_t k, size_t ownAt, bool heightOfAperture);
int32_t LF_Colour(DDMContext* ctx, const LineFamily& f, void* t, int32_t k, int16_t level);
int LF_SquareEnds(DDMContext* ctx, const LineFamily& f, void* t, int32_t k);
// The design-wide mode of stored 1, 2, 3 in 'map'; 'fallback' for any other.
int LF_DispMode(DDMContext* ctx, const LineFamily& f, int32_t k, const int map[3], int (*fallback)(DDMContext*));
// Clears a row's type word except bit 5, its switch word, mode and name.
void LF_ClearTail(const LineFamily& f, char* row, size_t nameBytes);
