// The silk-against-resist pass of the design rule check: the silk objects of
// one layer (silk lines, silk fills, part silk lines and fills) against its
// resist openings (resist pins and VIAs, resist lines and fills, part resist
// lines and fills), one pair check per pair of kinds, a phase line before
// each and a cancel poll between the steps.
//
// An object is silk when its level is in the silk level list of the layer
// and resist when it is in the resist level list (editor/drc/drc_silk_levels.h);
// every clearance is the current level's (DrcConv_Run().currentLevel) between
// the two item codes of the pair, and a negative one leaves its section out.
// Findings go to the level conflict list through the plain recorders
// (editor/drc/drc_recorders.h); nothing merges.
//
// Each loop asks a candidate index over its second list (editor/drc/drc_index.h)
// and keeps the order, the box test and what the walk over every pair leaves
// behind: the run's check area and the mark bit (kDrcSilkMark) on the
// primitives of the list marked last. DrcIndex_SetLiteral(1) makes that walk.
#pragma once
#include <cstdint>

struct DDMContext;
class ProgressPort;
struct DrcFillSet;

// The flag bit the marking checks leave on the line primitives they marked
// last (the previous marks of that list cleared).
inline constexpr uint32_t kDrcSilkMark = 0x2;

// The pass over the layer's tables. 'layer' and 'viaLayer' are the driver's
// and not read here; the report path takes the phase lines. 1 when every
// step ran, 0 when the window's cancel flag was set at a step's end.
int DrcPass_SilkResist(DDMContext* ctx, ProgressPort* window, int unused, int16_t layer, int16_t viaLayer,
                       const char* reportPath);

// ---- The pair checks (checks 34-44) ---------------------------------------------
// The level arguments marked "not read" are kept for the callers' order.

// Resist pins against the part fills on silk levels (check 38).
int DrcChk_ResistPinPartSilkFill(DDMContext* ctx, ProgressPort* window);
// Resist pins against the silk pieces of a fill set (check 38).
int DrcChk_ResistPinSilkFill(DDMContext* ctx, ProgressPort* window, int16_t level, DrcFillSet* set);
// Resist pins against silk line items (mode 0) or part silk lines (mode 1) (check 34).
int DrcChk_SilkLineResistPin(DDMContext* ctx, ProgressPort* window, int mode);
// Part silk lines against the resist pieces (check 43), then part resist lines
// against the silk pieces (check 38), of a fill set of the layer (mode 0) or
// of the part-fill set (mode 1); each section writes its phase line.
int DrcChk_PartLineFillSet(DDMContext* ctx, ProgressPort* window, int16_t level, DrcFillSet* set, int mode,
                           const char* reportPath);
// Part resist lines against silk line items (mode 0) or against the other
// part silk lines (mode 1) (check 34), then resist line items against silk
// line items (mode 0) or part silk lines (mode 1) (check 37).
int DrcChk_SilkLineResistLine(DDMContext* ctx, ProgressPort* window, int mode);
// Silk fills (part fills, then the layer's fill sets) against resist fills
// (checks 44 and 38).
int DrcChk_SilkFillResistFill(DDMContext* ctx, ProgressPort* window);
// Resist line items against silk fills (check 41), then silk line items
// against resist fills (checks 34 and 43). 1 when its last section ran.
int DrcChk_SilkResistLineFill(DDMContext* ctx, ProgressPort* window);
// Resist VIAs against the silk pieces of a fill set (mode 0) or the part-fill
// set (mode 1), recorded on 'level' (check 39).
int DrcChk_ResistViaSilkFill(DDMContext* ctx, ProgressPort* window, int16_t level, DrcFillSet* set, int mode);
// Resist VIAs against silk line items, then part silk lines (check 35).
int DrcChk_ResistViaSilkLine(DDMContext* ctx, ProgressPort* window);
// The silk texts in their box form (part texts, then board texts) against the
// resist fills of the layer and the part resist fills (check 42). No step of
// the run calls it.
int DrcChk_SilkTextFillResistFill(DDMContext* ctx, ProgressPort* window);
