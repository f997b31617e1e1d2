// Pin names built from the pin-name panel's template, and the choice of a pin
// number that no figure via of the design holds yet.
#pragma once
#include <cstdint>

struct EnvironTable;

inline constexpr int kPinNameTextBytes = 64;

// Writes the name for the template at the start number into out (all 64
// bytes written, zero-filled): the template with its first "*" replaced by
// the number in decimal; further "*" stay. A result longer than 63 characters
// is cut at 63. 1 when the template holds a "*" (the start then advances),
// else 0 (out is the template).
int PinNameMake(char out[kPinNameTextBytes], const char* tmpl, int16_t start);

// The pin numbers live figure vias hold, as a set over all 16-bit values.
class PinNoUse {
 public:
  // Gathers the numbers of every live figure via of the open design.
  void Gather();
  bool Used(int16_t no) const { return used_[static_cast<uint16_t>(no)]; }
  void Add(int16_t no) { used_[static_cast<uint16_t>(no)] = true; }

 private:
  bool used_[65536] = {};
};

// Steps the design's pin number (env) past every number a via holds, stopping
// when it comes back to where it started; the number it stops at.
int16_t PinNoChoose(EnvironTable* env, const PinNoUse& use);
