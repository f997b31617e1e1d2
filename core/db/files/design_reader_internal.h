// What the design-file modules share beyond their public calls.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/db/files/design_reader.h"

// The load-error notice of a file from a newer version: the text, the line
// pointing to the newest viewer, caption "読み込みエラー !", with the default beep.
void TPW_ShowLoadError(plat::Hwnd owner, const char* text);

// The record sink that re-creates each page in ctx's store under its number;
// the numbers of the pages made are appended to *made when given. A page the
// full store cannot take ends the read after the store's own box. Each page
// made is noted in *notes when given (TPW_NoteLoaded).
struct TpwLoadNotes;
struct TpwStoreSink {
  DDMContext* ctx;
  std::vector<DAMPageNo>* made;
  TpwLoadNotes* notes = nullptr;
};
int TPW_StoreRecord(void* user, DataPH* header, const void* data);

// Options of a plain read of ctx's design: owner, caption, mode.
TpwReadOptions TPW_Options(plat::Hwnd owner, const char* caption, DDMContext* ctx, TpwReadMode mode);
// Empties the store and ctx; the context keeps its owner window and instance.
void TPW_ClearDesign(DDMContext* ctx);
// Replaces the design of opt.ctx by the source's. The store is cleared once
// the file has passed its checks and is known to fit, and again when the read
// fails, so it never holds a part of the source. A design larger than the
// empty store is refused before the clear with a box that names the setting
// of the store's size; the open design then stays as it was.
int TPW_ReplaceDesign(const TpwSource& src, const TpwReadOptions& opt);

// The writer's check of a file it made: header, directory and record bounds
// as the reader checks them, and no page number twice.
bool TPW_CheckWritten(const TpwSource& src);
// The same check over what the writer wrote, without reading the file back:
// its size, the header and directory written and the header of each record
// in file order from the first record's place. A file read back from the
// system's cache holds these same bytes, so the answer is the same.
struct TpwWrittenRecord {
  DAMPageNo pageNo;
  uint32_t pageSize;
  uint32_t dataCode;
};
bool TPW_CheckWrittenRecords(uint64_t size, const TPWFileHeader& head, const TPWDirEntry* dir,
                             const std::vector<TpwWrittenRecord>& records);

// Folder and file of a path record joined, as a native path.
std::string TPW_NativePath(const DdmPathRecord* path);
// Builds a path record from a folder and a file name, putting a backslash
// between them when the folder is not empty, does not end in one and the name
// does not begin with one.
void TPW_MakePathRecord(const char* folder, const char* name, DdmPathRecord* out);
// Cuts the record's file name at its last '.' and stores the record as the
// design's path in the environment table.
void TPW_StoreDesignPath(DDMContext* ctx, DdmPathRecord* path);
// The computer name, at most 15 bytes, into a 16-byte field.
void TPW_ComputerName(char out[16]);
// Today as yyyymmdd and now as hhmmss (local time, from the platform clock).
void TPW_DateTime(int32_t* date, int32_t* time);
