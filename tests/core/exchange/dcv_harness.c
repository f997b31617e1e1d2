/* Compiled as C: the exchange interface as an outside converter tool sees it. */
#include "tests/core/exchange/dcv_harness.h"

#include <string.h>

/* Selectors for the board walks; the walks of parts and shapes pass 0 to DDM_DCV_SetCondition
   instead. */
enum { kLines = 0x24010, kVias = 0x14000, kTexts = 0x34020, kPlanes = 0x44030 };

/* The read at index size goes to scratch, so the caller's rows stay as they were filled. The
   returned size can exceed maxRows, so it is no bound for reading rows. */
int dcvh_read_table(struct DDMContext* ctx, int code, void* rows, int rowBytes, int maxRows, int* past) {
  int size = DDM_DCV_GetTableSize(ctx, code);
  int i;
  char scratch[2048];
  for (i = 0; i < size && i < maxRows; ++i) DDM_DCV_GetTable(ctx, code, i, (char*)rows + (long)i * rowBytes);
  *past = DDM_DCV_GetTable(ctx, code, size, scratch);
  return size;
}

int dcvh_read_rules(struct DDMContext* ctx, DcvRule* out, int maxRules, int* total, int* past) {
  DcvRule scratch;
  int count, i;
  *total = DDM_DCV_GetTableTRL(ctx, 0, NULL);
  count = DDM_DCV_GetTableTRL(ctx, 0, &scratch);
  /* Index count is read too, so out needs count + 1 slots: a count of 3 fills out[0] to out[3]
     when maxRules allows it. */
  for (i = 0; i <= count && i < maxRules; ++i) DDM_DCV_GetTableTRL(ctx, i, &out[i]);
  *past = DDM_DCV_GetTableTRL(ctx, count + 1, &scratch);
  return count;
}

void dcvh_read_grids(DcvDispGrid disp[16], DcvInpGrid inp[16], DcvGridGroup groups[8], long long* origin) {
  int i;
  for (i = 0; i < 16; ++i) DDM_DCV_GetTableGridDGT(i, &disp[i]);
  for (i = 0; i < 16; ++i) DDM_DCV_GetTableGridIGT(i, &inp[i]);
  for (i = 0; i < 8; ++i) DDM_DCV_GetTableGridIGG(i, &groups[i]);
  *origin = DDM_DCV_GetGenten(0);
}

static void start(DcvhWalk* w) { memset(w, 0, sizeof *w); }

/* Walks one line walk of any owner into w, from w->calls on. */
typedef int (*LineFn)(struct DDMContext*, DcvCondition*, dcv_i32*, DcvLine*, DcvArc*);
/* Results and kinds are appended at w->calls, but records start again at index 0 with each call,
   because n is local. A second owner's lines would therefore overwrite the first's, which is why
   parts and shapes give this walk a struct of its own. On the 33rd record the result is kept, the
   record dropped and the walk ended. */
static void walk_lines(struct DDMContext* ctx, DcvCondition* c, LineFn fn, DcvhWalk* w) {
  int n = 0;
  for (;;) {
    DcvLine line;
    DcvArc arc;
    dcv_i32 kind = -7;
    int r;
    memset(&line, 0x5A, sizeof line);
    memset(&arc, 0x5A, sizeof arc);
    r = fn(ctx, c, &kind, &line, &arc);
    if (w->calls < 64) {
      w->results[w->calls] = r;
      w->kinds[w->calls] = kind;
      ++w->calls;
    }
    if (!r || n >= 32) break;
    w->lines[n] = line;
    w->arcs[n] = arc;
    ++n;
  }
}

void dcvh_walk_lines(struct DDMContext* ctx, int level, int number, DcvhWalk* w) {
  DcvCondition* c = DDM_DCV_SetCondition(DDM_DCV_CreateCondition(0), kLines, level, number);
  start(w);
  walk_lines(ctx, c, DDM_DCV_GetNextQNLine, w);
  DDM_DCV_DeleteCondition(c);
}

typedef int (*ViaFn)(struct DDMContext*, DcvCondition*, DcvVia*);
/* The record index belongs to the caller, so vias of several parts or shapes follow one another in
   w->vias. */
static void walk_vias(struct DDMContext* ctx, DcvCondition* c, ViaFn fn, DcvhWalk* w, int* n) {
  for (;;) {
    DcvVia via;
    int r;
    memset(&via, 0x5A, sizeof via);
    r = fn(ctx, c, &via);
    if (w->calls < 64) w->results[w->calls++] = r;
    if (!r || *n >= 32) break;
    w->vias[(*n)++] = via;
  }
}

void dcvh_walk_vias(struct DDMContext* ctx, int number, DcvhWalk* w) {
  DcvCondition* c = DDM_DCV_SetCondition(DDM_DCV_CreateCondition(0), kVias, 0, number);
  int n = 0;
  start(w);
  walk_vias(ctx, c, DDM_DCV_GetNextQNVia, w, &n);
  DDM_DCV_DeleteCondition(c);
}

typedef int (*TextFn)(struct DDMContext*, DcvCondition*, DcvText*);
static void walk_texts(struct DDMContext* ctx, DcvCondition* c, TextFn fn, DcvhWalk* w, int* n) {
  for (;;) {
    DcvText text;
    int r;
    memset(&text, 0x5A, sizeof text);
    r = fn(ctx, c, &text);
    if (w->calls < 64) w->results[w->calls++] = r;
    if (!r || *n >= 32) break;
    w->texts[(*n)++] = text;
  }
}

void dcvh_walk_texts(struct DDMContext* ctx, int level, int number, DcvhWalk* w) {
  DcvCondition* c = DDM_DCV_SetCondition(DDM_DCV_CreateCondition(0), kTexts, level, number);
  int n = 0;
  start(w);
  walk_texts(ctx, c, DDM_DCV_GetNextQNText, w, &n);
  DDM_DCV_DeleteCondition(c);
}

typedef int (*PlaneFn)(struct DDMContext*, DcvCondition*, DcvPlane*);
typedef int (*PointFn)(struct DDMContext*, DcvCondition*, DcvPoint*);
/* Plane and component results go into one list in call order. After eight planes the next one's
   result is kept but its components are not walked. */
static void walk_planes(struct DDMContext* ctx, DcvCondition* c, PlaneFn plane, PointFn point, DcvhWalk* w,
                        int* planes, int* points) {
  for (;;) {
    DcvPlane p;
    int r = plane(ctx, c, &p);
    if (w->calls < 64) w->results[w->calls++] = r;
    if (!r || *planes >= 8) break;
    w->planes[(*planes)++] = p;
    for (;;) {
      DcvPoint pt;
      memset(&pt, 0x5A, sizeof pt);
      r = point(ctx, c, &pt);
      if (w->calls < 64) w->results[w->calls++] = r;
      /* Stored before the result is tested, because the 0 that ends a plane comes with its last
         vertex. With 64 points held, further ones are dropped but the calls go on to that 0, so
         the next plane call finds the plane finished. */
      if (*points < 64) w->points[(*points)++] = pt;
      if (!r) break;
    }
  }
}

void dcvh_walk_planes(struct DDMContext* ctx, int level, DcvhWalk* w) {
  DcvCondition* c = DDM_DCV_SetCondition(DDM_DCV_CreateCondition(0), kPlanes, level, 0);
  int planes = 0, points = 0;
  start(w);
  walk_planes(ctx, c, DDM_DCV_GetNextQNPlane, DDM_DCV_EnumQNPlaneComponent, w, &planes, &points);
  DDM_DCV_DeleteCondition(c);
}

void dcvh_walk_symbols(struct DDMContext* ctx, int level, DcvhWalk* w) {
  DcvCondition* c = DDM_DCV_SetCondition(DDM_DCV_CreateCondition(0), 0, level, 0);
  int parts = 0, vias = 0, texts = 0, planes = 0, points = 0;
  DcvhWalk inner;
  start(w);
  while (parts < 8 && DDM_DCV_GetNextSymbol(ctx, c, &w->symbols[parts])) {
    ++parts;
    /* The lines go to a walk of their own; the other records collect in w. */
    start(&inner);
    walk_lines(ctx, c, DDM_DCV_GetNextSymbolQNLine, &inner);
    /* Whole arrays are copied, so after several parts w holds the lines of the last one. */
    memcpy(w->lines, inner.lines, sizeof w->lines);
    memcpy(w->arcs, inner.arcs, sizeof w->arcs);
    memcpy(w->kinds, inner.kinds, sizeof w->kinds);
    walk_vias(ctx, c, DDM_DCV_GetNextSymbolQNVia, w, &vias);
    walk_texts(ctx, c, DDM_DCV_GetNextSymbolQNText, w, &texts);
    walk_planes(ctx, c, DDM_DCV_GetNextSymbolQNPlane, DDM_DCV_EnumSymbolQNPlaneComponent, w, &planes, &points);
  }
  /* Replaces the count of logged results, left by the inner walks, with the number of parts. */
  w->calls = parts;
  DDM_DCV_DeleteCondition(c);
}

/* One condition serves the shape call and the calls for its records, so these have to run before
   the next shape is fetched. */
void dcvh_walk_shapes(struct DDMContext* ctx, int number, DcvhWalk* w) {
  DcvCondition* c = DDM_DCV_SetCondition(DDM_DCV_CreateCondition(0), 0, 0, number);
  int shapes = 0, vias = 0, texts = 0, planes = 0, points = 0;
  DcvhWalk inner;
  start(w);
  while (shapes < 8 && DDM_DCV_GetNextShape(ctx, c, &w->shapes[shapes])) {
    ++shapes;
    start(&inner);
    walk_lines(ctx, c, DDM_DCV_GetNextShapeQNLine, &inner);
    memcpy(w->lines, inner.lines, sizeof w->lines);
    memcpy(w->arcs, inner.arcs, sizeof w->arcs);
    memcpy(w->kinds, inner.kinds, sizeof w->kinds);
    walk_vias(ctx, c, DDM_DCV_GetNextShapeQNVia, w, &vias);
    walk_texts(ctx, c, DDM_DCV_GetNextShapeQNText, w, &texts);
    walk_planes(ctx, c, DDM_DCV_GetNextShapeQNPlane, DDM_DCV_EnumShapeQNPlaneComponent, w, &planes, &points);
  }
  w->calls = shapes;
  DDM_DCV_DeleteCondition(c);
}

DcvCondition* dcvh_condition_mid_plane(struct DDMContext* ctx, int vertices) {
  DcvCondition* c = DDM_DCV_SetCondition(DDM_DCV_CreateCondition(0), kPlanes, 0, 0);
  DcvPlane p;
  DcvPoint pt;
  int i;
  /* If no plane is found, no component call is made and the condition is still returned, for the
     caller to delete. */
  if (DDM_DCV_GetNextQNPlane(ctx, c, &p))
    for (i = 0; i < vertices; ++i) DDM_DCV_EnumQNPlaneComponent(ctx, c, &pt);
  return c;
}

/* results needs n + 1 slots: the plane's answer at 0 and that of vertex i at i + 1. The shape
   calls take ctx, the board calls 0 in its place. */
void dcvh_put_plane(struct DDMContext* ctx, DcvPutCtx* shapePut, const DcvPlane* plane, const DcvPoint* points,
                    const int* modes, int n, int* results) {
  DcvPutCtx* put = shapePut ? shapePut : DDM_DCV_PutStart(0);
  DcvPlane p = *plane;
  int i;
  results[0] = shapePut ? DDM_DCV_PutShapeQNPlane(ctx, put, &p) : DDM_DCV_PutQNPlane(0, put, &p);
  for (i = 0; i < n; ++i) {
    DcvPoint pt = points[i];
    results[i + 1] = shapePut ? DDM_DCV_PutShapeQNPlaneComponent(ctx, put, modes[i], &pt)
                              : DDM_DCV_PutQNPlaneComponent(0, put, modes[i], &pt);
  }
  /* A context passed in stays open for further records of the shape; just the one started here is
     ended. */
  if (!shapePut) DDM_DCV_PutEnd(put);
}

void dcvh_put_shape_vias(struct DDMContext* ctx, DcvPutCtx* put, const DcvVia* vias, int n, int* results) {
  int i;
  for (i = 0; i < n; ++i) {
    DcvVia v = vias[i];
    /* The last flag is 1 on the final record: 0, 0, 1 for n of 3. With n of 0 nothing is called
       and no record is marked last. */
    results[i] = DDM_DCV_PutShapeQNVia(ctx, put, i == n - 1, &v);
  }
}

void dcvh_put_shape_lines(struct DDMContext* ctx, DcvPutCtx* put, const int* kinds, const DcvLine* lines,
                          const DcvArc* arcs, int n, int* results) {
  int i;
  for (i = 0; i < n; ++i) {
    DcvLine l = lines[i];
    DcvArc a = arcs[i];
    /* Line and arc are both handed over and kinds[i] tells them apart, so both arrays need n
       entries. */
    results[i] = DDM_DCV_PutShapeQNLine(ctx, put, i == n - 1, kinds[i], &l, &a);
  }
}

void dcvh_put_shape_texts(struct DDMContext* ctx, DcvPutCtx* put, const DcvText* texts, int n, int* results) {
  int i;
  for (i = 0; i < n; ++i) {
    DcvText t = texts[i];
    results[i] = DDM_DCV_PutShapeQNText(ctx, put, i == n - 1, &t);
  }
}
