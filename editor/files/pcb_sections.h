// The section readers of the board import and what they share: the open file
// with its size, the checks every section passes before it is read, the
// messages, the progress display and the two work tables.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/parts/chi_reader.h"
#include "core/db/store/design_context.h"
#include "editor/files/pcb_format.h"
#include "editor/shell/editor_strings.h"

struct PcbShapeKey {
  int32_t ordinal;
  int32_t key;
};
struct PcbPinOwner {
  int64_t first, last;  // running pin indices; last < first for a part without pins
  int32_t key;
};

// One import: the file (descriptor or bytes), the design and what the readers
// hand on to each other.
struct PcbImportRun {
  DDMContext* ctx = nullptr;
  ChiFile file;
  uint64_t fileSize = 0;
  MinMaxRect* extent = nullptr;
  bool aptCommon = false;
  std::vector<PcbShapeKey> shapeKeys;
  std::vector<PcbPinOwner> pinOwners;
  void* ci = nullptr;  // the design's common settings parts
  void* cl = nullptr;
  void* cc = nullptr;
  // Read errors by message, in the order they first came: shown once each,
  // with their count, when the sections are read.
  std::vector<std::pair<EditorStringId, int64_t>> readErrors;
};

// A run over a board file held in memory (the fuzz target, the benchmark and
// the tests read boards this way); the common settings parts are taken when
// the directory is read.
PcbImportRun PcbImportRunOnBytes(DDMContext* ctx, const void* data, size_t size, MinMaxRect* extent, bool aptCommon);

// Reads the directory and every section, then runs the passes. 1 when the
// directory was read to its end; 0 (message shown, owner 'owner') otherwise,
// also when the work file had no room for what the board holds (the store
// shows its message, then the import's failure is shown).
int PcbImportRunAll(PcbImportRun& run, plat::Hwnd owner);

// Steps after the sections: the design's name, the via display slots, the
// via rows per via layer, the flashes merged, the part corners, the common
// settings taken over and the parts and shapes made.
void PcbPassesAfterSections(PcbImportRun& run, plat::Hwnd owner);

// ---- Shared by the readers ----------------------------------------------------

// Notes a read error of a section (its message, caption "PCB 合成", error
// icon, is shown once per message with the count when the sections are
// read); 0.
int PcbReadError(PcbImportRun& run, EditorStringId message);
// Progress before record i of n.
void PcbProgress(EditorStringId label, int64_t i, int64_t n);
// 'n' bytes at the file's position into 'out'; false when the file does not
// hold them (nothing allocated then).
bool PcbReadBytes(PcbImportRun& run, std::vector<char>* out, uint64_t n);
// The whole of a section of fixed-size records: its record size must be
// 'recSize', its count 0..maxCount, and the file must hold it from its offset.
bool PcbReadFixedSection(PcbImportRun& run, const PcbDirEntry& e, int32_t recSize, int64_t maxCount,
                         std::vector<char>* out);
// A level that names a row of the design's level table.
bool PcbLevelKnown(PcbImportRun& run, int32_t level);

template <typename Rec>
const Rec* PcbRecords(const std::vector<char>& bytes) {
  return reinterpret_cast<const Rec*>(bytes.data());
}

// ---- Table sections -------------------------------------------------------------
int PcbReadCI(PcbImportRun& run, const PcbDirEntry& e);
int PcbReadCL(PcbImportRun& run, const PcbDirEntry& e);
int PcbReadCC(PcbImportRun& run, const PcbDirEntry& e);
int PcbReadViaTbl(PcbImportRun& run, const PcbDirEntry& e);  // both modes
int PcbReadFlashTbl(PcbImportRun& run, const PcbDirEntry& e);
int PcbReadLineTbl(PcbImportRun& run, const PcbDirEntry& e);
int PcbReadLevelTbl(PcbImportRun& run, const PcbDirEntry& e);
int PcbReadFontTbl(PcbImportRun& run, const PcbDirEntry& e);
int PcbReadInnerTbl(PcbImportRun& run, const PcbDirEntry& e);
// The common settings the design keeps elsewhere, after all sections.
void PcbCommonTakeOver(PcbImportRun& run);

// ---- Data sections --------------------------------------------------------------
int PcbReadVias(PcbImportRun& run, const PcbDirEntry& e);
int PcbReadLines(PcbImportRun& run, const PcbDirEntry& e);
int PcbReadTexts(PcbImportRun& run, const PcbDirEntry& e);
int PcbReadPlanes(PcbImportRun& run, const PcbDirEntry& e);
int PcbReadShapes(PcbImportRun& run, const PcbDirEntry& e);
int PcbReadParts(PcbImportRun& run, const PcbDirEntry& e);
int PcbReadFlashData(PcbImportRun& run, const PcbDirEntry& e);

int32_t PcbShapeKeyLookup(int32_t ordinal, const std::vector<PcbShapeKey>& table);
int32_t PcbPinOwnerKey(int64_t pinIndex, const std::vector<PcbPinOwner>& table);
