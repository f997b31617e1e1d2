/* The data-exchange interface for outside converter tools: plain C calls that
 * read the open design's tables, grids and limits, walk its records one at a
 * time, and put records, parts and shapes into it. Every argument is a 32-bit
 * integer, a record the caller owns, or a design context; the records below
 * are fixed little-endian layouts of 32-bit integers and text slots. The
 * condition and the put context are the library's and opaque to the caller.
 *
 * This header is C as well as C++ (an outside tool includes it from C), so it
 * uses the plain types, which are 16, 32 and 64 bits wide on every platform
 * the library is built for (checked where the library is compiled). */
#ifndef TOLVA_CORE_EXCHANGE_DCV_H
#define TOLVA_CORE_EXCHANGE_DCV_H

#ifdef __cplusplus
#define DCV_API extern "C" __attribute__((visibility("default")))
#else
#define DCV_API __attribute__((visibility("default")))
#endif

typedef short dcv_i16;
typedef int dcv_i32;
typedef long long dcv_i64;

struct DDMContext;
typedef struct DcvCondition DcvCondition;
typedef struct DcvPutCtx DcvPutCtx;

#pragma pack(push, 1)

/* Display grid n (92 bytes). */
typedef struct DcvDispGrid {
  dcv_i32 pitchX, pitchY;
  dcv_i32 kind;
  char name[16]; /* at most 15 characters, always terminated */
  dcv_i32 sub[8][2]; /* pattern offsets in one cell, (0, 0) unused */
} DcvDispGrid;

/* Input grid n (20 bytes). */
typedef struct DcvInpGrid {
  dcv_i32 number, pitchX, pitchY, kind, dispGrid;
} DcvInpGrid;

/* Grid group n, 0-7 for A-H (44 bytes). */
typedef struct DcvGridGroup {
  dcv_i32 group, originX, originY, kind;
  dcv_i32 originGroup; /* the group whose origin gives the absolute values */
  dcv_i32 current;     /* index of the active input grid in 'grids' */
  dcv_i32 grids[5];    /* input grid numbers, -1 none */
} DcvGridGroup;

/* One rule of the rule table (1080 bytes): the valid clearance items in row
 * order, codes from 'codes' and their values from 'values'. */
typedef struct DcvRule {
  char name[16];
  dcv_i32 number;
  dcv_i32 perLevel; /* 1 when the row's flag word is not 0 */
  dcv_i32 codes[136];
  dcv_i32 values[128];
} DcvRule;

/* A straight figure line (136 bytes). */
typedef struct DcvLine {
  dcv_i32 level, lineNo;
  dcv_i32 x1, y1, x2, y2;
  char net1[32], net2[32], pin[32];
  dcv_i32 zero120;
  dcv_i32 unused124; /* never written by the enumeration */
  dcv_i32 pinNo;     /* read by the shape insertion */
  dcv_i32 status;
} DcvLine;

/* A figure arc, counterclockwise from start to end (148 bytes). */
typedef struct DcvArc {
  dcv_i32 level, lineNo, radius;
  dcv_i32 cx, cy, x1, y1, x2, y2;
  char net1[32], net2[32], pin[32];
  dcv_i32 zero132;
  dcv_i32 unused136; /* never written by the enumeration */
  dcv_i32 pinNo;     /* read by the shape insertion */
  dcv_i32 status;
} DcvArc;

/* A figure via or a pin (124 bytes). */
typedef struct DcvVia {
  dcv_i32 viaNo, x, y;
  char net1[32], net2[32];
  char name[32]; /* pins: the pin name */
  dcv_i32 defViaNo;
  dcv_i32 zero112, zero116;
  dcv_i32 pinNo; /* read by the shape insertion */
} DcvVia;

/* A text (116 bytes). */
typedef struct DcvText {
  dcv_i32 level, textLineNo, x, y;
  dcv_i32 angle;   /* 1/1000 degree */
  dcv_i32 mirrorY; /* bit 1 of the placement word */
  dcv_i32 mirrorX; /* bit 0 of the placement word */
  dcv_i32 height, width;
  dcv_i32 zero36;
  dcv_i32 count;
  dcv_i32 zero44;
  char text[64];
  dcv_i32 zero112;
} DcvText;

/* A plane (120 bytes). */
typedef struct DcvPlane {
  dcv_i32 level, lineNo;
  dcv_i32 word; /* the plane head's word at offset 24 */
  dcv_i32 vertices;
  char net[32], physNet[32], pin[32];
  dcv_i32 zero112;
  dcv_i32 pinNo; /* read by the shape insertion */
} DcvPlane;

/* One vertex of a plane component (12 bytes): radius 0 straight, > 0 an arc
 * vertex of kind 0x132, < 0 one of kind 0x131. */
typedef struct DcvPoint {
  dcv_i32 x, y, radius;
} DcvPoint;

/* A placed part (216 bytes). */
typedef struct DcvSymbol {
  dcv_i32 level, layer, angle;
  dcv_i32 mirrorY, mirrorX; /* bits 1 and 0 of the placement word */
  dcv_i32 x, y;
  char partName[72], shapeName[72], assign[32];
  dcv_i32 pins;
  dcv_i32 zero208, zero212;
} DcvSymbol;

/* A shape of the shape library (128 bytes). */
typedef struct DcvShape {
  dcv_i32 zero0;
  char name[76];
  dcv_i32 pins;
  dcv_i32 word84;
  dcv_i32 minX, minY, maxX, maxY;
  dcv_i32 pinRecords, lines, arcs, planes, texts;
  dcv_i32 shapeNo;
} DcvShape;

#pragma pack(pop)

/* Table codes of DDM_DCV_GetTableSize and DDM_DCV_GetTable. */
enum {
  DCV_TBL_LEVEL = 0x2030,
  DCV_TBL_APSIZE = 0x2040,
  DCV_TBL_HOLE = 0x2050,
  DCV_TBL_DEFVIA = 0x2060,
  DCV_TBL_VIA = 0x2070,
  DCV_TBL_LINE = 0x2080,
  DCV_TBL_PLANELINE = 0x2090,
  DCV_TBL_TEXTLINE = 0x20A0,
  DCV_TBL_RULE = 0x20B0,
  DCV_TBL_VIALAYER = -57344,    /* 0xFFFF2000 */
  DCV_TBL_SYSTEM = -57328,      /* 0xFFFF2010: the system table's first 388 bytes */
  DCV_TBL_DEFVIALEVEL = -57280  /* 0xFFFF2040 */
};

/* ---- Conditions, put context, origin, grids, tables, font ---- */

/* A new zeroed condition (the argument is not used). */
DCV_API DcvCondition* DDM_DCV_CreateCondition(dcv_i32 unused);
/* Sets the page code and the level and number filters, restarts the walk,
 * and returns the condition. The plane-component fields are kept. */
DCV_API DcvCondition* DDM_DCV_SetCondition(DcvCondition* cond, dcv_i32 pageCode, dcv_i32 level, dcv_i32 number);
DCV_API dcv_i32 DDM_DCV_DeleteCondition(DcvCondition* cond);
DCV_API DcvPutCtx* DDM_DCV_PutStart(dcv_i32 unused);
DCV_API dcv_i32 DDM_DCV_PutEnd(DcvPutCtx* put);

/* Origin 0 of the open design's grids: x in the low, y in the high 32 bits. */
DCV_API dcv_i64 DDM_DCV_GetGenten(dcv_i32 unused);
/* Grid n of the open design into the record; 1, or 0 (the record cleared)
 * without an open design or for an index outside the grids. */
DCV_API dcv_i32 DDM_DCV_GetTableGridDGT(dcv_i32 index, DcvDispGrid* out);
DCV_API dcv_i32 DDM_DCV_GetTableGridIGT(dcv_i32 index, DcvInpGrid* out);
DCV_API dcv_i32 DDM_DCV_GetTableGridIGG(dcv_i32 index, DcvGridGroup* out);

/* Rows the table query delivers (rows in use, by number); 0 for another code
 * or a missing table; -1 for the defined-via table when the design uses no
 * defined vias. */
DCV_API dcv_i32 DDM_DCV_GetTableSize(struct DDMContext* ctx, dcv_i32 code);
/* Row 'index' (0-based) into the caller's record; 1, 0 outside or for another
 * code, -1 for the defined-via table when the design uses no defined vias. */
DCV_API dcv_i32 DDM_DCV_GetTable(struct DDMContext* ctx, dcv_i32 code, dcv_i32 index, void* record);
/* With a record: rule 'index' (0 to the count) of the first rule page and
 * that page's count, or 0 outside. Without: the rules of all rule pages. */
DCV_API dcv_i32 DDM_DCV_GetTableTRL(struct DDMContext* ctx, dcv_i32 index, DcvRule* out);
DCV_API dcv_i32 DDM_DCV_GetTableMax(struct DDMContext* ctx, dcv_i32 code);
DCV_API dcv_i32 DDM_DCV_GetDataMax(struct DDMContext* ctx, dcv_i32 pageCode);
DCV_API dcv_i32 DDM_DCV_GetDataMaxPerLevel(struct DDMContext* ctx, dcv_i32 pageCode);
/* Loads the stroke font for a tool that is not the editor: 1, or 0 when the
 * font file is missing. */
DCV_API dcv_i32 FNT_Initialize_VB(void);

/* ---- Enumeration ----
 * Each call delivers one record into the caller's record and returns 1, or
 * returns 0 when the walk is over (its cursors then start again). The
 * component calls return 2 for a vertex, 1 at the end of a component that
 * another follows (after its closing vertex), 0 at the end of the plane. */

/* Board lines and arcs (page code 0x24010): kind 0 fills 'line', kind 1
 * fills 'arc'. A record of another kind counts as delivered and leaves kind
 * and records as they were. */
DCV_API dcv_i32 DDM_DCV_GetNextQNLine(struct DDMContext* ctx, DcvCondition* cond, dcv_i32* kind, DcvLine* line,
                                      DcvArc* arc);
/* Figure vias of level 0 that have a via-table row. */
DCV_API dcv_i32 DDM_DCV_GetNextQNVia(struct DDMContext* ctx, DcvCondition* cond, DcvVia* via);
/* Texts of levels other than 0. */
DCV_API dcv_i32 DDM_DCV_GetNextQNText(struct DDMContext* ctx, DcvCondition* cond, DcvText* text);
DCV_API dcv_i32 DDM_DCV_GetNextQNPlane(struct DDMContext* ctx, DcvCondition* cond, DcvPlane* plane);
DCV_API dcv_i32 DDM_DCV_EnumQNPlaneComponent(struct DDMContext* ctx, DcvCondition* cond, DcvPoint* point);

/* Placed parts; the level filter selects by the layer of the part's level. */
DCV_API dcv_i32 DDM_DCV_GetNextSymbol(struct DDMContext* ctx, DcvCondition* cond, DcvSymbol* symbol);
DCV_API dcv_i32 DDM_DCV_GetNextSymbolQNLine(struct DDMContext* ctx, DcvCondition* cond, dcv_i32* kind,
                                            DcvLine* line, DcvArc* arc);
DCV_API dcv_i32 DDM_DCV_GetNextSymbolQNVia(struct DDMContext* ctx, DcvCondition* cond, DcvVia* via);
DCV_API dcv_i32 DDM_DCV_GetNextSymbolQNText(struct DDMContext* ctx, DcvCondition* cond, DcvText* text);
DCV_API dcv_i32 DDM_DCV_GetNextSymbolQNPlane(struct DDMContext* ctx, DcvCondition* cond, DcvPlane* plane);
DCV_API dcv_i32 DDM_DCV_EnumSymbolQNPlaneComponent(struct DDMContext* ctx, DcvCondition* cond, DcvPoint* point);

/* Shapes of the shape library; a negative number filter passes over shapes
 * that no live placed part uses. */
DCV_API dcv_i32 DDM_DCV_GetNextShape(struct DDMContext* ctx, DcvCondition* cond, DcvShape* shape);
DCV_API dcv_i32 DDM_DCV_GetNextShapeQNLine(struct DDMContext* ctx, DcvCondition* cond, dcv_i32* kind,
                                           DcvLine* line, DcvArc* arc);
DCV_API dcv_i32 DDM_DCV_GetNextShapeQNVia(struct DDMContext* ctx, DcvCondition* cond, DcvVia* via);
DCV_API dcv_i32 DDM_DCV_GetNextShapeQNText(struct DDMContext* ctx, DcvCondition* cond, DcvText* text);
DCV_API dcv_i32 DDM_DCV_GetNextShapeQNPlane(struct DDMContext* ctx, DcvCondition* cond, DcvPlane* plane);
/* Shape plane vertices are placed from the plane head's base point, also
 * those of voids. */
DCV_API dcv_i32 DDM_DCV_EnumShapeQNPlaneComponent(struct DDMContext* ctx, DcvCondition* cond, DcvPoint* point);


/* ---- Insertion ----
 * Board records go through the design's insertion and take element numbers;
 * nothing already inserted is undone when a later call fails. */

/* Kind 0 stores the line (kind 1297, with its length), any other kind the
 * arc as a counterclockwise arc (kind 1314) as given. 1, 0 when the store
 * refused the record. */
DCV_API dcv_i32 DDM_DCV_PutQNLine(dcv_i32 unused1, dcv_i32 unused2, dcv_i32 kind, DcvLine* line, DcvArc* arc);
DCV_API dcv_i32 DDM_DCV_PutQNVia(dcv_i32 unused1, dcv_i32 unused2, DcvVia* via);
DCV_API dcv_i32 DDM_DCV_PutQNText(struct DDMContext* ctx, dcv_i32 unused, DcvText* text);
/* A plane: PutQNPlane, then every vertex with mode 0, mode 1 at the first
 * vertex of each void and mode 2 at the very last vertex (which stores the
 * plane). 0 without a put context or a started plane. */
DCV_API dcv_i32 DDM_DCV_PutQNPlane(dcv_i32 unused, DcvPutCtx* put, DcvPlane* plane);
DCV_API dcv_i32 DDM_DCV_PutQNPlaneComponent(dcv_i32 unused, DcvPutCtx* put, dcv_i32 mode, DcvPoint* point);

/* Places a part of an existing shape: 1, or 0 when the assign name is taken,
 * the shape does not exist or the store refuses. */
DCV_API dcv_i32 DDM_DCV_PutSymbol(struct DDMContext* ctx, dcv_i32 unused, DcvSymbol* symbol);
/* Changes the via of the first pin of the part that matches by name (mode 0)
 * or position (mode 1): a defined via when defViaNo is not -1, else a via
 * number below 1024. 1 when the pin was found, 0 otherwise. A via number of
 * 1024 or more without a defined via leaves the pin unchanged and still
 * answers 1, as tools have always been answered. */
DCV_API dcv_i32 DDM_DCV_ChangeViaNo(struct DDMContext* ctx, dcv_i32 mode, const char* assignName, DcvVia* via);

/* A new shape: PutShapeStart, then each kind's records with 'last' set on
 * the final one (one kind at a time), planes as on the board, then
 * PutShapeEnd. 0 when the name is a shape's already, without a started
 * shape, or when a kind's buffer is still open at the end. */
DCV_API dcv_i32 DDM_DCV_PutShapeStart(struct DDMContext* ctx, DcvPutCtx* put, DcvShape* shape);
DCV_API dcv_i32 DDM_DCV_PutShapeQNVia(struct DDMContext* ctx, DcvPutCtx* put, dcv_i32 last, DcvVia* via);
DCV_API dcv_i32 DDM_DCV_PutShapeQNLine(struct DDMContext* ctx, DcvPutCtx* put, dcv_i32 last, dcv_i32 kind,
                                       DcvLine* line, DcvArc* arc);
DCV_API dcv_i32 DDM_DCV_PutShapeQNText(struct DDMContext* ctx, DcvPutCtx* put, dcv_i32 last, DcvText* text);
DCV_API dcv_i32 DDM_DCV_PutShapeQNPlane(struct DDMContext* ctx, DcvPutCtx* put, DcvPlane* plane);
DCV_API dcv_i32 DDM_DCV_PutShapeQNPlaneComponent(struct DDMContext* ctx, DcvPutCtx* put, dcv_i32 mode,
                                                 DcvPoint* point);
DCV_API dcv_i32 DDM_DCV_PutShapeEnd(struct DDMContext* ctx, DcvPutCtx* put);
/* Reads shape 'name' from folder + name + ".chi" (the name cut at its first
 * space): 1 when a shape of that name exists already, 0 read, -1 an empty
 * folder, a name that is not a plain file name, or a file that cannot be
 * opened, -2 a file that does not read as a part. */
DCV_API dcv_i32 DDM_DCV_PutShapeByChild(struct DDMContext* ctx, const char* folder, const char* name);

#endif
