// Outlines of the routing-tool export. Several chosen levels of one kind
// give the first one's outline: the export traces one level per kind.
#include "editor/exchange/dsn_outline.h"

#include "editor/exchange/dsn_text.h"

int DsnOutlineTrace(plat::Hwnd, OutlinePointList** out, const DsnLevelList& list, int kind) {
  *out = nullptr;
  const int missing = kind == kDsnWiringOutline ? kDsnNoWiringOutline : kDsnNoBoardOutline;
  for (const DsnLevelEntry& e : list.entries) {
    if (e.kind != kind || !e.chosen()) continue;
    *out = FigLineTraceOutline(e.level);
    return *out ? 0 : missing;
  }
  return missing;
}
