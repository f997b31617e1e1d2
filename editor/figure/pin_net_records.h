// The records of the dimension-text, pin-creation and net-check option
// panels as they lie in the panels' words of the main window's state.
//
// The panels write them on the UI thread while the dimension, pin and net
// commands read them on the command thread (the net check also writes its
// total length), so every field is read and written on its own, relaxed; a
// double is one 64-bit access, and so is the 8-byte pin name.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "editor/shell/main_state.h"

// The dimension-line and leader-line panels (19, 57, 58, 59) share one.
struct DimTextRec {
  int32_t textMode;   // 0 normal, 1 slanted, 2 angled
  int32_t decimals;   // 1-4
  double height;      // mm, 0.01-15
  int32_t dimMode;    // 0 data, 1 point, 2 line width
  int32_t flashHole;  // 0 flash, 1 hole
  int32_t diaRadius;  // 0 diameter, 1 radius
  int32_t textGiven;  // the text is given by the user
  int32_t centred;    // the text is centred
};
static_assert(offsetof(DimTextRec, decimals) == 4);
static_assert(offsetof(DimTextRec, height) == 8);
static_assert(offsetof(DimTextRec, dimMode) == 16);
static_assert(offsetof(DimTextRec, flashHole) == 20);
static_assert(offsetof(DimTextRec, diaRadius) == 24);
static_assert(offsetof(DimTextRec, textGiven) == 28);
static_assert(offsetof(DimTextRec, centred) == 32);

// One for each pin-creation panel (13, 14, 15); also called PinSettings.
struct PinCreateRec {
  char name[8];        // pattern: up to 7 bytes and a zero, at most one '*'
  int16_t startNo;     // 1-32000
  int16_t step;        // 1-32000
  int32_t pitch;       // 1/100000 mm, 0-50 mm
  int32_t count;       // 1-32000
  int32_t rotation;    // 1/1000 degree, a multiple of 90000 in 0-270000
  int32_t defViaNo;    // 0 or less: none
  int32_t defViaConv;  // pins become defined vias
};
static_assert(offsetof(PinCreateRec, startNo) == 8);
static_assert(offsetof(PinCreateRec, step) == 10);
static_assert(offsetof(PinCreateRec, pitch) == 12);
static_assert(offsetof(PinCreateRec, count) == 16);
static_assert(offsetof(PinCreateRec, rotation) == 20);
static_assert(offsetof(PinCreateRec, defViaNo) == 24);
static_assert(offsetof(PinCreateRec, defViaConv) == 28);

// The net-check panel (53).
struct NetCheckPanelRec {
  int32_t autoScaleOff;  // 0 while auto scale is on: the net check zooms to its result
  int32_t totalLength;   // 1/100000 mm, written by the net check
};
static_assert(offsetof(NetCheckPanelRec, totalLength) == 4);

// Panel records start on 8-byte boundaries, so the 64-bit fields above do too.
static_assert(sizeof(PanelRecord) % 8 == 0);
static_assert(offsetof(MainPanelPart, records) % 8 == 0);
static_assert(offsetof(MainWndState, panels) % 8 == 0 && alignof(MainWndState) >= 8);
static_assert(sizeof(DimTextRec) <= sizeof(PanelRecord) && sizeof(PinCreateRec) <= sizeof(PanelRecord));
static_assert(std::atomic_ref<double>::is_always_lock_free && std::atomic_ref<uint64_t>::is_always_lock_free);

namespace pin_net {

template <class Rec>
Rec* View(const PanelRecord* r) {
  return reinterpret_cast<Rec*>(const_cast<int32_t*>(r->words));
}

// One field of a record in a panel's words, relaxed.
template <class Rec, class T>
T Get(const PanelRecord* r, T Rec::*field) {
  return std::atomic_ref<T>(View<Rec>(r)->*field).load(std::memory_order_relaxed);
}
template <class Rec, class T>
void Set(PanelRecord* r, T Rec::*field, T value) {
  std::atomic_ref<T>(View<Rec>(r)->*field).store(value, std::memory_order_relaxed);
}

// The pin name as one 64-bit word; the last byte of the result is always 0.
std::array<char, 8> PinName(const PanelRecord* r);
// Up to 7 bytes of name (cut on a character boundary) and zeros after them.
void SetPinName(PanelRecord* r, const char* name);

// Every field of a record, each read relaxed.
DimTextRec DimText(const PanelRecord* r);
PinCreateRec PinCreate(const PanelRecord* r);
NetCheckPanelRec NetCheck(const PanelRecord* r);
// Every field written relaxed (the name through SetPinName).
void PutPinCreate(PanelRecord* r, const PinCreateRec& v);

}  // namespace pin_net
