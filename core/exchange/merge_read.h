// Reading the other design of a merge: its file, its head and directory with
// the merge's own checks and texts, and a walk over its pages (converted to
// the current layout, one at a time, nothing stored). The information read
// and the merge itself both walk the file through here.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/db/files/design_reader.h"
#include "core/exchange/merge_info.h"

struct EnvPathFile;
class ProgressPort;

// Results of the information read (0: the other design can be merged).
enum : int {
  kMergeReadFailed = 1,         // reported: open, head, directory, version, same-name shape
  kMergeReadPageBroken = -1,    // reported: a page that cannot be read
  kMergeReadShapeClash = -13,   // reported: same-name shape of another pin count
  kMergeReadLandDeclined = -14  // the user declined the defined-via land question
};

// The DAM codes of the directory's groups.
enum : uint32_t { kMergeGroupTables = 0, kMergeGroupBoard = 10, kMergeGroupShapes = 11 };

// The other design's file once its head and directory have passed.
struct MergeSource {
  TpwSource src;
  int32_t version = 0;
  TPWDirEntry dir[kTpwDirEntries] = {};
  int64_t totalPages = 0;
  // Where each page lies: its directory entry and its record's file offset
  // (page numbers of a good file are unique; the first record counts).
  struct Place {
    int entry;
    uint64_t offset;
  };
  std::unordered_map<DAMPageNo, Place> places;
};

// Opens folder + file of the path record. False after the system error for
// the caption.
bool MergeSource_Open(plat::Hwnd owner, const EnvPathFile* path, const char* caption, MergeSource* out);
void MergeSource_Close(MergeSource* s);

// The head, version and directory checks, each with its own message:
// kMergeReadFailed after the message, 0 when the file may be walked. Every
// entry's group must be tables, board, shapes or one of the two skipped
// groups (12, 13), and its records must lie within the file.
int MergeSource_Check(plat::Hwnd owner, const char* caption, MergeSource* s);

// One page of the walk: header (version nibble cleared, size that of the
// converted data) and data, valid only during the call.
struct MergePage {
  const DataPH* header;
  const void* data;
  uint32_t dataBytes;
  int entry;            // its directory entry (the DAM code of its root names the group)
  uint64_t fileOffset;  // where its record begins in the file
};
// 0 to go on; any other value ends the walk with that result.
using MergePageFn = int (*)(void* user, const MergePage& page);

// Walks the pages of the table, board and shape groups in file order (groups
// 12 and 13 are skipped), reporting the position to the port (null: none).
// The walk's result: 0 when every page was seen, the page function's value
// when it stopped the walk, kMergeReadPageBroken when a page could not be
// read (after "ファイルが壊れています.").
int MergeSource_Walk(plat::Hwnd owner, const char* caption, MergeSource* s, ProgressPort* progress, MergePageFn fn,
                     void* user);

// The same-name shape state of one reading (library-wide): the open design's
// shape of the name being read, its pin count, and 0 nothing pending, 1 the
// other design's pin page is awaited, 2 a pin page was compared.
struct MergeSameNameShape {
  std::string name;
  int32_t pins = 0;
  int state = 0;
};
MergeSameNameShape& MergeRead_SameNameShape();

// True when a signal string record's point slots lie within its length and
// its used points within its slots.
bool MergeRead_StringFits(const void* record);

// Whether the open design has a shape library at all: its name lookups
// would otherwise make an empty one, and the reading changes nothing.
bool MergeRead_HasShapeLibrary(DDMContext* ctx);

// The extent the reading starts from.
void MergeRead_ResetExtent(TpwMergeInfo* info);

// The page step of the information read (parts and figures, or the
// signal-line twin when signalOnly): what one page adds to info. 0 to go on,
// else the reading's result.
int MergeRead_CheckPage(plat::Hwnd owner, DDMContext* ctx, const char* caption, TpwMergeInfo* info,
                        const MergePage& page, bool signalOnly);
