/* A converter tool's side of the exchange interface, written in C: it reads
 * tables and walks records the way an outside tool calls the library, and
 * hands what it got to the test. */
#ifndef TOLVA_TESTS_DCV_HARNESS_H
#define TOLVA_TESTS_DCV_HARNESS_H

#include "core/exchange/dcv.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What one walk delivered: the result of each call (the last one is the
 * 0 that ends it), the kinds of line walks, and the records in order. */
typedef struct DcvhWalk {
  int calls;
  int results[64];
  int kinds[64];
  DcvLine lines[32];
  DcvArc arcs[32];
  DcvVia vias[32];
  DcvText texts[32];
  DcvPlane planes[8];
  DcvPoint points[64];
  DcvSymbol symbols[8];
  DcvShape shapes[8];
} DcvhWalk;

/* The table: its size, rows 0 .. size - 1 into 'rows' (rowBytes apart, at
 * most maxRows), and the answer for index = size in *past. The size. */
int dcvh_read_table(struct DDMContext* ctx, int code, void* rows, int rowBytes, int maxRows, int* past);
/* Rules: the total, the first page's count, rules 0 .. count into 'out', and
 * the answer for count + 1 in *past. The count. */
int dcvh_read_rules(struct DDMContext* ctx, DcvRule* out, int maxRules, int* total, int* past);
/* All grids and origin 0. */
void dcvh_read_grids(DcvDispGrid disp[16], DcvInpGrid inp[16], DcvGridGroup groups[8], long long* origin);

/* Board walks with the given filters. Kinds and records are pre-set to
 * markers (kind -7, bytes 0x5A) before every call. */
void dcvh_walk_lines(struct DDMContext* ctx, int level, int number, DcvhWalk* w);
void dcvh_walk_vias(struct DDMContext* ctx, int number, DcvhWalk* w);
void dcvh_walk_texts(struct DDMContext* ctx, int level, int number, DcvhWalk* w);
/* Planes and their components: results of the plane and component calls in
 * call order, points in order. */
void dcvh_walk_planes(struct DDMContext* ctx, int level, DcvhWalk* w);
/* Parts with everything they hold (lines, pins, texts, planes). */
void dcvh_walk_symbols(struct DDMContext* ctx, int level, DcvhWalk* w);
/* Shapes with everything they hold. */
void dcvh_walk_shapes(struct DDMContext* ctx, int number, DcvhWalk* w);

/* A condition walked to the middle of a plane's outline: the first plane
 * and 'vertices' component calls made. The caller deletes it. */
DcvCondition* dcvh_condition_mid_plane(struct DDMContext* ctx, int vertices);

/* A plane put in the documented order: PutStart, the plane call, every
 * vertex with its mode, PutEnd. With 'shapePut' (the put context of a
 * started shape) the shape calls are used and the context is left open.
 * The results of the plane call and of each vertex call go to results[]. */
void dcvh_put_plane(struct DDMContext* ctx, DcvPutCtx* shapePut, const DcvPlane* plane, const DcvPoint* points,
                    const int* modes, int n, int* results);

/* One kind of shape records collected with 'last' on the final one
 * (kind 'v' vias, 'l' lines and arcs by lineKinds, 't' texts); the results
 * of the calls go to results[]. */
void dcvh_put_shape_vias(struct DDMContext* ctx, DcvPutCtx* put, const DcvVia* vias, int n, int* results);
void dcvh_put_shape_lines(struct DDMContext* ctx, DcvPutCtx* put, const int* kinds, const DcvLine* lines,
                          const DcvArc* arcs, int n, int* results);
void dcvh_put_shape_texts(struct DDMContext* ctx, DcvPutCtx* put, const DcvText* texts, int n, int* results);

#ifdef __cplusplus
}
#endif
#endif
