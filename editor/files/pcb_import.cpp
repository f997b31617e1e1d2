// The board import: the directory, the dispatch of its sections, and what
// the readers share.
//
// NOTES ON THE DESIGN
//
// (1) The file is untrusted. Every count, size and offset is checked against
//     the file and the tables before anything is allocated or written; a
//     failed check is a read error of its section at that point, and the
//     import goes on with the next entry.
// (2) A head entry whose count runs past the file ends in "HDR2 Read Error."
//     at the first entry the file does not hold, so it needs no check of its
//     own.
// (3) Flash data is read last, when every part's pin range is known.
// (4) A section's read error is counted, not shown at once: a file of many
//     bad entries gives one box per message, with its count, once the
//     sections are read (before a directory error's own box).
// (5) A full work file ends the run: what the board holds would be imported
//     only in part. The store has shown its message; the import's failure
//     follows and the caller drops what was stored.
#include "editor/files/pcb_import.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "core/db/pages/common_settings.h"
#include "core/db/store/page_store.h"
#include "core/tables/level_table.h"
#include "core/tables/table_row_at.h"
#include "editor/files/pcb_sections.h"
#include "editor/shell/status_bar.h"
#include "platform/os_file.h"
#include "platform/sjis.h"

namespace {

int Message(plat::Hwnd owner, EditorStringId id) {
  plat::MessageBox(owner, EDT_LoadString(id), EDT_LoadString(EDS_PCB_CAPTION), plat::MB_OK | plat::MB_ICONERROR);
  return 0;
}

void ShowReadErrors(PcbImportRun& run) {
  for (const auto& [message, count] : run.readErrors) {
    if (count == 1) {
      Message(nullptr, message);
      continue;
    }
    char text[256];
    std::snprintf(text, sizeof text, EDT_LoadString(EDS_PCB_ERROR_COUNT), EDT_LoadString(message),
                  static_cast<long long>(count));
    plat::MessageBox(nullptr, text, EDT_LoadString(EDS_PCB_CAPTION), plat::MB_OK | plat::MB_ICONERROR);
  }
  run.readErrors.clear();
}

bool NoRoom() { return DAM_GetDamError() == kDamErrFull; }

int Failed(PcbImportRun& run, plat::Hwnd owner, EditorStringId message) {
  ShowReadErrors(run);
  return Message(owner, message);
}

int Import(DDMContext* ctx, plat::Hwnd owner, int fd, MinMaxRect* extent, bool aptCommon) {
  PcbImportRun run;
  run.ctx = ctx;
  run.file = ChiFileOnFd(fd, 0);
  long long size = plat::os::FileSize(fd);
  run.fileSize = size > 0 ? uint64_t(size) : 0;
  run.extent = extent;
  run.aptCommon = aptCommon;
  return PcbImportRunAll(run, owner);
}

bool ReadEntry(PcbImportRun& run, int64_t i, PcbDirEntry* e) {
  run.file.pos = uint64_t(i) * sizeof(PcbDirEntry);
  return ChiFileRead(&run.file, e, sizeof *e);
}

void Dispatch(PcbImportRun& run, const PcbDirEntry& e) {
  run.file.pos = e.offset < 0 ? run.fileSize + 1 : uint64_t(e.offset);  // a negative offset reads nothing
  switch (e.id) {
    case kPcbCI: PcbReadCI(run, e); break;
    case kPcbCL: PcbReadCL(run, e); break;
    case kPcbCC: PcbReadCC(run, e); break;
    case kPcbViaTbl: PcbReadViaTbl(run, e); break;
    case kPcbFlashTbl: PcbReadFlashTbl(run, e); break;
    case kPcbLineTbl: PcbReadLineTbl(run, e); break;
    case kPcbLevelTbl: PcbReadLevelTbl(run, e); break;
    case kPcbFontTbl: PcbReadFontTbl(run, e); break;
    case kPcbVias: PcbReadVias(run, e); break;
    case kPcbLines:
    case kPcbMoreLines: PcbReadLines(run, e); break;
    case kPcbTexts: PcbReadTexts(run, e); break;
    case kPcbPlanes: PcbReadPlanes(run, e); break;
    case kPcbShapes: PcbReadShapes(run, e); break;
    case kPcbParts: PcbReadParts(run, e); break;
    case kPcbInnerTbl: PcbReadInnerTbl(run, e); break;
    default: break;
  }
}

}  // namespace

int PcbImport(DDMContext* ctx, plat::Hwnd owner, int fd, MinMaxRect* extent) {
  return Import(ctx, owner, fd, extent, false);
}

int PcbImportAptCommon(DDMContext* ctx, plat::Hwnd owner, int fd, MinMaxRect* extent) {
  return Import(ctx, owner, fd, extent, true);
}

PcbImportRun PcbImportRunOnBytes(DDMContext* ctx, const void* data, size_t size, MinMaxRect* extent, bool aptCommon) {
  PcbImportRun run;
  run.ctx = ctx;
  run.file = ChiFileOnMemory(data, size);
  run.fileSize = size;
  run.extent = extent;
  run.aptCommon = aptCommon;
  return run;
}

int PcbImportRunAll(PcbImportRun& run, plat::Hwnd owner) {
  if (!run.ctx) return 0;
  WPSHandle store = run.ctx->dam ? run.ctx->dam->store : WPSHandle{};
  run.ci = CCC_GetCI(store);
  run.cl = CCC_GetCL(store);
  run.cc = CCC_GetCC(store);
  DAM_SetDamError(kDamErrNone);
  PcbDirEntry head{};
  if (!ReadEntry(run, 0, &head)) return Failed(run, owner, EDS_PCB_HDR1_ERROR);
  PcbDirEntry flashes{};
  bool haveFlashes = false;
  for (int64_t i = 1; i < head.recSize; ++i) {
    PcbDirEntry e{};
    if (!ReadEntry(run, i, &e)) return Failed(run, owner, EDS_PCB_HDR2_ERROR);
    if (e.id == kPcbFlashData) {
      flashes = e;
      haveFlashes = true;
      continue;
    }
    Dispatch(run, e);
    if (NoRoom()) return Failed(run, owner, EDS_PCB_NO_ROOM_FAILED);
  }
  run.shapeKeys.clear();
  if (haveFlashes && flashes.offset > 0) {
    run.file.pos = uint64_t(flashes.offset);
    PcbReadFlashData(run, flashes);
    if (NoRoom()) return Failed(run, owner, EDS_PCB_NO_ROOM_FAILED);
  }
  run.pinOwners.clear();
  ShowReadErrors(run);
  PcbPassesAfterSections(run, owner);
  if (NoRoom()) return Message(owner, EDS_PCB_NO_ROOM_FAILED);
  return 1;
}

// ---- Shared by the readers ------------------------------------------------------

int PcbReadError(PcbImportRun& run, EditorStringId message) {
  for (auto& [seen, count] : run.readErrors)
    if (seen == message) {
      ++count;
      return 0;
    }
  run.readErrors.emplace_back(message, 1);
  return 0;
}

void PcbProgress(EditorStringId label, int64_t i, int64_t n) {
  if (n <= 0) return;
  auto step = static_cast<int>(double(i) * 20.0 / double(n) + 0.5);
  // Only a new step is shown: sections of many records ask once per record.
  static thread_local std::pair<int, int> shown{-1, -1};
  if (shown == std::pair<int, int>{label, step}) return;
  shown = {label, step};
  SBAR_ShowProgress(plat::ToSjis(EDT_LoadString(label)).c_str(), step, 20);
}

bool PcbReadBytes(PcbImportRun& run, std::vector<char>* out, uint64_t n) {
  if (run.file.pos > run.fileSize || run.fileSize - run.file.pos < n) return false;
  out->resize(size_t(n));
  return ChiFileRead(&run.file, out->data(), size_t(n));
}

bool PcbReadFixedSection(PcbImportRun& run, const PcbDirEntry& e, int32_t recSize, int64_t maxCount,
                         std::vector<char>* out) {
  if (e.recSize != recSize || e.count < 0 || e.count > maxCount || e.offset < 0) return false;
  return PcbReadBytes(run, out, uint64_t(e.count) * uint64_t(recSize));
}

bool PcbLevelKnown(PcbImportRun& run, int32_t level) {
  DataPH* levels = DDM_Open_LevelTable(run.ctx);
  return level >= 0 && TBL_PageRowAt(levels, kLevelRowsOffset, kLevelRowBytes, level) != nullptr;
}
