// The environment table: the page of every design that holds its display
// switches, zoom and centre, design texts, default folders and file masks,
// search cursors, input limits and text sizes. It is saved and loaded with the
// design; its layout below is that of the page image in a design file, with
// offsets counted from the page header's start (the first data byte is at 112).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

inline constexpr uint32_t kPageCodeEnvironTable = 0x2100;
inline constexpr uint32_t kEnvironDataBytes = 3984;
inline constexpr int kEnvSearchCursors = 8;
inline constexpr int kEnvSizeLimits = 11;
inline constexpr int kEnvDesignTextBytes = 16;  // 15 bytes and the terminator
inline constexpr int kEnvFolderBytes = 260;

#pragma pack(push, 1)
// A folder (ending in a backslash, or empty) and a file name or mask, each
// zero-terminated CP932 in 260 bytes.
struct EnvPathFile {
  char folder[kEnvFolderBytes];
  char file[kEnvFolderBytes];
};

// Where a walker of one record kind stopped: {page number, record index};
// page 0 means no search is under way.
struct EnvSearchCursor {
  DAMPageNo page;
  int32_t index;
};

// An input limit handed to the value-input box, in design units.
struct EnvSizeLimit {
  int32_t max;
  int32_t min;
};

struct EnvironTable {
  DataPH header;                 // 0
  int32_t reserved112;           // 112
  int32_t defRate;               // 116
  int32_t winZoom;               // 120
  double zoom;                   // 124
  FmtXY center;                  // 132
  int32_t leadin;                // 140
  int32_t edge;                  // 144
  int32_t lock;                  // 148: 45-degree lock switch
  int32_t lockAngle;             // 152: degrees
  int32_t absZahyou;             // 156
  int32_t relZahyou;             // 160
  FmtXY relBasePnt;              // 164
  char currentDir[261];          // 172: the program folder when the design was made
  char pcbName[kEnvDesignTextBytes];     // 433
  char zuban[kEnvDesignTextBytes];       // 449: drawing number
  char createDate[kEnvDesignTextBytes];  // 465
  char designer[kEnvDesignTextBytes];    // 481
  char comment[kEnvDesignTextBytes];     // 497
  char reserved513;              // 513
  int16_t layers;                // 514
  int16_t pinPinLines;           // 516: lines allowed between pins
  int32_t lineLenMin;            // 518
  EnvPathFile pcb;               // 522: design-file folder, 782 its name
  EnvPathFile plb;               // 1042: part-library folder, 1302 its mask
  uint32_t paletteToken;         // 1562: the running editor's palette (an in-process token)
  int16_t pinNo;                 // 1566
  int32_t assignDisp;            // 1568
  int32_t pinNameDisp;           // 1572
  int32_t fontGap;               // 1576
  int32_t fraction;              // 1580: fraction digits
  int32_t textHeight;            // 1584
  int32_t scaleManualChange;     // 1588
  int32_t gridVisible;           // 1592
  int32_t gentenVisible;         // 1596: origin visible
  int32_t osClass;               // 1600
  EnvSearchCursor searchCursor[kEnvSearchCursors];  // 1604
  EnvSizeLimit sizeLimit[kEnvSizeLimits];           // 1668
  char reserved1756[424];        // 1756
  EnvPathFile tqp;               // 2180: template folder, 2440 its file
  int32_t assInZahyou;           // 2700: coordinate input of assigns
  int32_t contrast;              // 2704: owned by the drawing code
  int32_t assignNameHeight;      // 2708
  int32_t pinNameHeight;         // 2712
  int32_t dispLevelIgnoreMode;   // 2716
  int32_t hdCheckManual;         // 2720
  int32_t hdCheckSize;           // 2724: 0 reads as 30
  int32_t hdCheckTime;           // 2728: 0 reads as 10
  int32_t edgeCatchMode;         // 2732
  int32_t reserved2736[2];       // 2736
  int32_t edgeLeadinInvalid;     // 2744
  double popUpTime;              // 2748
  int32_t viewMode;              // 2756
  int32_t ratsDisp;              // 2760
  int32_t cursorJump;            // 2764
  FmtXY csrJmpXY;                // 2768
  char reserved2776[2];          // 2776
  int32_t rtCheckErrorPending;   // 2778: set by the real-time check, cleared by the editor
  int32_t viaSymAreaFix;         // 2782
  int32_t viaSymAreaLevel;       // 2786
  char binPath[kEnvFolderBytes]; // 2790: program folder (the word at 2846 lies inside it)
  int32_t haichiIchiran;         // 3050: placement-list display
  int32_t lockCopyOn;            // 3054
  int32_t reserved3058;          // 3058
  int32_t figFill;               // 3062: owned by the drawing code
  int32_t sigToFigConnect;       // 3066: signal lines may connect to figure lines
  int32_t savedVersion;          // 3070: design-file version of the last save
  int32_t reserved3074;          // 3074
  int32_t equalLength;           // 3078: owned by the drawing code
  char reserved3082[16];         // 3082
  int32_t drcParamDisp;          // 3098
  int32_t drcCheckLimit;         // 3102
  int32_t bulletin;              // 3106: owned by the bulletin board
  char reserved3110[20];         // 3110
  int32_t planeEndNoCatch;       // 3130: non-zero keeps the edge catch off plane outlines
  char reserved3134[50];         // 3134
  int32_t levelColorKeep;        // 3184
  int32_t holeDispMode;          // 3188
  int32_t pinNoDispMode;         // 3192
  FmtXY viaStackPos;             // 3196: the VIA composition dialog's top-left (screen pixels); 0, 0 unset
  int32_t textCheckMarkerLevel;  // 3204: the level of the assign text check's marker lines
  int32_t netNameGamenDisp;      // 3208
  int32_t mapSecondRow;          // 3212: owned by the window map
  uint32_t netColourBits;        // 3216
  int32_t word3220;              // 3220
  int32_t levelFixed;            // 3224: the layer swap keeps its panel's target level
  char reserved3228[868];        // 3228
};
#pragma pack(pop)

static_assert(sizeof(EnvPathFile) == 520);
static_assert(sizeof(EnvSearchCursor) == 8);
static_assert(sizeof(EnvironTable) == kDataPHBytes + kEnvironDataBytes);
static_assert(offsetof(EnvironTable, defRate) == 116);
static_assert(offsetof(EnvironTable, winZoom) == 120);
static_assert(offsetof(EnvironTable, zoom) == 124);
static_assert(offsetof(EnvironTable, center) == 132);
static_assert(offsetof(EnvironTable, leadin) == 140);
static_assert(offsetof(EnvironTable, edge) == 144);
static_assert(offsetof(EnvironTable, lock) == 148);
static_assert(offsetof(EnvironTable, lockAngle) == 152);
static_assert(offsetof(EnvironTable, absZahyou) == 156);
static_assert(offsetof(EnvironTable, relZahyou) == 160);
static_assert(offsetof(EnvironTable, relBasePnt) == 164);
static_assert(offsetof(EnvironTable, currentDir) == 172);
static_assert(offsetof(EnvironTable, pcbName) == 433);
static_assert(offsetof(EnvironTable, zuban) == 449);
static_assert(offsetof(EnvironTable, createDate) == 465);
static_assert(offsetof(EnvironTable, designer) == 481);
static_assert(offsetof(EnvironTable, comment) == 497);
static_assert(offsetof(EnvironTable, layers) == 514);
static_assert(offsetof(EnvironTable, pinPinLines) == 516);
static_assert(offsetof(EnvironTable, lineLenMin) == 518);
static_assert(offsetof(EnvironTable, pcb.folder) == 522);
static_assert(offsetof(EnvironTable, pcb.file) == 782);
static_assert(offsetof(EnvironTable, plb.folder) == 1042);
static_assert(offsetof(EnvironTable, plb.file) == 1302);
static_assert(offsetof(EnvironTable, paletteToken) == 1562);
static_assert(offsetof(EnvironTable, pinNo) == 1566);
static_assert(offsetof(EnvironTable, assignDisp) == 1568);
static_assert(offsetof(EnvironTable, pinNameDisp) == 1572);
static_assert(offsetof(EnvironTable, fontGap) == 1576);
static_assert(offsetof(EnvironTable, fraction) == 1580);
static_assert(offsetof(EnvironTable, textHeight) == 1584);
static_assert(offsetof(EnvironTable, scaleManualChange) == 1588);
static_assert(offsetof(EnvironTable, gridVisible) == 1592);
static_assert(offsetof(EnvironTable, gentenVisible) == 1596);
static_assert(offsetof(EnvironTable, osClass) == 1600);
static_assert(offsetof(EnvironTable, searchCursor) == 1604);
static_assert(offsetof(EnvironTable, searchCursor[7]) == 1660);
static_assert(offsetof(EnvironTable, sizeLimit) == 1668);
static_assert(offsetof(EnvironTable, tqp.folder) == 2180);
static_assert(offsetof(EnvironTable, tqp.file) == 2440);
static_assert(offsetof(EnvironTable, assInZahyou) == 2700);
static_assert(offsetof(EnvironTable, contrast) == 2704);
static_assert(offsetof(EnvironTable, assignNameHeight) == 2708);
static_assert(offsetof(EnvironTable, pinNameHeight) == 2712);
static_assert(offsetof(EnvironTable, dispLevelIgnoreMode) == 2716);
static_assert(offsetof(EnvironTable, hdCheckManual) == 2720);
static_assert(offsetof(EnvironTable, hdCheckSize) == 2724);
static_assert(offsetof(EnvironTable, hdCheckTime) == 2728);
static_assert(offsetof(EnvironTable, edgeCatchMode) == 2732);
static_assert(offsetof(EnvironTable, edgeLeadinInvalid) == 2744);
static_assert(offsetof(EnvironTable, popUpTime) == 2748);
static_assert(offsetof(EnvironTable, viewMode) == 2756);
static_assert(offsetof(EnvironTable, ratsDisp) == 2760);
static_assert(offsetof(EnvironTable, cursorJump) == 2764);
static_assert(offsetof(EnvironTable, csrJmpXY) == 2768);
static_assert(offsetof(EnvironTable, rtCheckErrorPending) == 2778);
static_assert(offsetof(EnvironTable, viaSymAreaFix) == 2782);
static_assert(offsetof(EnvironTable, viaSymAreaLevel) == 2786);
static_assert(offsetof(EnvironTable, binPath) == 2790);
static_assert(offsetof(EnvironTable, haichiIchiran) == 3050);
static_assert(offsetof(EnvironTable, lockCopyOn) == 3054);
static_assert(offsetof(EnvironTable, figFill) == 3062);
static_assert(offsetof(EnvironTable, sigToFigConnect) == 3066);
static_assert(offsetof(EnvironTable, savedVersion) == 3070);
static_assert(offsetof(EnvironTable, equalLength) == 3078);
static_assert(offsetof(EnvironTable, drcParamDisp) == 3098);
static_assert(offsetof(EnvironTable, drcCheckLimit) == 3102);
static_assert(offsetof(EnvironTable, bulletin) == 3106);
static_assert(offsetof(EnvironTable, planeEndNoCatch) == 3130);
static_assert(offsetof(EnvironTable, levelColorKeep) == 3184);
static_assert(offsetof(EnvironTable, holeDispMode) == 3188);
static_assert(offsetof(EnvironTable, pinNoDispMode) == 3192);
static_assert(offsetof(EnvironTable, viaStackPos) == 3196);
static_assert(offsetof(EnvironTable, netNameGamenDisp) == 3208);
static_assert(offsetof(EnvironTable, mapSecondRow) == 3212);
static_assert(offsetof(EnvironTable, netColourBits) == 3216);
static_assert(offsetof(EnvironTable, word3220) == 3220);
static_assert(offsetof(EnvironTable, levelFixed) == 3224);

// Search cursors by record kind.
enum EnvSearchKind : int {
  kEnvSearchFigLines, kEnvSearchFigVias, kEnvSearchFlashVias, kEnvSearchFlashPins,
  kEnvSearchTexts, kEnvSearchParts, kEnvSearchPartPins, kEnvSearchPlanes,
};

// The design's table: cached in the context, else the first page of code
// 0x2100 in the table-page list (then cached); null when the design has none.
// A table shorter than the layout (from an older file) is first grown, its
// new bytes zero, so no field reads past the page.
QNT_API EnvironTable* DDM_Open_EnvironTable(DDMContext* ctx);

// Finds the design's table or creates it with the defaults and registers it,
// and resets what belongs to the running program: palette, pin-name display,
// manual scale change, window zoom, edge catch and edge lead-in,
// operating-system class, search cursors; zero name heights become 200000 and
// 100000. 1, or 0 when the table could not be created (after the store's
// message). Readers find the table through a context: ENV_Of
// (core/db/pages/environ_lookup.h).
QNT_API int ENV_Initialize(DDMContext* ctx);
