// File-form records of board files of the earlier product and of part-library
// files, and their conversion into the records of the design: each point is
// rotated about the origin by whole degrees r, then moved by (ox, oy); an
// extents rectangle given by the caller grows by every converted point.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SymbolRec;

#pragma pack(push, 1)
// Line or arc, 44 bytes.
struct FilLineRec {
  uint16_t mode;  // 0x80 arc; low four bits the line mode; 0x100/0x200 taper at start/end
  int16_t reserved2;
  int32_t x1, y1, x2, y2;
  int32_t a, b;    // line: dx, dy; arc: centre
  int32_t length;  // line: length; arc: radius
  int16_t reserved32;
  uint16_t lineNo;
  int16_t phNet;
  int16_t pinNo;
  int16_t reserved40;
  int16_t lgNet;
};
// Taper, as far as it is read.
struct FilTaperRec {
  int16_t reserved0[2];
  int16_t flags;     // 0x10: at the line's end point, else at its start
  int16_t sideWord;  // bit 14: the whole-line flag
  int16_t reserved8;
  int32_t length;
  int32_t reserved14;
  int16_t reserved18;
  int32_t tx, ty;    // taper point: the pad centre
  int32_t padWord;   // half the pad's width
  int16_t level;
};
// Via, pin or flash, 32 bytes.
struct FilViaRec {
  uint16_t mode;  // low four bits 1 = pin pad; 0x40 mirrored (pins)
  int16_t reserved2;
  int32_t x, y;
  uint16_t number;  // via-table number, or aperture number of a flash
  int16_t reserved14;
  int16_t phNet;
  int16_t pinNo;
  char name[8];  // flash: i16 origin word at 20
  int16_t lgNet;
  int16_t reserved30;
};
// Text: the head common to board files and part-library files; n codes from 58.
struct FilTextRec {
  char corners[36];
  int32_t x, y;
  int32_t height;
  int16_t level;
  uint16_t textLineNo;
  uint16_t mirror;
  uint16_t angle;  // 1/10 degree
  uint16_t count;
  uint16_t codes[16];
};
// Part.
struct FilPartRec {
  int32_t reserved0;
  int32_t corner[4][2];  // at 4/8, 12/16, 20/24, 28/32
  int32_t x, y;
  int16_t mirror;  // negative: mirrored
  uint16_t angle;  // 1/10 degree
  char reserved48[6];
  char assignName[10];
  char partName[32];
};
// Head of a polygon and its 40-byte point records.
struct FilPolyHead {
  char reserved0[4];
  int16_t hatch;
  char reserved6[8];
  uint16_t planeLineNo;
  int16_t net;
  int16_t pinNo;
};
struct FilPolyPoint {
  uint32_t mode;  // 0x80 arc, 0x200 last of the contour, 0x1000 reversed; 0x4000 and above skipped
  int32_t x1, y1, x2, y2;
  int32_t cx, cy;
  int32_t radius;  // the segment length of a straight side
  char reserved32[8];
};
#pragma pack(pop)
static_assert(sizeof(FilLineRec) == 44);
static_assert(offsetof(FilTaperRec, length) == 10);
static_assert(offsetof(FilTaperRec, tx) == 20);
static_assert(offsetof(FilTaperRec, padWord) == 28);
static_assert(offsetof(FilTaperRec, level) == 32);
static_assert(offsetof(FilLineRec, a) == 20);
static_assert(offsetof(FilLineRec, length) == 28);
static_assert(offsetof(FilLineRec, lineNo) == 34);
static_assert(offsetof(FilLineRec, phNet) == 36);
static_assert(offsetof(FilLineRec, pinNo) == 38);
static_assert(offsetof(FilLineRec, lgNet) == 42);
static_assert(sizeof(FilViaRec) == 32);
static_assert(offsetof(FilViaRec, number) == 12);
static_assert(offsetof(FilViaRec, phNet) == 16);
static_assert(offsetof(FilViaRec, pinNo) == 18);
static_assert(offsetof(FilViaRec, name) == 20);
static_assert(offsetof(FilViaRec, lgNet) == 28);
static_assert(offsetof(FilTextRec, x) == 36);
static_assert(offsetof(FilTextRec, height) == 44);
static_assert(offsetof(FilTextRec, textLineNo) == 50);
static_assert(offsetof(FilTextRec, mirror) == 52);
static_assert(offsetof(FilTextRec, angle) == 54);
static_assert(offsetof(FilTextRec, count) == 56);
static_assert(offsetof(FilTextRec, codes) == 58);
static_assert(offsetof(FilPartRec, x) == 36);
static_assert(offsetof(FilPartRec, mirror) == 44);
static_assert(offsetof(FilPartRec, angle) == 46);
static_assert(offsetof(FilPartRec, assignName) == 54);
static_assert(offsetof(FilPartRec, partName) == 64);
static_assert(offsetof(FilPolyHead, hatch) == 4);
static_assert(offsetof(FilPolyHead, planeLineNo) == 14);
static_assert(offsetof(FilPolyHead, net) == 16);
static_assert(offsetof(FilPolyHead, pinNo) == 18);
static_assert(sizeof(FilPolyPoint) == 40);
static_assert(offsetof(FilPolyPoint, radius) == 28);

// A point of a file-form record placed: rotated by r degrees, then moved.
QNT_API FmtXY FIL_PlacePoint(int32_t x, int32_t y, int32_t ox, int32_t oy, int32_t r);

QNT_API int FIL_LineConvertQNtoPDL(QNFigRec* out, const FilLineRec* in, MinMaxRect* ext, int32_t ox, int32_t oy,
                                   int32_t r);
// The character count is cut to what the record holds (16 codes of a file
// record, 62 of a text record).
QNT_API int FIL_TextConvertQNtoPDT(DDMContext* ctx, TextRec* out, const FilTextRec* in, MinMaxRect* ext, int32_t ox,
                                   int32_t oy, int32_t r);
// The same with the codes taken from 'codes', which holds 'room' of them.
QNT_API int FIL_TextConvertCodes(DDMContext* ctx, TextRec* out, const FilTextRec* in, const uint16_t* codes,
                                 int32_t room, MinMaxRect* ext, int32_t ox, int32_t oy, int32_t r);
QNT_API int FIL_ViaConvertQNtoPDL(QNFigRec* out, const FilViaRec* in, MinMaxRect* ext, int32_t ox, int32_t oy,
                                  int32_t r);
QNT_API int FIL_PinConvertQNtoPDL(QNFigRec* out, const FilViaRec* in, int32_t ox, int32_t oy, int32_t r);
QNT_API int FIL_FlashConvertQNtoPDF(QNFigRec* out, const FilViaRec* in, int32_t reserved, int32_t ox, int32_t oy,
                                    int32_t r);
// One contour from *index on: the head, the closing record, then the points.
// Reads no point record at or beyond 'end' and writes at most vertexCount + 1
// entries; returns the record after the contour's last one (or 'end').
QNT_API const FilPolyPoint* FIL_SetOnePolygonToPZB(PzbRec* out, int32_t* index, uint16_t headCode,
                                                   int32_t vertexCount, const FilPolyHead* head,
                                                   const FilPolyPoint* first, const FilPolyPoint* end,
                                                   MinMaxRect* ext, int32_t ox, int32_t oy, int32_t r);
QNT_API int FIL_SymConvertQNtoPDP(SymbolRec* out, const FilPartRec* in, int32_t shapeKey, int32_t ox, int32_t oy,
                                  int32_t r, int noAssignName);

// Registers the taper as a figure taper of the line (its taperPage link names
// the page): 1, or 0 when it could not be stored. The taper's element number
// is left to whoever inserts and announces the line.
QNT_API int DDM_QNTaperToFigTaper(DDMContext* ctx, uint16_t lineMode, const FilTaperRec* taper, QNFigRec* line);
