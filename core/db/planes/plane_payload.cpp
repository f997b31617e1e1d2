/*
 * Copies a page, header included, into a zero-filled buffer of fixed length; a null page gives
 * only zeros.
 */
#include "core/db/planes/plane_payload.h"

#include <algorithm>
#include <cstring>

std::vector<unsigned char> PZB_ReportPayload(const DataPH* page) {
  std::vector<unsigned char> out(kPzbReportBytes, 0);
  if (!page) return out;
  const size_t n = std::min<size_t>(page->pageSize, out.size());
  std::memcpy(out.data(), page, n);
  return out;
}
