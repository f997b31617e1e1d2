#include "core/nets/sig_string_report.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/nets/net_page_walk_internal.h"

void SigStringReport(int operation, int32_t subMode, int32_t levelField, int32_t elementNo,
                     const SigStringData* s) {
  if (!s) return;
  std::vector<char> payload(size_t(SigStringReportBytes(StringUsedPoints(s))), 0);
  std::memcpy(payload.data(), s, std::min(payload.size(), size_t(s->length)));
  TZMC_UpdateData(TZMC_GetClient(), operation, kPageCodeSigString, subMode, levelField, elementNo, 0, 0, 0,
                  int32_t(payload.size()), payload.data());
}
