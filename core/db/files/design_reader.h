// The one reader of design-file records (design files, templates, the pack's
// temporary file and, for the merge and comparison tools, second files that are merged or
// compared). It checks the header, the directory and every record's size and
// page number against the file before it reads or allocates anything, then
// hands each record, converted to the current page layout, to a sink.
#pragma once
#include <cstdint>
#include <string>

#include "core/db/files/tpw_format.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Where the bytes come from: an open file, or a block in memory.
struct TpwSource {
  int fd = -1;                    // the file, when mem is null
  const uint8_t* mem = nullptr;   // the bytes, when given
  uint64_t size = 0;              // bytes of the file or block
};

// Opens the native path for reading; false (errno set) when it cannot.
QNT_API bool TPW_OpenSource(const std::string& nativePath, TpwSource* src);
QNT_API void TPW_CloseSource(TpwSource* src);
// Reads exactly n bytes at 'offset'; false for a short or failed read.
QNT_API bool TPW_SourceRead(const TpwSource& src, uint64_t offset, void* buf, size_t n);
// The n bytes at 'offset' where they can be read in place: in the block, or
// in the read window of a file (valid until the next read of any source on
// this thread). Null when they lie outside the source, cannot be read, or are
// more than a window holds (read them with TPW_SourceRead then).
QNT_API const uint8_t* TPW_SourceView(const TpwSource& src, uint64_t offset, size_t n);

// Receives one record: its header (version nibble cleared, size field that of
// the converted data) and data, valid only during the call (it may lie in
// the reader's window). 1 to go on; 0 when the record cannot be taken (the
// reader then shows the refusal messages and fails); -1 when it cannot be
// taken and the sink has said why (the reader fails without more boxes).
using TpwRecordSink = int (*)(void* user, DataPH* header, const void* data);

enum TpwReadMode : int {
  kTpwReadDesign = 0,    // every entry; empty page numbers reported and skipped
  kTpwReadTemplate = 1,  // the first non-empty entry, table pages only
};

struct TpwReadOptions {
  plat::Hwnd owner = nullptr;
  const char* caption = "";
  DDMContext* ctx = nullptr;          // handed to the version conversion
  DdmProgress* progress = nullptr;    // null: no progress messages
  TpwReadMode mode = kTpwReadDesign;
  int checkMode = 0;                  // 1: refuse files older than version 15
  int32_t* versionOut = nullptr;      // 0, then the header's version once it passed
  bool* newerFileOut = nullptr;       // set when the file is of a newer version
  // Called once every check has passed, before the first record is handed
  // on, with the store room the records take (DamLoadRoom); 0 stops the read
  // (the reader then shows nothing more and fails).
  int (*ready)(void* user, uint64_t roomNeeded) = nullptr;
  void* readyUser = nullptr;
  // Second files read by the dialog library's tools: the header's signature
  // is not required (the format mark and the size still are).
  bool skipSignature = false;
  // No message boxes of the reader's own: the caller tells the user.
  bool quiet = false;
  // Bit n set: directory entries of DAM code n (below 32) are checked like
  // every entry but their records are not read.
  uint32_t skipGroups = 0;
};

// Reads the whole source into the sink. 1 when every record was read; 0 after
// the messages of the failing check (nothing was handed to the sink when the
// header, the directory or any record's size or page number was out of range).
QNT_API int TPW_ReadRecords(const TpwSource& src, const TpwReadOptions& opt, TpwRecordSink sink, void* user);

// Reads the design file 'path' (folder + file joined) into the open design
// without clearing it, every page under its stored number, then repairs what
// it read as a load does: list entries naming no page go (one box), the
// numbers the lists name are not handed out again, and key links no page
// confirms go. 1 on success; 0 when the file cannot be opened, fails a check
// or names a page the design already has: the design is then as it was
// (pages already taken from the file are deleted again).
QNT_API int DDM_ReadTPWInto(plat::Hwnd owner, DDMContext* ctx, const DdmPathRecord* path, const char* caption);
