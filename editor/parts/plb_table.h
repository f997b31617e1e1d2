// The part table file (.plb): one part a line, "[part/symbol/comment]", in
// CP932. The table in memory is one heap block (MemAlloc) of a head and the
// rows; the dialog that reads or makes it frees it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/msgbox.h"

inline constexpr int32_t kPlbNameBytes = 66;     // at most 64 bytes and a NUL
inline constexpr int32_t kPlbCommentBytes = 22;  // at most 20 bytes and a NUL
inline constexpr int32_t kPlbNameMax = 64;
inline constexpr int32_t kPlbCommentMax = 20;

struct PlbRow {
  int32_t flag;  // 0 live, 1 deleted in the dialog (kept, never written)
  char partName[kPlbNameBytes];
  char symbolName[kPlbNameBytes];  // the part-library file without ".chi"
  char comment[kPlbCommentBytes];  // also the inner-layer conduction text
};

// In memory only.
struct PlbTable {
  int32_t loaded;      // 1 once a dialog read it from a file
  PlbRow* rowBuffer;   // where the pick dialog copies the chosen row, or null
  int32_t count;       // rows, deleted ones included
  PlbRow rows[1];      // count of them
};

char* PlbRowPartName(PlbRow* row);
char* PlbRowSymbolName(PlbRow* row);

// Bytes of a table of n rows (at least one row's room).
size_t PlbTableBytes(int32_t n);

// Reads the file (a stored path, CP932): a new table, or null when it cannot
// be opened, memory runs out, or a line is not a row. A missing or too long
// name or comment says so with its line number (once, at the first bad
// line); a line without '[', '/' or ']' fails silently. No rows: null.
PlbTable* PlbFileRead(plat::Hwnd owner, const char* path);
// Writes every live row, fields without their trailing blanks (an empty one
// as one blank), CR LF ends. The table, or null when the file cannot be made.
PlbTable* PlbFileWrite(plat::Hwnd owner, const char* path, PlbTable* table);

// Sorts the rows in place: key 0 part name, 1 symbol name (letter case
// ignored), 2 comment (byte by byte). The table.
PlbTable* PlbTableSort(plat::Hwnd owner, PlbTable* table, int32_t key);
// The item to select after 'selected' (-1: none) whose live row holds the
// text in a name or its comment, trying the items after it and then those
// before it; -1 when none.
int32_t PlbTableSearch(const std::vector<const PlbRow*>& items, int32_t selected, const char* text);
