// The ordinary silk-cut passes: every silk line and arc (figure lines on a
// shown level of data type 5) is cut back from the pads of figure VIAs, pins
// and signal vias on the cut-target VIA layer, and from texts, keeping the
// clearance. Mode 0 takes every silk record and obstacle; mode 1 only the
// marked ones (silk, figure VIAs, pins and texts mark 2, signal vias mark 4).
//
// Each obstacle is given only the silk records whose box (grown by the
// record's width) meets the obstacle's reach: a record outside it would be
// left unchanged anyway, so the result is that of walking every record for
// every obstacle, in the same order. The walk order is the order of the
// pages and of the records in them; the pieces an obstacle makes are cut by
// later obstacles, not by the same one.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/figures/figure_record.h"

struct DDMContext;

// The level of via display slot 0, or of slot 1 when that is 0.
int16_t SilkCut_ViaLayerLevel(DDMContext* ctx);
// The width of a silk record's line-table row in the design.
int32_t SilkCut_LineWidth(DDMContext* ctx, const QNFigRec& rec);

struct SilkPad {
  int32_t w = 0, h = 0;
  uint16_t shape = 0;  // 1: square, cut as a rectangle; else as a circle
};
// The pad of the via-table row on the level: false when it has no aperture
// there or its size is zero.
bool SilkCut_ViaPadSize(DDMContext* ctx, int16_t level, int32_t viaNo, SilkPad* out);

// The passes: the number of silk records cut. kind 83 figure VIAs, 102 pins.
int32_t SilkCut_ViaPins(DDMContext* ctx, int mode, int kind, int32_t clearance);
int32_t SilkCut_SigVias(DDMContext* ctx, int mode, int32_t clearance);
int32_t SilkCut_Texts(DDMContext* ctx, int mode, int32_t clearance);
// The marked silk against the given signal vias (live ones, in walk order)
// instead of every marked one: SilkCut_SigVias in mode 1 when the list holds
// exactly the marked vias.
int32_t SilkCut_SigViaList(DDMContext* ctx, const std::vector<QNFigRec>& vias, int32_t clearance);

// Walks every silk record for every obstacle instead of using the grid; BOX
// and SINGLE mark pins by the pin search series and signal vias by their
// box catch, and find the marked signal vias and pins afresh over all of
// them at each step instead of keeping them from the marking; the reference
// the quick walks are checked and timed against.
void SilkCut_SetLiteralWalk(bool on);
