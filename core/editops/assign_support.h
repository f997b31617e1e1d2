// The assign entry's current part and pin name, and the assign edit's
// prefixes and marks.
#pragma once
#include <cstdint>

#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/nets/sym_place.h"
#include "core/qnt_api.h"

// Part status bit of the assign edit: its prefix is in the edit's table.
inline constexpr uint32_t kPartAssignEditMark = 0x4000000;

struct AssignPrefixRow {
  char prefix[kSymAssignBytes];
};
// The assign edit's state as these functions read it.
struct AssignEditState {
  char marker;  // the character a digit-first assign may end with
  int32_t count;
  const AssignPrefixRow* rows;
};

// The current part (the record of a part page; null clears); it follows its
// page and becomes null when the page is deleted. Returns the part.
QNT_API SymbolRec* DDM_PanAssSetQnSymAdr(SymbolRec* part);
QNT_API SymbolRec* DDM_PanAssGetQnSymAdr();
// The current pin name (null clears), cut to 127 bytes on a character
// boundary. Returns the library's buffer.
QNT_API const char* DDM_PanAssSetQnPinName(const char* name);
QNT_API const char* DDM_PanAssGetQnPinName();
// The letter prefix of an assign into 'out' (kSymAssignBytes): the
// characters before the first digit; for a digit-first assign the whole
// assign without trailing blanks, less a last character equal to 'marker'.
QNT_API void DDM_ChangeAssGetAlph(const char* assign, char* out, char marker);
// set: marks every part with an assign whose prefix is in the table
// (letter case aside) and unmarks the others; the number of parts with an
// assign. Not set: unmarks every part; 0.
QNT_API int32_t DDM_ChangeAssDspFlg(DDMContext* ctx, const AssignEditState* edit, int set);
// The placement page of the part whose part page this is, or null.
QNT_API SymPlace* DDM_ChangeAssGetSymPlace(DDMContext* ctx, const DataPH* partPage);
