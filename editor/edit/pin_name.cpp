/*
 * Builds pin names by putting a number in place of a template's first star, and finds a free pin
 * number. Gather must fill the set before PinNoChoose steps the design's number through it.
 */
#include "editor/edit/pin_name.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/db/pages/environ_access.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_kinds.h"

int PinNameMake(char out[kPinNameTextBytes], const char* tmpl, int16_t start) {
  std::memset(out, 0, kPinNameTextBytes);
  const char* star = std::strchr(tmpl, '*');
  if (!star) {
    std::memcpy(out, tmpl, strnlen(tmpl, kPinNameTextBytes - 1));
    return 0;
  }
  // Room for the longest 16-bit number, "-32768", and its zero.
  char number[8];
  std::snprintf(number, sizeof number, "%d", static_cast<int>(start));
  // Built at full length first, then cut: a 63-character template may grow
  // by five characters and must not run past the name's 64 bytes.
  char whole[kPinNameTextBytes + sizeof number] = {};
  const size_t head = std::min<size_t>(static_cast<size_t>(star - tmpl), kPinNameTextBytes - 1);
  std::snprintf(whole, sizeof whole, "%.*s%s%s", static_cast<int>(head), tmpl, number, star + 1);
  std::memcpy(out, whole, kPinNameTextBytes - 1);
  return 1;
}

void PinNoUse::Gather() {
  std::memset(used_, 0, sizeof used_);
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
    // Deleted vias do not count, so their numbers can be chosen again.
    if (!FigIsDeleted(r)) Add(r.pinNo);
    return true;
  });
}

int16_t PinNoChoose(EnvironTable* env, const PinNoUse& use) {
  const int16_t first = ENV_GetPinNo(env);
  int16_t no = first;
  while (use.Used(no)) {
    no = ENV_IncPinNo(env);
    // Back at the start every number is taken; the starting one is returned although it is in use.
    if (no == first) break;
  }
  return no;
}
