// Record makers the four footprint generators share: the via, pad-line,
// body-line and plane forms every generator fills the same way, the pad
// elements that are on, and the header made from the groups built.
#pragma once
#include <cstdint>
#include <vector>

#include "dialogs/footprint/chi_gen_engine.h"

namespace chigen {

// A pad element kind that is on: terminal, resist, mask or other.
struct Element {
  int kind;  // 0 terminal, 1 resist, 2 mask, 3 other
  int16_t level;
  int32_t line;  // row index of its line (line mode)
  int32_t fill;  // row index of its fill plane line (fill mode)
  double width;  // fill mode width (BGA: diameter), mm
};
// The terminal always, then resist, mask and other when their level is set.
std::vector<Element> ElementsOn(const ChiGenParam& p);

ChiViaRec Via(int32_t x, int32_t y, int32_t viaNo, int16_t pin, const char name[kChiPinNameBytes]);
// A pad line: flags 1, the element's level and line field + 1, its pin.
ChiLinRec PadLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dx, int32_t dy, int32_t length,
                  const Element& e, int16_t pin);
// A silk or outline line (flags 8, or 0x88 for an arc: centre in dx, dy and
// the radius in the length).
ChiLinRec BodyLine(uint16_t flags, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t a, int32_t b, int32_t length,
                   int32_t level, int32_t line);
// A plane side record of the element.
ChiLinRec PlanePoint(uint16_t flags, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t a, int32_t b,
                     int32_t length, const Element& e);
ChiPlnHead PlaneHead(int16_t fillDirection, uint16_t last, const Element& e, int16_t pin);

// A rectangular pad from (xa, ya) to (xb, yb) run bottom, right, top, left
// with the nominal extents hx (horizontal) and vy (vertical). With
// leftDown the left side is written from its top to its bottom.
ChiGenPlane RectPlane(int32_t xa, int32_t ya, int32_t xb, int32_t yb, int32_t hx, int32_t vy, int16_t fillDirection,
                      const Element& e, int16_t pin, bool leftDown = false);

// Truncated sqrt(2 c^2): the length of a 45-degree chamfer.
int32_t ChamferLength(int32_t c);

// The header from the groups built and the body extent. 0, or
// kStrChiTooManyPins when a count does not fit the file's 16 bits.
int Finish(ChiGenPart* part, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY);

// Empties the part and gives the refusal id back.
int Refuse(ChiGenPart* part, int id);

// Pin names of all pins fit? (prefix switch on: the last pin's name).
bool PinNamesFit(const ChiGenParam& p, int32_t pins);

}  // namespace chigen
