// The figure record: the one 60-byte record of figure lines, arcs, figure
// vias, flashes and part pins, its kinds and its status bits. Stored as it is
// in pages and design files, so every offset is fixed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/page_store.h"

// Kinds.
enum : int16_t {
  kFigKindLine = 1297,    // 0x511
  kFigKindArcCw = 1313,   // 0x521: clockwise from start to end
  kFigKindArcCcw = 1314,  // 0x522: counterclockwise from start to end
  kFigKindVia = 1328,     // 0x530
  kFigKindFlash = 1344,   // 0x540
};

// Status bits (shared in part with the other record kinds of the design).
enum : uint32_t {
  kFigDeleted = 0x80000000u,     // keeps its place until packing
  kFigInUse = 0x40000000u,       // taken by an edit in progress
  kFigHeld = 0x20000000u,        // highlighted
  kFigLineMode9 = 0x08000000u,   // line variant from file-form mode 9
  kFigPinPad = 0x01000000u,      // element of a pin pad
  kFigLineMode3 = 0x00800000u,   // line variant from file-form mode 3
  kFigTaperStart = 0x00400000u,  // taper mark at the start point
  kFigTaperEnd = 0x00200000u,    // taper mark at the end point
  kFigAcTaper = 0x00100000u,     // outline line of a taper
  kFigLineMode10 = 0x00080000u,  // line variant from file-form mode 10
  kFigArcMode2or11 = 0x00020000u,
  kFigMirrored = 0x00008000u,    // on the mirrored side: via numbers below 1024 use the swap level
  kFigLineOmitStart = 0x00008000u,  // lines and arcs, multi-part move: the start stays on a pin of a part that stays
  kFigLineOmitEnd = 0x00004000u,    // lines and arcs, multi-part move: the end likewise
  kFigViaNoMove = 0x00001000u,      // figure vias: the multi-part move does not take the via
  kFigAcTaperOnSignal = 0x00002000u,
  kFigHeldByOther = 0x00000800u,  // held by another designer (with kFigDeleted)
};

// Pages of figure records.
constexpr uint32_t kPageCodeFigLinePage = 0x24010;  // lines and arcs, key 1 = level
constexpr uint32_t kPageCodeFigViaPage = 0x14000;   // figure vias, under level 0
constexpr uint32_t kPageCodeFlashOnVia = 0x840B0;
constexpr uint32_t kPageCodeFlashOnPin = 0x840C0;
constexpr uint32_t kPageCodePartPinPage = 0x740A0;

#pragma pack(push, 1)
struct QNFigRec {
  uint32_t status;
  int16_t kind;
  int32_t tableNo;  // line-table number; via-table number; flash: aperture
  int32_t length;   // line: rounded length; arc: radius; else 0
  union {
    struct {
      int32_t dx;  // line: end - start
      int32_t dy;
    } d;
    struct {
      int32_t x, y;
    } centre;  // arc centre
    struct {
      int32_t x, y;
    } pos;  // via and flash position
  } p;
  union {
    struct {
      int32_t x1, y1, x2, y2;  // start and end of lines and arcs
    } ends;
    struct {
      int16_t zero;
      char name[14];  // at most 13 characters and a zero
    } via;
    struct {
      int16_t zero;
      int16_t origin;  // 1 made from a via, 0 from a line end
      char zeros[12];
    } flash;
  } u;
  int32_t phNet;  // -1 none
  int32_t lgNet;  // -1 none
  int16_t pinNo;  // -1 none
  DAMPageNo taperPage;  // figure-taper page of a line, else 0
  int32_t work;         // connection marks of the via collection
  int32_t elementNo;    // given at insertion
};
#pragma pack(pop)

static_assert(sizeof(QNFigRec) == 60);
static_assert(offsetof(QNFigRec, kind) == 4);
static_assert(offsetof(QNFigRec, tableNo) == 6);
static_assert(offsetof(QNFigRec, length) == 10);
static_assert(offsetof(QNFigRec, p.d.dx) == 14);
static_assert(offsetof(QNFigRec, p.d.dy) == 18);
static_assert(offsetof(QNFigRec, p.centre.y) == 18);
static_assert(offsetof(QNFigRec, p.pos.x) == 14);
static_assert(offsetof(QNFigRec, u.ends.x1) == 22);
static_assert(offsetof(QNFigRec, u.ends.y1) == 26);
static_assert(offsetof(QNFigRec, u.ends.x2) == 30);
static_assert(offsetof(QNFigRec, u.ends.y2) == 34);
static_assert(offsetof(QNFigRec, u.via.name) == 24);
static_assert(offsetof(QNFigRec, u.flash.origin) == 24);
static_assert(offsetof(QNFigRec, phNet) == 38);
static_assert(offsetof(QNFigRec, lgNet) == 42);
static_assert(offsetof(QNFigRec, pinNo) == 46);
static_assert(offsetof(QNFigRec, taperPage) == 48);
static_assert(offsetof(QNFigRec, work) == 52);
static_assert(offsetof(QNFigRec, elementNo) == 56);

// A figure record counts as deleted (a negative status word).
inline bool FigIsDeleted(const QNFigRec& r) { return (r.status & kFigDeleted) != 0; }
