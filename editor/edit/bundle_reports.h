// Reports to the concurrent-design client of the figure lines the bundle
// operations changed on their own: the stretched joining lines, the arcs they
// replaced by straight lines, the straightened chains and the lines these
// deleted, each after the operation and after its take-back. The bundle's
// own lines and vias are reported by the by-flag walks that move them.
#pragma once
#include <cstdint>

void BundleReportStretch(uint32_t mark);
void BundleReportStretchBack(uint32_t mark);
void BundleReportCornerDelete(uint32_t mark);
void BundleReportCornerDeleteBack(uint32_t mark);
