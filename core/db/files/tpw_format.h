// The design-file layout shared by design files (.tpw), templates (.tqp), the
// pack's temporary file and the concurrent-design snapshot: a 32-byte header,
// a directory of 256 entries, then page records (the 112-byte page header as
// held in the store, followed by the page's data).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/pages/environ_table.h"
#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

constexpr int32_t kTpwDesignVersion = 16000008;
constexpr int32_t kTpwTemplateVersion = 10000;
constexpr int kTpwDirEntries = 256;
constexpr uint32_t kTpwHeaderBytes = 32;
constexpr uint32_t kTpwDirBytes = 4096;
constexpr uint32_t kTpwFirstRecord = kTpwHeaderBytes + kTpwDirBytes;  // 4128

#pragma pack(push, 4)
struct TPWFileHeader {
  int32_t version;
  int32_t zero4;
  char signature[4];  // "QNQV", no terminator
  int32_t formatMark;  // 1
  uint32_t fileSize;
  char zero20[12];
};

struct TPWDirEntry {
  DAMPageNo rootPage;  // 0 in an empty entry
  int32_t count;       // page records; 0 marks an empty entry
  uint32_t offset;     // file offset of the first record
  uint32_t bytes;      // total bytes of the records
};
#pragma pack(pop)

static_assert(sizeof(TPWFileHeader) == kTpwHeaderBytes);
static_assert(offsetof(TPWFileHeader, zero4) == 4);
static_assert(offsetof(TPWFileHeader, signature) == 8);
static_assert(offsetof(TPWFileHeader, formatMark) == 12);
static_assert(offsetof(TPWFileHeader, fileSize) == 16);
static_assert(offsetof(TPWFileHeader, zero20) == 20);
static_assert(sizeof(TPWDirEntry) == 16);
static_assert(offsetof(TPWDirEntry, count) == 4);
static_assert(offsetof(TPWDirEntry, offset) == 8);
static_assert(offsetof(TPWDirEntry, bytes) == 12);
static_assert(kTpwDirEntries * sizeof(TPWDirEntry) == kTpwDirBytes);

// The progress messages of long file operations: a phase text, and a step of
// a total. The sink decides how to show them (a progress box posts them).
constexpr uint32_t kTpwMsgPhase = 0x401;  // wParam 0, lParam the phase text (UTF-8)
constexpr uint32_t kTpwMsgStep = 0x402;   // wParam the step, lParam the total
struct DdmProgress {
  void (*post)(void* user, uint32_t message, intptr_t wParam, intptr_t lParam);
  void* user;
};

// The path record of the design-file functions: folder (ending in a backslash
// or empty) and file name, 260 bytes each, in stored (CP932, Windows) form.
using DdmPathRecord = EnvPathFile;

// Common messages of the readers.

inline constexpr const char* kTpwMsgWriteId = "FileID Write Error.";
