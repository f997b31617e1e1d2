// The connections of a placed part that a part move drags: the rats and the
// string points on its pins, and the figure lines the editor collects. Each
// entry names its record by {page number, position} so that it survives a
// page being re-sized; the leading block of every entry is the caller's.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/figures/figure_connect.h"
#include "core/db/store/page_store.h"

// A rats with an end on a pad of the part.
struct ConnectRatsEntry {
  char lead[172];      // the caller's; neither set nor read here
  DAMPageNo netGroup;  // the net group page
  int32_t netNo;
  DAMPageNo page;      // the rats page
  int32_t slot;        // the rats' slot in that page
  int32_t end1OnPart;  // 1 when its first point lies on a pad of the part
  int32_t end2OnPart;
};

// A string point that lies on a pin of the part.
struct ConnectLineEntry {
  char lead[172];
  DAMPageNo netGroup;
  int32_t netNo;
  DAMPageNo page;      // the signal-string page
  int32_t offset;      // byte offset of the string record in the page's data
  int32_t pointIndex;  // the point on the pin
  int32_t spare[2];
};

// A figure line with an end on a pin of the part: the entries of the via
// connection list (figure_connect.h), which the editor collects.
using ConnectFigLineEntry = ViaConnectLin;
