// What each member holds at the others. A member marks records held at the
// other members with its updates (a lock, a record registered held, a net
// lock) and lets them go with later ones. A member that leaves the session
// without letting go (its process died, its connection broke) would leave
// those records held for the others for good: the manager keeps account of
// the holds from the updates it relays and, when the member leaves, sends
// the others the releases the member itself would have sent.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/concurrent/tzm_manager_internal.h"
#include "core/concurrent/tzm_manager_log.h"

namespace {

constexpr const char* kName = "tzm_ReleaseHolds";

// Update message fields (the member client's layout).
constexpr size_t kOpAt = 2, kCodeAt = 4, kSubModeAt = 8, kLevelAt = 12, kValue1At = 14, kPayloadLengthAt = 50;
constexpr int kOpRegister = 1, kOpDelete = 2, kOpUpdate = 3, kOpLock = 4, kOpUnlock = 5;

constexpr uint32_t kFigVias = 0x14000, kFigLines = 0x24010, kTexts = 0x34020, kPlanes = 0x44030, kParts = 0x64090;
constexpr uint32_t kNetLock = 0xF00D0, kFirstControl = 0xF0000;
// The hold of the shared tables (a table editor open): its code and element number.
constexpr uint32_t kTables = 0xB2000;
constexpr int32_t kTablesHoldKey = 1;

// Where a record registered held carries its element number in the payload:
// figure lines and vias (60-byte records), texts (200-byte records), planes
// (the page head, then the outline head).
constexpr size_t kFigElnoAt = 56, kTextElnoAt = 196, kPlaneElnoAt = 112 + 36;
// A registered part stream: blocks "MemBlks" with length, type and index; a
// part's type-1 block is the page head and the part record, whose element
// number is at record offset 174.
constexpr size_t kBlockHeadBytes = 20, kPartBlockBytes = 290, kPartElnoAt = 112 + 174;
constexpr int32_t kPartBlockType = 1;

// Beyond this the member is making holds up: later ones are not kept.
constexpr size_t kMaxHolds = size_t{1} << 20;

void Keep(TzmMemberSlot* slot, uint32_t code, int32_t key) {
  if (slot->holds.size() >= kMaxHolds) {
    TzmWriteLog(kTzmLogTag, "%s: too many holds, 0x%x %d not kept [%s]", "tzm_NoteHolds", code, key, slot->name);
    return;
  }
  slot->holds.emplace(code, key);
}

// The element numbers of the parts a registered part stream places.
void KeepRegisteredParts(TzmMemberSlot* slot, const unsigned char* payload, size_t bytes) {
  size_t at = 0;
  while (bytes - at >= kBlockHeadBytes && std::memcmp(payload + at, "MemBlks", 8) == 0) {
    const auto length = static_cast<uint32_t>(TzmGet32(payload + at + 8));
    const int32_t type = TzmGet32(payload + at + 12);
    at += kBlockHeadBytes;
    if (length > bytes - at) return;
    if (type == kPartBlockType && length >= kPartBlockBytes) Keep(slot, kParts, TzmGet32(payload + at + kPartElnoAt));
    at += length;
  }
}

void KeepRegistered(TzmMemberSlot* slot, uint32_t code, int32_t sub_mode, const unsigned char* payload,
                    size_t bytes) {
  size_t elno_at = 0;
  switch (code) {
    case kParts: return KeepRegisteredParts(slot, payload, bytes);  // a placed part always arrives held
    case kFigLines: case kFigVias: elno_at = kFigElnoAt; break;
    case kTexts: elno_at = kTextElnoAt; break;
    case kPlanes: elno_at = kPlaneElnoAt; break;
    default: return;
  }
  if (sub_mode == 1 && bytes >= elno_at + 4) Keep(slot, code, TzmGet32(payload + elno_at));
}

void PutUpdate(TzmMemberSlot* slot, int op, uint32_t code, int32_t sub_mode, int level, int32_t value1) {
  unsigned char packet[kTzmHeaderBytes + kTzmUpdateHeadBytes] = {};
  unsigned char* body = packet + kTzmHeaderBytes;
  TzmBuildHeader(reinterpret_cast<TzmPacketHeader*>(packet), TzmNextSequence(&slot->server->sequence),
                 kTzmUpdateData, static_cast<uint16_t>(kTzmUpdateHeadBytes));
  TzmPut16(body, slot->permitNo);
  TzmPut16(body + kOpAt, op);
  TzmPut32(body + kCodeAt, static_cast<int32_t>(code));
  TzmPut32(body + kSubModeAt, sub_mode);
  TzmPut16(body + kLevelAt, level);
  TzmPut32(body + kValue1At, value1);
  TzmPutToOthers(slot, kName, packet, sizeof packet);
}

}  // namespace

TzmTablesHoldAnswer TzmTablesHold(TzmMemberSlot* slot, const unsigned char* body, size_t body_bytes) {
  if (body_bytes < kTzmUpdateHeadBytes) return TzmTablesHoldAnswer::kOther;
  const int op = TzmGet16(body + kOpAt);
  if (static_cast<uint32_t>(TzmGet32(body + kCodeAt)) != kTables || TzmGet32(body + kValue1At) != kTablesHoldKey ||
      (op != kOpLock && op != kOpUnlock))
    return TzmTablesHoldAnswer::kOther;
  TzmServerRec* m = slot->server;
  // The refusal is queued under the mutex: the holder's letting go, relayed
  // after it cleared the holder, reaches the sender behind it.
  std::lock_guard<TzmTimedMutex> lock(m->tableMutex);
  if (op == kOpUnlock) {
    if (m->tablesHolder == slot->permitNo) m->tablesHolder = 0;
    return TzmTablesHoldAnswer::kOther;
  }
  if (m->tablesHolder == 0 || m->tablesHolder == slot->permitNo) {
    m->tablesHolder = slot->permitNo;
    return TzmTablesHoldAnswer::kGranted;
  }
  unsigned char refusal[kTzmUpdateHeadBytes] = {};
  TzmPut16(refusal, m->tablesHolder);
  TzmPut16(refusal + kOpAt, kOpLock);
  TzmPut32(refusal + kCodeAt, static_cast<int32_t>(kTables));
  TzmPut32(refusal + kSubModeAt, slot->permitNo);
  TzmPut32(refusal + kValue1At, kTablesHoldKey);
  if (!TzmSend(slot, kTzmUpdateData, refusal, sizeof refusal))
    TzmWriteLog(kTzmLogTag, "%s: SendFail [%s]", "tzm_TablesHold", slot->name);
  return TzmTablesHoldAnswer::kRefused;
}

void TzmTablesHolderLeft(TzmMemberSlot* slot) {
  if (slot->server->tablesHolder == slot->permitNo) slot->server->tablesHolder = 0;
}

void TzmNoteHolds(TzmMemberSlot* slot, const unsigned char* body, size_t body_bytes) {
  if (body_bytes < kTzmUpdateHeadBytes) return;
  const int op = TzmGet16(body + kOpAt);
  const auto code = static_cast<uint32_t>(TzmGet32(body + kCodeAt));
  const int32_t sub_mode = TzmGet32(body + kSubModeAt);
  const int32_t elno = TzmGet32(body + kValue1At);
  if (code == kNetLock && op == kOpUpdate) {
    const int32_t net = static_cast<int16_t>(TzmGet16(body + kLevelAt));
    if (sub_mode == 1) Keep(slot, code, net);
    if (sub_mode == 0) slot->holds.erase({code, net});
    return;
  }
  if (code == 0 || code >= kFirstControl) return;  // redraws and notices hold nothing
  switch (op) {
    case kOpLock: return Keep(slot, code, elno);
    case kOpUnlock:
    case kOpDelete: slot->holds.erase({code, elno}); return;
    case kOpRegister: {
      const size_t payload = static_cast<uint16_t>(TzmGet16(body + kPayloadLengthAt));
      return KeepRegistered(slot, code, sub_mode, body + kTzmUpdateHeadBytes,
                            std::min(payload, body_bytes - kTzmUpdateHeadBytes));
    }
    default: return;
  }
}

void TzmReleaseHolds(TzmMemberSlot* slot) {
  if (slot->holds.empty()) return;
  TzmWriteLog(kTzmLogTag, "%s: %d hold(s) of PermitNo[%d] released", kName, static_cast<int>(slot->holds.size()),
              slot->permitNo);
  for (const auto& [code, key] : slot->holds) {
    if (code == kNetLock)
      PutUpdate(slot, kOpUpdate, code, 0, key, 1);  // the net lock's release: sub-mode 0, the net, 1, not selected
    else
      PutUpdate(slot, kOpUnlock, code, 0, 0, key);
  }
  slot->holds.clear();
  PutUpdate(slot, kOpUpdate, 0, 0, 0, 0);  // the batch ends with a redraw
}
