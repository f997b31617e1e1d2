/*
 * Packs a string record into a zero-padded payload and sends it to the member client; the direct
 * report builds its note the same way as an edit sink's.
 */
#include "core/nets/sig_string_report.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/nets/net_page_walk_internal.h"

EditNote SigStringNote(int32_t subMode, int32_t levelField, int32_t elementNo, const SigStringData* s,
                       std::vector<char>& payload) {
  payload.assign(size_t(SigStringReportBytes(StringUsedPoints(s))), 0);
  // The copy stops at the shorter of payload and record: 3 used points make 184 bytes, so a
  // 150-byte record leaves 34 zeros.
  std::memcpy(payload.data(), s, std::min(payload.size(), size_t(s->length)));
  EditNote n;
  n.code = kPageCodeSigString;
  n.subMode = subMode;
  n.level = levelField;
  n.elementNo = elementNo;
  n.bytes = int32_t(payload.size());
  n.payload = payload.data();
  return n;
}

void SigStringReport(int operation, int32_t subMode, int32_t levelField, int32_t elementNo,
                     const SigStringData* s) {
  if (!s) return;
  // Owns the bytes the note points to, so it must live until the send below.
  std::vector<char> payload;
  const EditNote n = SigStringNote(subMode, levelField, elementNo, s, payload);
  TZMC_UpdateData(TZMC_GetClient(), operation, n.code, n.subMode, n.level, n.elementNo, 0, 0, 0, n.bytes, n.payload);
}
