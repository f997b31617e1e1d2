// Records of the earlier product's board files (.PCB): the section directory
// at offset 0, the shared line and plane forms, and the records of the table
// and data sections. Little-endian, packed; names Shift-JIS, NUL-terminated
// inside their fields.
#pragma once
#include <cstddef>
#include <cstdint>

// Section ids.
enum : int32_t {
  // The import sends 301 and 1200 to the same line reader. It holds back 1300 wherever it stands
  // in the directory and reads it after the others; if the id occurs twice, the last entry counts.
  kPcbCI = 10, kPcbCL = 20, kPcbCC = 30, kPcbViaTbl = 40, kPcbFlashTbl = 50, kPcbLineTbl = 60,
  kPcbLevelTbl = 70, kPcbFontTbl = 80, kPcbVias = 201, kPcbLines = 301, kPcbTexts = 400, kPcbPlanes = 501,
  kPcbShapes = 601, kPcbParts = 701, kPcbInnerTbl = 901, kPcbMoreLines = 1200, kPcbFlashData = 1300,
};

// Mode bits shared by every element record.
enum : uint16_t {
  // The kind is a number in the low four bits, 0 to 15, and the rest are flags. kPcbTaperFollows
  // covers two bits, and kPcbNotStandAlone is kPcbTaperRec and kPcbDeleted together.
  kPcbKindMask = 0x000F, kPcbArc = 0x0080, kPcbContourEnd = 0x0200, kPcbTaperFollows = 0x0C00,
  kPcbTaperRec = 0x4000, kPcbDeleted = 0x8000, kPcbNotStandAlone = 0xC000,
};
// True only when both top bits are clear: 0x0203 passes, while 0x4003 (a taper record) and 0x8003
// (a deleted one) do not.
inline bool PcbLive(uint16_t mode) { return !(mode & kPcbNotStandAlone); }

// Index pairs of shapes and parts: 0xFFFF in either index means none.
constexpr uint16_t kPcbNoIndex = 0xFFFF;

#pragma pack(push, 1)
// Entry i lies at byte i * 16 of the file. Entry 0 is the head, and a head recSize of 5 means that
// entries 1 to 4 follow, at bytes 16 to 79.
struct PcbDirEntry {
  int32_t id;
  // In the other entries this is the size of one record. PcbReadFixedSection refuses a section
  // whose value differs from the size its caller expects.
  int32_t recSize;  // head entry: the number of entries, itself included
  int32_t count;
  // Counted from the start of the file. The import turns a negative value into a position past the
  // end, so that nothing is read.
  int32_t offset;
};

// One layout serves straight lines and arcs: kPcbArc in mode decides how dx, dy and length are to
// be read.
struct PcbLineRec {
  uint16_t mode;
  int16_t reserved;
  int32_t x1, y1, x2, y2;
  int32_t dx, dy;  // arcs: the centre
  int32_t length;  // arcs: the radius
  int16_t level;
  uint16_t lineNo;
  int16_t physNet;
  int16_t flagWord;
  int16_t link;
  int16_t logNet;
};

struct PcbPlaneRec {
  uint16_t mode;
  int16_t reserved;
  uint16_t hatchVertical;
  uint16_t firstPoint;
  uint16_t lastPoint;
  int16_t serial;
  uint16_t level;
  uint16_t planeLineNo;
  int16_t physNet;
  int16_t headWord;
  int16_t islandCount;
  int16_t link;
  int16_t logNet;
  char reserved26[6];
};

struct PcbViaRec {
  uint16_t mode;
  int16_t reserved;
  int32_t x, y;
  uint16_t viaNo;
  int16_t reserved14;
  int16_t physNet;
  int16_t pinNo;
  char name[8];
  int16_t logNet;
  int16_t reserved30;
};

// 19 codes of two bytes fill bytes 58 to 95 of the record. charCount comes from the file and can
// hold up to 65535, so it has to be limited to 19 before it is used to index chars.
constexpr int32_t kPcbTextCodes = 19;
struct PcbTextRec {
  uint16_t mode;
  char corners[34];
  int32_t x, y;
  int32_t height;
  int16_t level;
  uint16_t textLineNo;
  uint16_t mirror;
  uint16_t angle;
  uint16_t charCount;
  uint16_t chars[kPcbTextCodes];
};

struct PcbFlashRec {
  uint16_t mode;
  int16_t reserved;
  int32_t x, y;
  uint16_t flashNo;
  int16_t reserved14;
  int16_t physNet;
  int16_t flagWord;
  uint16_t owner;
  uint16_t pinIndex;
  char reserved24[4];
  int16_t logNet;
  uint16_t level;
};

// Each First and Last pair is a range of indexes. Test both against kPcbNoIndex before using them,
// since 0xFFFF in one alone already means that there is no range.
struct PcbShapeRec {
  char name[10];
  uint16_t viaFirst, viaLast;
  uint16_t lineFirst, lineLast;
  uint16_t textFirst, textLast;
  uint16_t planeFirst, planeLast;
  // Starts at byte 26, which is not a multiple of four. Without the packing the compiler would
  // insert two bytes here and shift all that follows.
  int32_t shapeWords[5];
  uint16_t shapeTail;
  // A head of 50 bytes fills only the first two of these, so sizeof is the largest head and not
  // the size of each one.
  char reserved48[4];  // heads are 50 to 52 bytes
};

struct PcbPartRec {
  uint16_t mode;
  int16_t reserved;
  // Four pairs of 8 bytes take bytes 4 to 35, which puts origin at 36.
  int32_t corner1[2], corner2[2], corner3[2], corner4[2];
  int32_t origin[2];
  int16_t mirror;
  uint16_t angle;
  int16_t reserved48;
  uint16_t shapeOrdinal;
  int16_t reserved52;
  // The two names have different widths, 10 and 14 bytes, so a length limit for one does not fit
  // the other.
  char assignName[10];
  char partName[14];
  uint16_t pinFirst, pinLast;
  char reserved82[18];
};

struct PcbLineTblRec {
  int32_t width;
  int16_t dCode;
  uint16_t endShape;
  char reserved8[4];
};

struct PcbFlashTblRec {
  int32_t sizeX, sizeY;
  uint16_t flashKind;
  uint16_t thermalVariant;
  int16_t dCode;
  char reserved14[2];
};

// 65 levels of two bytes take 130 bytes from byte 4, so padFlash ends at 134. The 130 reserved
// bytes then bring viaWordA to 264. Changing the level count moves both words unless the reserved
// part changes with it.
constexpr int32_t kPcbViaTblLevels = 65;
struct PcbViaTblRec {
  int32_t drill;
  uint8_t padFlash[kPcbViaTblLevels][2];
  char reserved134[130];
  int16_t viaWordA;
  int16_t viaWordB;
};

struct PcbLevelRec {
  int16_t levelFlags;
  char name[8];
  int16_t layer;
  uint16_t levelKind;
  int16_t swapLevel;
};

// Each coordinate array has its own count byte in front: n at 2 with x from 3 to 51, n2 at 52 with
// y from 53 to 101. A count byte can hold up to 255 but the arrays only 49, so both need a limit.
// The points are signed, -128 to 127.
constexpr int32_t kPcbFontPoints = 49;
struct PcbFontRec {
  uint16_t code;
  uint8_t n;
  int8_t x[kPcbFontPoints];
  uint8_t n2;
  int8_t y[kPcbFontPoints];
};

struct PcbInnerRec {
  uint16_t innA;
  int16_t innB;
  char netName[16];
  int16_t netCode;
  // 16 codes of two bytes run from byte 22 to the end of the record at 54.
  int16_t viaCodes[16];
};
#pragma pack(pop)

// The import reads directory entries straight from the file into the struct, so the layout in
// memory must equal the layout on disk. These checks stop the build when a changed field or a lost
// packing moves anything. They do not cover byte order: the fields come out right only on a
// little-endian machine.
static_assert(sizeof(PcbDirEntry) == 16);
static_assert(offsetof(PcbDirEntry, recSize) == 4 && offsetof(PcbDirEntry, count) == 8);
static_assert(offsetof(PcbDirEntry, offset) == 12);
static_assert(sizeof(PcbLineRec) == 44);
static_assert(offsetof(PcbLineRec, x1) == 4 && offsetof(PcbLineRec, y2) == 16);
static_assert(offsetof(PcbLineRec, dx) == 20 && offsetof(PcbLineRec, dy) == 24);
static_assert(offsetof(PcbLineRec, length) == 28 && offsetof(PcbLineRec, level) == 32);
static_assert(offsetof(PcbLineRec, lineNo) == 34 && offsetof(PcbLineRec, physNet) == 36);
static_assert(offsetof(PcbLineRec, flagWord) == 38 && offsetof(PcbLineRec, link) == 40);
static_assert(offsetof(PcbLineRec, logNet) == 42);
static_assert(sizeof(PcbPlaneRec) == 32);
static_assert(offsetof(PcbPlaneRec, hatchVertical) == 4 && offsetof(PcbPlaneRec, firstPoint) == 6);
static_assert(offsetof(PcbPlaneRec, lastPoint) == 8 && offsetof(PcbPlaneRec, serial) == 10);
static_assert(offsetof(PcbPlaneRec, level) == 12 && offsetof(PcbPlaneRec, planeLineNo) == 14);
static_assert(offsetof(PcbPlaneRec, physNet) == 16 && offsetof(PcbPlaneRec, headWord) == 18);
static_assert(offsetof(PcbPlaneRec, islandCount) == 20 && offsetof(PcbPlaneRec, link) == 22);
static_assert(offsetof(PcbPlaneRec, logNet) == 24);
static_assert(sizeof(PcbViaRec) == 32);
static_assert(offsetof(PcbViaRec, x) == 4 && offsetof(PcbViaRec, viaNo) == 12);
static_assert(offsetof(PcbViaRec, physNet) == 16 && offsetof(PcbViaRec, pinNo) == 18);
static_assert(offsetof(PcbViaRec, name) == 20 && offsetof(PcbViaRec, logNet) == 28);
static_assert(sizeof(PcbTextRec) == 96);
static_assert(offsetof(PcbTextRec, x) == 36 && offsetof(PcbTextRec, height) == 44);
static_assert(offsetof(PcbTextRec, level) == 48 && offsetof(PcbTextRec, textLineNo) == 50);
static_assert(offsetof(PcbTextRec, mirror) == 52 && offsetof(PcbTextRec, angle) == 54);
static_assert(offsetof(PcbTextRec, charCount) == 56 && offsetof(PcbTextRec, chars) == 58);
static_assert(sizeof(PcbFlashRec) == 32);
static_assert(offsetof(PcbFlashRec, flashNo) == 12 && offsetof(PcbFlashRec, physNet) == 16);
static_assert(offsetof(PcbFlashRec, flagWord) == 18 && offsetof(PcbFlashRec, owner) == 20);
static_assert(offsetof(PcbFlashRec, pinIndex) == 22 && offsetof(PcbFlashRec, logNet) == 28);
static_assert(offsetof(PcbFlashRec, level) == 30);
// The size alone would not show two fields of equal width being swapped, so the offsets are
// checked as well.
static_assert(sizeof(PcbShapeRec) == 52);
static_assert(offsetof(PcbShapeRec, viaFirst) == 10 && offsetof(PcbShapeRec, lineFirst) == 14);
static_assert(offsetof(PcbShapeRec, textFirst) == 18 && offsetof(PcbShapeRec, planeFirst) == 22);
static_assert(offsetof(PcbShapeRec, planeLast) == 24 && offsetof(PcbShapeRec, shapeWords) == 26);
static_assert(offsetof(PcbShapeRec, shapeTail) == 46);
static_assert(sizeof(PcbPartRec) == 100);
static_assert(offsetof(PcbPartRec, corner1) == 4 && offsetof(PcbPartRec, corner2) == 12);
static_assert(offsetof(PcbPartRec, corner3) == 20 && offsetof(PcbPartRec, corner4) == 28);
static_assert(offsetof(PcbPartRec, origin) == 36 && offsetof(PcbPartRec, mirror) == 44);
static_assert(offsetof(PcbPartRec, angle) == 46 && offsetof(PcbPartRec, shapeOrdinal) == 50);
static_assert(offsetof(PcbPartRec, assignName) == 54 && offsetof(PcbPartRec, partName) == 64);
static_assert(offsetof(PcbPartRec, pinFirst) == 78 && offsetof(PcbPartRec, pinLast) == 80);
static_assert(sizeof(PcbLineTblRec) == 12);
static_assert(offsetof(PcbLineTblRec, dCode) == 4 && offsetof(PcbLineTblRec, endShape) == 6);
static_assert(sizeof(PcbFlashTblRec) == 16);
static_assert(offsetof(PcbFlashTblRec, flashKind) == 8 && offsetof(PcbFlashTblRec, thermalVariant) == 10);
static_assert(offsetof(PcbFlashTblRec, dCode) == 12);
static_assert(sizeof(PcbViaTblRec) == 268);
static_assert(offsetof(PcbViaTblRec, padFlash) == 4 && offsetof(PcbViaTblRec, viaWordA) == 264);
static_assert(offsetof(PcbViaTblRec, viaWordB) == 266);
static_assert(sizeof(PcbLevelRec) == 16);
static_assert(offsetof(PcbLevelRec, name) == 2 && offsetof(PcbLevelRec, layer) == 10);
static_assert(offsetof(PcbLevelRec, levelKind) == 12 && offsetof(PcbLevelRec, swapLevel) == 14);
static_assert(sizeof(PcbFontRec) == 102);
static_assert(offsetof(PcbFontRec, n) == 2 && offsetof(PcbFontRec, x) == 3);
static_assert(offsetof(PcbFontRec, n2) == 52 && offsetof(PcbFontRec, y) == 53);
static_assert(sizeof(PcbInnerRec) == 54);
static_assert(offsetof(PcbInnerRec, netName) == 4 && offsetof(PcbInnerRec, netCode) == 20);
static_assert(offsetof(PcbInnerRec, viaCodes) == 22);
