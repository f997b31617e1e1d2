// Conflict records of the design rule check: the pair record a pair check
// fills, the conflict record (the pair record with one marker shape per side)
// and the level's conflict list, with the append operations that record a
// finding or, for two conducting objects that touch, merge their physical
// nets instead.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/check/drc_records.h"

// Element kinds: what one side of a pair record is.
enum : int16_t {
  kDrcElemVia = 1,
  kDrcElemLine = 2,  // figure line or arc of a wiring level
  kDrcElemFill = 3,
  kDrcElemPartLine = 4,
  kDrcElemPin = 5,
  kDrcElemPartFill = 6,
  kDrcElemHatching = 7,
  kDrcElemSignalLine = 8,
  kDrcElemNetVia = 9,  // VIA pad of a logical net (keep-out and continuity checks)
  kDrcElemSilkText = 10,
  kDrcElemResistPin = 11,
  kDrcElemResistVia = 12,
  kDrcElemResistLine = 13,
  kDrcElemResistFill = 14,
  kDrcElemSilkPin = 15,
  kDrcElemSilkVia = 16,
  kDrcElemSilkLine = 17,
  kDrcElemSilkFill = 18,
  kDrcElemPartResistLine = 19,
  kDrcElemPartSilkLine = 20,
  kDrcElemSilkTextLine = 21,  // a stroke of the silk text being checked
  kDrcElemResistFigure = 22,
  kDrcElemPartSilkText = 23,
  kDrcElemPartHatching = 24,
  kDrcElemPartResistFill = 25,
  kDrcElemPartSilkFill = 26,
  kDrcElemText = 27,  // a stroke of a text
  kDrcElemPartText = 28,
  kDrcElemSameNetFill = 29,
  kDrcElemNone = 30,
  kDrcElemKeepOut = 31,
  kDrcElemHeightArea = 32,
  kDrcElemPartOutline = 33,
  kDrcElemWiringFigure = 34,
};

// The pair record is the clearance kernel's result record: owner parts in
// attrA/attrB (part index, 0 none), shapes in prim_a/prim_b, sources in
// source_a/source_b, the class in errorClass and the gap in distance; the
// rule number and the check number take its two spare words.
using DrcPairRec = DrcCheckResult;
inline int32_t& DrcPair_Rule(DrcPairRec& r) { return r.spare[0]; }
inline int32_t& DrcPair_CheckNo(DrcPairRec& r) { return r.spare[1]; }
inline int32_t DrcPair_Rule(const DrcPairRec& r) { return r.spare[0]; }
inline int32_t DrcPair_CheckNo(const DrcPairRec& r) { return r.spare[1]; }

// The geometry a finding is drawn with: a line (flags without 0x80; then the
// absolute dx and dy and the length) or an arc (flags with 0x80; then centre
// and radius, start == end for a full circle).
struct DrcMarkShape {
  uint32_t flags;
  int32_t x1, y1, x2, y2;
  int32_t g1, g2, g3;
};

struct DrcErrRec {
  DrcPairRec pair;
  DrcMarkShape markA, markB;
};

// The findings of the level being checked, in the order of their appends.
struct DrcLevelErrList {
  std::vector<DrcErrRec> recs;
};

// The list of the current level, the run's (DrcRun_State().levelErrors).
DrcLevelErrList& DrcErr_LevelList();
// Empties it and gives its memory back.
void DrcErr_ResetLevelList();

// The appends. Each takes a filled pair record and leaves it as it was,
// except that the copper appends may turn a class 7 of a pin and its own
// part's copper of another pin into a class 1, and a merge changes the
// physical nets (DrcNet_Connect). Sides are read as they stand at the call:
// a pad side's shape is its pad record and its source the pin or VIA record
// (QNFigRec), a line side's shape a DRCLA and, for figure lines, its source
// the figure record; a fill side's shape is the outline element the check
// found and its source the fill's plane page (DataPH); the part outline side
// of the height check has its placed part page as source. The marker shapes
// are built during the append; the shape pointers of text strokes (kinds 21,
// 23, 27, 28) are not kept in the appended record, since their arrays go
// with the text.
//
// Whether the two sides of a pair are copper of one net. Their netlist nets
// decide when both have one: two netlist nets stay two even where the copper
// joins them (a short), and two pieces of one netlist net are one net even
// where they do not touch. Otherwise their physical nets decide: one group is
// one net, an unset net or two groups are not.
enum class DrcPairNets { kOne, kTwo };
DrcPairNets DrcErr_PairNets(const DrcPairRec& pair);
// True when both sides carry netlist nets and they differ.
bool DrcErr_IsShort(const DrcPairRec& pair);

// Classes 1-6 appended, class 7 merges nets that are unset or differ; 1
// after a merge, else 0. A class 7 between two netlist nets (a short) is
// appended as well as merged.
int DrcErr_AddOrMerge(DrcPairRec* pair);
// As DrcErr_AddOrMerge, but a class 7 inside one set net is appended, and a
// pin touching its own pin's part copper is passed over.
int DrcErr_AddOrMergeSameNet(DrcPairRec* pair);
// Classes 1-7 appended (keep-out and height checks). Returns 0.
int DrcErr_AddArea(DrcPairRec* pair);
// Classes 1-6 appended (same-net fill check). Returns 0.
int DrcErr_AddSameNetFill(DrcPairRec* pair);
// Classes 1-7 appended (plane continuity). Returns 0.
int DrcErr_AddContinuity(DrcPairRec* pair);
// Classes 1-7 appended (silk, resist and text checks). Returns 0.
int DrcErr_Add(DrcPairRec* pair);
