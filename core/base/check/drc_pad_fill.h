// Pads and fills as the clearance checks collect them: a pin or via turned
// into a pad at one via layer, and a copper fill turned into check edges.
// In memory only, so addresses are real pointers.
#pragma once
#include <cstdint>

#include "core/base/check/drc_records.h"

// Pad types: the source, and the class bits the evaluations read (type & 0xF0).
inline constexpr int16_t kDrcPadPin = 0x203;
inline constexpr int16_t kDrcPadPinUnnamed = 0x200;  // neither name nor number in the pin-name table
inline constexpr int16_t kDrcPadPinNetFromTable = 0x204;
inline constexpr int16_t kDrcPadVia = 0x103;
inline constexpr int16_t kDrcPadClassMask = 0xF0;
inline constexpr int16_t kDrcPadHoleOnly = 0x30;
inline constexpr int16_t kDrcPadThermal = 0x20;
inline constexpr int16_t kDrcPadClear = 0x10;

struct DrcPadRec {
  uint32_t status;       // of the source record
  int16_t kind;          // of the source record
  int32_t x, y;          // centre
  int32_t aperture;      // aperture number at the layer; 0 for a hole only
  int32_t setMode;       // of the via row; 0 for vias
  int32_t net;           // physical net, -1 none
  int16_t pin;           // pin number in the pin-name table, -1 none
  int16_t padType;       // kDrcPad...
  const void* source;    // the record it was made from; null for figure vias
  int32_t holeX, holeY;  // 0 when the drill does not reach the layer
  int32_t logicalNet;
  int16_t viaLayer;
  int32_t rule;          // rule number of its net, 0 none
};

// A fill as check edges: outlines one after another, the first the outer
// boundary, each ending with an edge flagged kDrclaFlagLastEdge.
struct DrcFillRec {
  const void* page;  // the fill's plane page (or the offset copy's source)
  int32_t last;      // index of the last check edge
  int32_t outerLast; // index of the last edge of the outer outline
  DRCLA* edges;
  int16_t level;
  int16_t posiNega;  // the level's positive/negative flag
};

// The fills of one level; last is count - 1 (-1 when empty).
struct DrcFillList {
  int32_t last;
  int16_t level;
  DrcFillRec* entries;
};
