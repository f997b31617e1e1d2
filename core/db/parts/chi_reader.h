// Reading part-library files (.chi) into the design: the shape page, its pad,
// line, text and plane pages, and the shape's registration in the index.
// The one codec of these files: writers add to chi_format.h and here.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/parts/chi_format.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// An open part-library file: a file descriptor opened by the caller, or bytes
// in memory; reads start at 'pos' and advance it.
struct ChiFile {
  int fd = -1;
  const unsigned char* data = nullptr;
  size_t size = 0;
  uint64_t pos = 0;
  bool broken = false;  // a section's count was refused: later sections are not read
};
QNT_API ChiFile ChiFileOnFd(int fd, uint64_t pos);
QNT_API ChiFile ChiFileOnMemory(const void* data, size_t size);
// Reads exactly n bytes at the position and advances it; false on a short
// read (the position is then unknown).
QNT_API bool ChiFileRead(ChiFile* f, void* buf, size_t n);

// Reads the file from its current position (or from *position, which then
// advances). Flag 0: only the header, giving out the body rectangle. Flag set:
// the whole shape is loaded and registered under shapeName. 1; 0 after
// "CHIfile Read Error." (caption, stop icon) for a short header, silently for
// version 300, or when the shape cannot be registered. A failed section shows
// "CL Read Error." and the loader goes on; the shape keeps what was read.
QNT_API int PartLoadChiShape(DDMContext* ctx, ChiFile* file, uint64_t* position, const char* shapeName,
                             int loadFlag, MinMaxRect* out, const char* caption);

// Section readers: 1, or 0 after a failed read (message shown) or allocation.
QNT_API int ChiReadVias(ChiFile* file, int32_t count, int32_t shapeKey, const char* caption);
QNT_API int ChiReadLines(ChiFile* file, int32_t count, int32_t shapeKey, const char* caption);
QNT_API int ChiReadTexts(DDMContext* ctx, ChiFile* file, int32_t count, int32_t shapeKey, const char* caption);
QNT_API int ChiReadPlanes(ChiFile* file, int32_t count, int32_t shapeKey, const char* caption);

// Puts every contour of a plane's points in chain order and counter-clockwise.
QNT_API void ChiPlaneOrient(int32_t count, ChiLinRec* points);
// One shape plane page from a head and its oriented points; null when not made.
QNT_API DataPH* ChiPlaneBuild(const ChiPlnHead* head, const ChiLinRec* points, int32_t count, int32_t shapeKey,
                              const char* caption);
