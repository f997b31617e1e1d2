// The parameter record of a footprint generator: one per generator, kept for
// the whole run so a generator starts from its previous values; the same
// 2048-byte image is one block of a generator parameter file (.amc). The
// editor reads the design context token, the parts folder and the part name
// under which the generator wrote its part file (folder + name + ".chi").
//
// Lengths are millimetres; level fields hold the level number (0 none); line
// and fill fields hold a row index of the line or plane-line list (-1 none).
// Strings are NUL-terminated CP932 bytes.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr int32_t kChiGenFolderBytes = 260;
// The part name bytes the editor copies out of the record (the names it reads
// are the generators' dummy name, far shorter).
inline constexpr int32_t kChiGenNameBytes = 66;
inline constexpr int32_t kChiGenPartNameBytes = 260;
inline constexpr int32_t kChiGenPrefixBytes = 20;  // at most 19 characters
inline constexpr int32_t kChiGenPathBytes = 260;
inline constexpr int32_t kChiGenSkippedBytes = 8;  // at most 7 letters
inline constexpr int32_t kChiGenBlockBytes = 2048;

#pragma pack(push, 1)
// The generator-specific block (bytes 764-803); only the BGA/PGA generator
// gives it meaning, the others keep and store it.
struct ChiGenBgaBlock {
  int32_t unused764;
  double pitchX;                             // Xp: between neighbouring columns
  double pitchY;                             // Yp: between neighbouring rows
  int32_t columnCount;                       // nc: pins along x
  int32_t rowCount;                          // nr: pins along y
  int32_t viaRow;                            // VIA mode: position of the chosen via-list entry, from 1
  char skippedLetters[kChiGenSkippedBytes];  // letters not used in row names, sorted
};

struct ChiGenParam {
  uint32_t contextToken;  // the design context of the dialog command; 0 in parameter files
  // Dimensions. The three terminal parts only form the terminal length.
  double termOuter;
  double termLand;
  double termInner;
  double termLen;    // L
  double pitch;      // P
  double termSpanX;  // terminal X length: outer end to outer end along x
  double termSpanY;  // terminal Y length
  int32_t pinCountX;
  int32_t pinCountY;
  double silkX, silkY;
  double silkChamfer;  // SOP: silk radius
  double outlineX, outlineY;
  double outlineChamfer;  // SOP: outline radius
  int32_t padMode;        // 0 line mode (BGA: VIA mode), 1 fill mode
  // Pad elements: terminal, resist, mask (the other element further down).
  int32_t termLevel, resistLevel, maskLevel;
  int32_t termLine, resistLine, maskLine;
  double termWidth, resistWidth, maskWidth;  // BGA: diameters
  int32_t termFill, resistFill, maskFill;
  int32_t otherLevel;
  int32_t otherLine;
  double otherWidth;
  int32_t otherFill;
  int32_t silkLevel, silkLine;
  int32_t outlineLevel, outlineLine;
  // Where the part goes.
  char folder[kChiGenFolderBytes];  // kept with a closing separator
  char partName[kChiGenPartNameBytes];
  int32_t dummyViaNo;  // 0..1023
  char prefix[kChiGenPrefixBytes];
  int32_t prefixOn;
  ChiGenBgaBlock bga;
  int32_t maskShortenOn;
  double maskShorten;  // d: per end
  char paramFile[kChiGenPathBytes];
  char reserved[972];  // zeros in the editor's blocks
};
#pragma pack(pop)
static_assert(sizeof(ChiGenBgaBlock) == 40);
static_assert(sizeof(ChiGenParam) == kChiGenBlockBytes);
static_assert(offsetof(ChiGenParam, termOuter) == 4);
static_assert(offsetof(ChiGenParam, termLen) == 28);
static_assert(offsetof(ChiGenParam, pitch) == 36);
static_assert(offsetof(ChiGenParam, termSpanY) == 52);
static_assert(offsetof(ChiGenParam, pinCountX) == 60);
static_assert(offsetof(ChiGenParam, silkX) == 68);
static_assert(offsetof(ChiGenParam, silkChamfer) == 84);
static_assert(offsetof(ChiGenParam, outlineChamfer) == 108);
static_assert(offsetof(ChiGenParam, padMode) == 116);
static_assert(offsetof(ChiGenParam, termLevel) == 120);
static_assert(offsetof(ChiGenParam, termLine) == 132);
static_assert(offsetof(ChiGenParam, termWidth) == 144);
static_assert(offsetof(ChiGenParam, termFill) == 168);
static_assert(offsetof(ChiGenParam, otherLevel) == 180);
static_assert(offsetof(ChiGenParam, otherLine) == 184);
static_assert(offsetof(ChiGenParam, otherWidth) == 188);
static_assert(offsetof(ChiGenParam, otherFill) == 196);
static_assert(offsetof(ChiGenParam, silkLevel) == 200);
static_assert(offsetof(ChiGenParam, outlineLine) == 212);
static_assert(offsetof(ChiGenParam, folder) == 216);
static_assert(offsetof(ChiGenParam, partName) == 476);
static_assert(offsetof(ChiGenParam, dummyViaNo) == 736);
static_assert(offsetof(ChiGenParam, prefix) == 740);
static_assert(offsetof(ChiGenParam, prefixOn) == 760);
static_assert(offsetof(ChiGenParam, bga) == 764);
static_assert(offsetof(ChiGenParam, bga) + offsetof(ChiGenBgaBlock, pitchX) == 768);
static_assert(offsetof(ChiGenParam, bga) + offsetof(ChiGenBgaBlock, pitchY) == 776);
static_assert(offsetof(ChiGenParam, bga) + offsetof(ChiGenBgaBlock, columnCount) == 784);
static_assert(offsetof(ChiGenParam, bga) + offsetof(ChiGenBgaBlock, rowCount) == 788);
static_assert(offsetof(ChiGenParam, bga) + offsetof(ChiGenBgaBlock, viaRow) == 792);
static_assert(offsetof(ChiGenParam, bga) + offsetof(ChiGenBgaBlock, skippedLetters) == 796);
static_assert(offsetof(ChiGenParam, maskShortenOn) == 804);
static_assert(offsetof(ChiGenParam, maskShorten) == 808);
static_assert(offsetof(ChiGenParam, paramFile) == 816);
static_assert(offsetof(ChiGenParam, reserved) == 1076);
