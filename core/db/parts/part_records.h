// The records of parts and shapes in both forms the design keeps: the QN form
// (shape page, shape element pages, placed-part page, part-pin page) that
// editing and drawing use, and the indexed form (shape index page, part-type
// page) that lookups, nets and the exchange interface use. Every page here is
// stored as it is in the work file and in design files, so every offset is a
// file offset within the page data (after the 112-byte page header).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"

// Page codes.
inline constexpr uint32_t kPageCodePdpClass = 0x2350;
inline constexpr uint32_t kPageCodeShape = 0x54040;      // ShapeRec, kind 96
inline constexpr uint32_t kPageCodeShapeVia = 0x54050;   // pads, kind 97
inline constexpr uint32_t kPageCodeShapeLine = 0x54060;  // lines and arcs, kind 98
inline constexpr uint32_t kPageCodeShapeText = 0x54070;  // texts, kind 99
inline constexpr uint32_t kPageCodeShapePlane = 0x54080; // planes, kind 100
inline constexpr uint32_t kPageCodeSymbol = 0x64090;     // SymbolRec, kind 101
inline constexpr uint32_t kPageCodeSymPinRec = 0x740A0;  // SymPinRec records, kind 102
inline constexpr uint32_t kPageCodeShapeIndex = 0x3010;  // FmtSymShape
inline constexpr uint32_t kPageCodeShapeInfo = 0x3020;   // ShapeInfo

// Data kinds of the QN form.
enum : int {
  kKindShape = 96, kKindShapeVia = 97, kKindShapeLine = 98, kKindShapeText = 99, kKindShapePlane = 100,
  kKindSymbol = 101, kKindSymPin = 102,
};

// Head word of shape element records, SymbolRec and SymPinRec.
enum : uint32_t {
  kPdpDeleted = 0x80000000u,
  kPdpInUse = 0x40000000u,
  kPdpHeld = 0x20000000u,
  kPdpInnerConnected = 0x04000000u,  // pins
  kPdpLocked = 0x02000000u,          // parts
  kPdpPinPad = 0x01000000u,          // element of a pin pad; on a part: pin display
  kPdpMirrorX = 0x00008000u,         // pins: the part is placed mirrored in x
  kPdpHeldByOther = 0x00000800u,     // with kPdpDeleted: held by another designer (parts and pins)
  kPdpPinCheck = 0x00000002u,        // shape vias: mark of the pin-name check
  kPdpCclProcessed = 0x00000004u,    // parts: numbered by the running assign renumbering
};
// Status of a shape plane page.
inline constexpr uint32_t kShapePlanePad = 0x1000;
inline constexpr uint32_t kShapePlaneDeleted = 0x8000;
// Flag bit 0 of index and information pages.
inline constexpr uint32_t kPdpIndexDeleted = 0x1;

// Side codes of a part.
inline constexpr int16_t kPdpSideFront = 1536;

// The page sizes the allocators start from.
inline constexpr int32_t kPdpSmallPage = 256;
inline constexpr int32_t kPdpSymbolPage = 300;
inline constexpr int32_t kShapeIndexDefaultCapacity = 64;

constexpr int32_t kShapeNameBytes = 66;
constexpr int32_t kSymAssignBytes = 18;
constexpr int32_t kSymPartNameBytes = 66;  // at most 65 bytes and a NUL
constexpr int32_t kPinNameBytes = 14;      // in a 60-byte pad or pin record
constexpr int32_t kInfoPinNameBytes = 32;  // in a part-type row

#pragma pack(push, 1)
struct PdpClass {
  int32_t nextShapeKey;
  int32_t nextPartKey;
  int32_t sortOrder;  // 0 none, 1 ascending, 2 descending
  int32_t made;
  char placedListColumns[8];  // "ABS"
  char partListColumns[8];    // "ABSZRMH"
};

struct ShapeRec {
  char name[kShapeNameBytes];
  int32_t body[4];  // min x, min y, max x, max y
  int32_t height;   // design units, -1 none
  int32_t zero86;
  int32_t indexElementNo;  // element number of the shape's FmtSymShape
};

struct SymbolRec {
  uint32_t head;
  int16_t side;
  int32_t shapeKey;
  int32_t body[8];     // four corners (x, y) as placed
  int32_t padArea[8];  // four corners (x, y) as placed
  int32_t x, y;        // placement point
  uint32_t placement;  // PlaceFlags
  char assignName[kSymAssignBytes];
  char partName[kSymPartNameBytes];
  int32_t moveWork;  // multi-part move: 1 while the part is taken whole
  int32_t elementNo;
};

struct FmtSymShape {
  uint32_t flags;
  uint32_t zero4;
  uint32_t zero8;
  char name[kShapeNameBytes];
  int16_t shapeKey;
  uint32_t zero80;
  uint32_t zero84;
  int32_t body[4];
  DAMPageNo shapePage;
  int32_t capacity;
  int32_t count;
  int32_t elementNo;
  // DAMPageNo pages[capacity] follow
};

struct ShapeInfoLink {
  int32_t ten;  // 10
  int16_t zero;
  DAMPageNo page;
};

struct ShapeInfoRow {
  int16_t pinNo;
  char pinName[kInfoPinNameBytes];
  char spare[kInfoPinNameBytes];
};

struct ShapeInfo {
  uint32_t flags;
  uint32_t zero4;
  uint32_t zero8;
  char name[kShapeNameBytes];  // part name
  int32_t zero78;
  int32_t pinCount;
  uint32_t flags2;  // 6 when made
  ShapeInfoLink links[4];
  // ShapeInfoRow rows[pinCount] follow
};
#pragma pack(pop)

static_assert(sizeof(PdpClass) == 32);
static_assert(offsetof(PdpClass, nextPartKey) == 4);
static_assert(offsetof(PdpClass, sortOrder) == 8);
static_assert(offsetof(PdpClass, made) == 12);
static_assert(offsetof(PdpClass, placedListColumns) == 16);
static_assert(offsetof(PdpClass, partListColumns) == 24);

static_assert(sizeof(ShapeRec) == 94);
static_assert(offsetof(ShapeRec, body) == 66);
static_assert(offsetof(ShapeRec, height) == 82);
static_assert(offsetof(ShapeRec, zero86) == 86);
static_assert(offsetof(ShapeRec, indexElementNo) == 90);

static_assert(sizeof(SymbolRec) == 178);
static_assert(offsetof(SymbolRec, side) == 4);
static_assert(offsetof(SymbolRec, shapeKey) == 6);
static_assert(offsetof(SymbolRec, body) == 10);
static_assert(offsetof(SymbolRec, padArea) == 42);
static_assert(offsetof(SymbolRec, x) == 74);
static_assert(offsetof(SymbolRec, placement) == 82);
static_assert(offsetof(SymbolRec, assignName) == 86);
static_assert(offsetof(SymbolRec, partName) == 104);
static_assert(offsetof(SymbolRec, moveWork) == 170);
static_assert(offsetof(SymbolRec, elementNo) == 174);
static_assert(kDataPHBytes + sizeof(SymbolRec) == 290);  // what a change of the part reports

static_assert(sizeof(FmtSymShape) == 120);
static_assert(offsetof(FmtSymShape, name) == 12);
static_assert(offsetof(FmtSymShape, shapeKey) == 78);
static_assert(offsetof(FmtSymShape, zero80) == 80);
static_assert(offsetof(FmtSymShape, body) == 88);
static_assert(offsetof(FmtSymShape, shapePage) == 104);
static_assert(offsetof(FmtSymShape, capacity) == 108);
static_assert(offsetof(FmtSymShape, count) == 112);
static_assert(offsetof(FmtSymShape, elementNo) == 116);

static_assert(sizeof(ShapeInfoLink) == 10);
static_assert(sizeof(ShapeInfoRow) == 66);
static_assert(sizeof(ShapeInfo) == 130);
static_assert(offsetof(ShapeInfo, name) == 12);
static_assert(offsetof(ShapeInfo, zero78) == 78);
static_assert(offsetof(ShapeInfo, pinCount) == 82);
static_assert(offsetof(ShapeInfo, flags2) == 86);
static_assert(offsetof(ShapeInfo, links) == 90);
static_assert(offsetof(ShapeInfo, links[0].page) == 96);

// Shape pads and part pins are 60-byte figure records (via form).
using SymPinRec = QNFigRec;

inline DAMPageNo* ShapeIndexPages(FmtSymShape* s) { return reinterpret_cast<DAMPageNo*>(s + 1); }
inline ShapeInfoRow* ShapeInfoRows(ShapeInfo* s) { return reinterpret_cast<ShapeInfoRow*>(s + 1); }
inline uint32_t ShapeIndexBytes(int32_t capacity) { return uint32_t(sizeof(FmtSymShape)) + 4u * uint32_t(capacity); }
inline uint32_t ShapeInfoBytes(int32_t pins) { return uint32_t(sizeof(ShapeInfo)) + 66u * uint32_t(pins); }

// Records of a page given by its header.
template <typename T>
inline T* PdpRecords(DataPH* h) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(h) + kDataPHBytes);
}
