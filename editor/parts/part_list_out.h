// The parts list (".cmp" all parts, ".cmt" component side, ".cmb" solder
// side) and the mounter list with the parts' mount origins (".mo", ".mot",
// ".mob"): one line per placed part, its columns and sort keys chosen by the
// letters of the design's part class (A assign, B part name, S symbol,
// Z coordinates, R angle, K whole degrees, M mirror, H placement mark).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/parts/placed_parts_list.h"
#include "platform/msgbox.h"

// The file the save dialog chose: folder (with its final backslash) and name,
// stored form.
struct PartListOutFile {
  char folder[260];
  char name[260];
};

// Output kinds: 1 .cmp, 2 .cmt, 3 .cmb, 4 .mo, 5 .mot, 6 .mob.
// The kind a file name's extension gives (without case; any other: 6).
int PartListOut_KindOfName(const std::string& name);
// Whether a part of the given placement mark and placement word is written
// in the kind's list.
bool PartListOut_Takes(int kind, int32_t side, int32_t placement);

// A name for a sort key: trailing blanks cut, blanks inserted in front of its
// first digit (or at its end) up to the width, so that R2 sorts before R10.
// A name as long as the width stays as it is; a longer one is cut to the width.
std::string PartListPadName(const char* name, size_t width);
// A row's sort key of the letters (at most seven, ended by a zero byte); at
// most 175 bytes.
std::string PartListSortKey(const PartListRow& row, const char* letters);

// The rows of the kind in page order, their sort keys built. Mounter kinds
// take as position the mount origin ("MO" text of the shape, the last page
// holding one wins); the parts without one keep their origin and are listed,
// as stored, in *missing (assign, part name, symbol).
struct PartListMissing {
  std::string assign, partName, symbol;
};
std::vector<PartListRow> PartList_Collect(int kind, const char* keyLetters, std::vector<PartListMissing>* missing);
// Orders the rows by their keys (1 ascending, 2 descending, without case;
// equal keys keep their order); direction 0 or empty letters leave them.
void PartList_Sort(std::vector<PartListRow>& rows, int direction, const char* keyLetters);
// One line of the columns (CR LF ended), coordinates from the origin.
std::string PartList_Line(const PartListRow& row, const char* columns, int32_t originX, int32_t originY);
// Writes the lines to the stored path with the messages; 1 when all were
// written.
int PartList_WriteFile(plat::Hwnd owner, const std::vector<PartListRow>& rows, const char* columns,
                       const std::string& storedPath);

// The save dialog of the kind after its explanation: 1 with the file in
// *rec, 0 on cancel. A null record uses the module's own.
int PartListOut_FileDialog(plat::Hwnd owner, void* rec, int kind);
// Collects, sorts and writes the chosen file (null: the module's record).
void PartListOut_Write(void* rec);
