// The footprint generators' engine: a generator's record (ChiGenParam) and
// the rows of the design's line, plane-line and aperture-size tables in, the
// part-library records (chi_format.h) and their header out; the checks the
// dialogs run before writing; the part-file writer. No Qt: the dialogs edit
// the record and call these.
//
// Lengths: u(v) is v mm in design units (v * 100000 in double, truncated);
// h(k) halves an integer toward zero. A chamfer or radius counts when it is
// at least one design unit, for the header as for the records, so a header
// always announces what follows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/db/parts/chi_format.h"
#include "dialogs/footprint/chi_gen_param.h"
#include "platform/msgbox.h"

enum class ChiGenKind : int { Qfp = 0, Sop = 1, Chip = 2, Bga = 3 };

// One row of the line or plane-line table copy, in the copy's order.
struct ChiGenLineRow {
  int32_t lineNo;
  int32_t apertureNo;  // 1-based row of the aperture-size table; 0 none
};
// One row of the aperture-size table copy (row a at index a - 1).
struct ChiGenAperture {
  int32_t size;  // design units
  int16_t shape;
};
struct ChiGenTables {
  std::vector<ChiGenLineRow> lines;
  std::vector<ChiGenLineRow> planeLines;
  std::vector<ChiGenAperture> apertures;
};

// A pad plane: its head and its point records (sides).
struct ChiGenPlane {
  ChiPlnHead head;
  std::vector<ChiLinRec> points;
};
// A generated part, in writing order: header, vias, pad lines, silk lines,
// outline lines, pad planes. The header's counts are those of the groups.
struct ChiGenPart {
  ChiHeader header{};
  std::vector<ChiViaRec> vias;
  std::vector<ChiLinRec> padLines;
  std::vector<ChiLinRec> silkLines;
  std::vector<ChiLinRec> outlineLines;
  std::vector<ChiGenPlane> planes;
};

// Design units of v millimetres, and an integer halved toward zero.
int32_t ChiGenU(double mm);
inline int32_t ChiGenH(int32_t k) { return k / 2; }

// The size (design units) of row 'index' of a line or plane-line table copy;
// -1 when the index names no row or the row has no aperture size.
int32_t ChiGenRowSize(const ChiGenTables& tables, const std::vector<ChiGenLineRow>& rows, int32_t index);

// --- Geometry. Each builds the whole part from the record: 0 and *out
// filled, or the id (zev::StringId) of the refusal and *out emptied. They
// assume the record passed ChiGenCheck; what would make a record that the
// file cannot hold (counts beyond 16 bits, rows without a size) is refused
// here too.
int ChiGenQfp(const ChiGenParam& p, const ChiGenTables& t, ChiGenPart* out);
int ChiGenSop(const ChiGenParam& p, const ChiGenTables& t, ChiGenPart* out);
int ChiGenChip(const ChiGenParam& p, const ChiGenTables& t, ChiGenPart* out);
int ChiGenBga(const ChiGenParam& p, const ChiGenTables& t, ChiGenPart* out);
int ChiGenBuild(ChiGenKind kind, const ChiGenParam& p, const ChiGenTables& t, ChiGenPart* out);

// --- Checks before "チャイルド登録" (Register) and "作業画面に展開" (Expand).
enum class ChiGenAction : int { Register = 0, Expand = 1 };
struct ChiGenCheckResult {
  std::vector<int> notices;  // shown first, in order, each in a plain box
  int refusal = 0;           // then this one, and nothing is written; 0 passes
  std::vector<int> missing;  // with a value not entered: the labels naming its field
};
// Runs the generator's checks in their order on the record: values that must
// be set, lengths, widths against lengths and pitch, notices, the pin-name
// prefix (a prefix beginning with a blank is emptied in the record), the
// silk and outline lines, the file's own limits.
ChiGenCheckResult ChiGenCheck(ChiGenKind kind, ChiGenParam* p, const ChiGenTables& t, ChiGenAction action);

// The folder typed by the user made into the stored form: a closing
// separator added when missing. 0, or the refusal id (empty, a ".."
// component, longer than the record holds).
int ChiGenFolderNormalise(const char* typed, char out[kChiGenFolderBytes]);
// 0 when the part name is one plain file name (no separator, not "." or
// ".."), else the refusal id.
int ChiGenPartNameCheck(const char* name);
// True when folder + name + ".chi" exists, names compared case-insensitively.
bool ChiGenPartExists(const char* folder, const char* name);

// --- Names.
// The pin name "%d" or "%s%d" (prefix switch on); false when it does not fit
// the 11 characters of the record's field.
bool ChiGenPinName(const ChiGenParam& p, int32_t pin, char out[kChiPinNameBytes]);
// BGA row names: the letters in use (A-Z without the skipped ones), the name
// of row r (A, B, ... then AA, AB, ...); empty when two letters do not reach.
std::string ChiGenBgaLetters(const char* skipped);
std::string ChiGenBgaRowName(const std::string& letters, int32_t row);
// The skipped-letter field's entry: commas skipped, letters upper-cased and
// kept (at most 7), sorted. False on any other character (the caller beeps
// and changes nothing). *shown gets the letters once each with commas
// (I,O,Q), or the text as entered when none was kept; *stored the sorted
// letters as kept (IIOQ).
bool ChiGenParseSkipped(const char* text, std::string* shown, char stored[kChiGenSkippedBytes]);

// --- The part file.
// The part's bytes exactly as the file holds them.
std::vector<unsigned char> ChiGenBytes(const ChiGenPart& part);
// Writes the part as folder + name + ".chi" (Windows-form folder with its
// closing separator): into a unique temporary file beside the target, renamed
// over it only when every record was written. 1; on any failure the
// generator's message box (owner, its captions), the temporary file deleted,
// the target as it was, 0.
int ChiGenWritePart(plat::Hwnd owner, ChiGenKind kind, const ChiGenPart& part, const char* folder, const char* name);
// Build and write in one: ChiGenBuild, its refusal shown in a plain box
// (0), else ChiGenWritePart.
int ChiGenMakePart(plat::Hwnd owner, ChiGenKind kind, const ChiGenParam& p, const ChiGenTables& t, const char* folder,
                   const char* name);
