// The pin reference: ties a net to one pin of a placed part.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/page_store.h"
#include "core/nets/sig_status.h"

// Status bits of a pin reference (besides kSigStsDeleted).
inline constexpr uint32_t kPinRefNetinMarks = 0xC0000;      // net-input marks
inline constexpr uint32_t kPinRefNetinRead = 0x80000;       // read by the current net input
inline constexpr uint32_t kPinRefNetinMarks2 = 0x30000000;  // further net-input marks

inline constexpr int32_t kPinRefBytes = 32;
inline constexpr int32_t kPinRefDefaultSlots = 32;

#pragma pack(push, 1)
struct PinRef {
  uint16_t length;      // 32
  uint16_t kind;        // 2
  uint32_t status;
  int32_t physNet;      // -1 when not known
  int32_t index;        // the record's own slot index
  int32_t index2;       // the same value
  int32_t netinFileIdx; // set by the netlist input
  DAMPageNo partPage;   // the SymPlace page owning the pin
  int32_t pinIndex;     // index of the pin's record in the part's pin page
};
#pragma pack(pop)

static_assert(sizeof(PinRef) == kPinRefBytes);
static_assert(offsetof(PinRef, status) == 4);
static_assert(offsetof(PinRef, physNet) == 8);
static_assert(offsetof(PinRef, index) == 12);
static_assert(offsetof(PinRef, index2) == 16);
static_assert(offsetof(PinRef, netinFileIdx) == 20);
static_assert(offsetof(PinRef, partPage) == 24);
static_assert(offsetof(PinRef, pinIndex) == 28);
