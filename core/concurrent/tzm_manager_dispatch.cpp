// The design manager's dispatch of one received packet, on the member thread
// of the slot it came on.
//
// Only joined slots are served beyond the join and the member list, and
// relays go from a joined slot to joined slots only: an unjoined connection
// (any program that reaches the port) can neither feed updates to the members
// nor read theirs. Where a body names its sender, the name must be the slot's.
#include <chrono>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/concurrent/tzm_manager_internal.h"
#include "core/concurrent/tzm_manager_log.h"

namespace {

constexpr int kMaxJoined = 3;

struct TableLock {
  explicit TableLock(TzmServerRec* m) : lock(m->tableMutex, std::defer_lock) {
    held = lock.try_lock_for(std::chrono::milliseconds(m->tableWaitMs));
  }
  std::unique_lock<TzmTimedMutex> lock;
  bool held;
};

int SlotIndex(const TzmMemberSlot* slot) { return static_cast<int>(slot - slot->server->slots); }
bool Joined(const TzmMemberSlot& slot) { return slot.active && slot.memberType != 0; }
bool PermitIsOwn(const TzmMemberSlot* slot, const unsigned char* body) { return TzmGet16(body) == slot->permitNo; }

void Drop(const TzmMemberSlot* slot, const char* name, const char* why) {
  TzmWriteLog(kTzmLogTag, "%s: Dropped, %s [%s] PermitNo[%d]", name, why, slot->name, slot->permitNo);
}

void Reply(TzmMemberSlot* slot, const char* name, uint16_t command, const unsigned char* body, size_t bytes) {
  if (!TzmSend(slot, command, body, bytes)) TzmWriteLog(kTzmLogTag, "%s: SendFail [%s]", name, slot->name);
}

void ReplyCode16(TzmMemberSlot* slot, const char* name, uint16_t command, int code) {
  unsigned char body[kTzmMinBody] = {};
  TzmPut16(body, code);
  Reply(slot, name, command, body, sizeof body);
}

enum class To { Others, All, Permit };

// Puts the packet on the queues of the targets, whose relay count the caller
// raised under the table mutex, and lowers it again.
void PutAll(TzmServerRec* m, const std::vector<TzmMemberSlot*>& targets, const char* name,
            const unsigned char* packet, size_t bytes) {
  for (TzmMemberSlot* slot : targets) {
    const int err = TzmQueueFor(slot, static_cast<int>(bytes), packet);
    if (err != 0)
      TzmWriteLog(kTzmLogTag, "%s: Queueing error to [%s]. command=[0x%04x] err=%d", name, slot->name,
                  TzmGet16(packet + 8) & 0xFFFF, err);
    std::lock_guard<TzmTimedMutex> lock(m->tableMutex);
    slot->relayUsers--;
  }
}

// Puts the packet, header unchanged, on the queues of the joined slots the
// rule picks, never waiting for a slow one. The sender must have joined. A
// slot picked here is not freed until the put into its queue has returned.
void Relay(TzmMemberSlot* from, const char* name, To to, int permit, const unsigned char* packet, size_t bytes) {
  TzmServerRec* m = from->server;
  std::vector<TzmMemberSlot*> targets;
  {
    std::lock_guard<TzmTimedMutex> lock(m->tableMutex);
    if (!Joined(*from)) {
      Drop(from, name, "not joined");
      return;
    }
    for (TzmMemberSlot& slot : m->slots) {
      if (!Joined(slot) || (to != To::All && &slot == from)) continue;
      if (to == To::Permit && slot.permitNo != permit) continue;
      slot.relayUsers++;
      targets.push_back(&slot);
      if (to == To::Permit) break;
    }
  }
  PutAll(m, targets, name, packet, bytes);
}

int Join(TzmMemberSlot* slot, const char* name, const unsigned char* body) {
  TzmServerRec* m = slot->server;
  TableLock t(m);
  if (!t.held) return kTzmErrNoControl;
  if (slot->memberType != 0) return kTzmErrParam;  // joined already: counting it twice would stick
  if (m->joinedCount >= kMaxJoined) return kTzmErrTooMany;
  if (static_cast<uint32_t>(TzmGet32(body + 32)) != m->joinKey) return kTzmErrVersion;
  char wanted[kTzmNameBytes + 1] = {};
  std::memcpy(wanted, body, kTzmNameBytes);
  // The name is shown and compared as text: it must be there and end inside
  // its field.
  if (wanted[0] == '\0' || std::memchr(body, '\0', kTzmNameBytes) == nullptr) return kTzmErrParam;
  bool refused = false, in_dialog = false;
  for (const TzmMemberSlot& other : m->slots) {
    if (&other == slot || !other.active) continue;
    if (other.memberType != 0 && std::strcmp(other.name, wanted) == 0) return kTzmErrSameName;
    refused = refused || other.joinRefused;
    in_dialog = in_dialog || other.dialogCount > 0;
  }
  if (refused) return kTzmErrBusy;
  if (m->joinedCount == 1 && in_dialog) return kTzmErrBusy;
  const int type = body[31];
  if (type != 1 && type != 2) return kTzmErrParam;  // type 0 would mark a joined slot as not joined
  if ((type == 1) != (m->joinedCount == 0)) return kTzmErrParent;
  std::memcpy(slot->name, wanted, sizeof slot->name);
  slot->memberType = static_cast<uint8_t>(type);
  m->joinedCount++;
  TzmWriteLog(kTzmLogTag, "%s: Welcome %s. PermitNo=%d, Type=%d, Now %d person(s) joind.", name, slot->name,
              slot->permitNo, type, m->joinedCount);
  return slot->permitNo;
}

int Disjoin(TzmMemberSlot* slot, const char* name, const unsigned char* body) {
  TzmServerRec* m = slot->server;
  TableLock t(m);
  if (!t.held) return kTzmErrNoControl;
  if (!PermitIsOwn(slot, body) || slot->memberType == 0) return kTzmErrNoPermit;
  m->joinedCount--;
  TzmTablesHolderLeft(slot);
  TzmWriteLog(kTzmLogTag, "%s: Good by %s. Now %d person(s) joind.", name, slot->name, m->joinedCount);
  std::memset(slot->name, 0, sizeof slot->name);
  slot->memberType = 0;
  slot->unjoinedSince = std::chrono::steady_clock::now();  // joining again has the usual time
  return 0;
}

int AllowJoin(TzmMemberSlot* slot, const unsigned char* body) {
  TableLock t(slot->server);
  if (!t.held) return kTzmErrNoControl;
  if (!PermitIsOwn(slot, body) || slot->memberType == 0) return kTzmErrNoPermit;
  slot->joinRefused = TzmGet16(body + 2) == 0 ? 1 : 0;
  return slot->server->joinedCount;
}

// The count is unsigned 16-bit, 0 counting as 1: a block never moves the
// counter back, and one that would pass the largest number is refused.
int ElementNumbers(TzmMemberSlot* slot, const unsigned char* body, int32_t* first) {
  TzmServerRec* m = slot->server;
  TableLock t(m);
  if (!t.held) return kTzmErrNoControl;
  if (!PermitIsOwn(slot, body) || slot->memberType == 0) return kTzmErrNoPermit;
  int32_t count = static_cast<uint16_t>(TzmGet16(body + 2));
  if (count == 0) count = 1;
  if (m->elementNo > INT32_MAX - count) return kTzmErrParam;
  *first = m->elementNo + 1;
  m->elementNo += count;
  return 0;
}

int InitElementNumbers(TzmMemberSlot* slot, const unsigned char* body) {
  TableLock t(slot->server);
  if (!t.held) return kTzmErrNoControl;
  // The parent's design numbers the session: a child restarting the counter
  // would hand out numbers the others already use.
  if (!PermitIsOwn(slot, body) || slot->memberType != 1) return kTzmErrNoPermit;
  slot->server->elementNo = TzmGet32(body + 2);
  return 0;
}

void Members(TzmMemberSlot* slot, const char* name, const unsigned char* body) {
  unsigned char reply[kTzmMembersBody] = {};
  TzmServerRec* m = slot->server;
  int count = 0;
  {
    TableLock t(m);
    if (!t.held) {
      count = kTzmErrNoControl;
    } else if (!PermitIsOwn(slot, body)) {
      count = kTzmErrNoPermit;
    } else {
      // Every connection, a joined member with its name and type, one still
      // before its join (or one that never joins) with an empty name and
      // type 0: the members count joined ones themselves
      // (TZMC_JoinedMembers), which are whom the editors wait for or lock
      // against.
      for (const TzmMemberSlot& other : m->slots) {
        if (!other.active) continue;
        unsigned char* entry = reply + 4 + kTzmMemberEntryBytes * static_cast<size_t>(count++);
        if (!Joined(other)) continue;
        std::memcpy(entry, other.name, kTzmNameBytes);
        entry[31] = other.memberType;
      }
    }
  }
  TzmPut32(reply, count);
  Reply(slot, name, kTzmAnsMembers, reply, sizeof reply);
}

void EnterDialog(TzmMemberSlot* slot, const unsigned char* body) {
  TableLock t(slot->server);
  if (!t.held || !PermitIsOwn(slot, body) || slot->memberType == 0) return;
  const int entering = TzmGet16(body + 2);
  if (entering == 1) slot->dialogCount++;
  if (entering == 0 && slot->dialogCount > 0) slot->dialogCount--;
}

// Writes the name of the slot a permit number picks (1-8) into a 31-byte
// field; any other number leaves the field empty.
void FillName(TzmServerRec* m, unsigned char* field, int permit) {
  std::memset(field, 0, kTzmNameBytes);
  if (permit >= 1 && permit <= kTzmSlots) std::memcpy(field, m->slots[permit - 1].name, kTzmNameBytes);
}

}  // namespace

void TzmPutToOthers(TzmMemberSlot* from, const char* name, const unsigned char* packet, size_t bytes) {
  TzmServerRec* m = from->server;
  std::vector<TzmMemberSlot*> targets;
  {
    std::lock_guard<TzmTimedMutex> lock(m->tableMutex);
    for (TzmMemberSlot& slot : m->slots) {
      if (!Joined(slot) || &slot == from) continue;
      slot.relayUsers++;
      targets.push_back(&slot);
    }
  }
  PutAll(m, targets, name, packet, bytes);
}

void TzmDataReceived(TzmMemberSlot* slot, const TzmPacketHeader& header, const unsigned char* body,
                     size_t body_bytes) {
  const uint16_t command = header.command;
  const char* name = TzmCommandName(command);
  if (!name || command == kTzmHealth) return;  // unknown commands and health only count as life
  if (body_bytes < TzmMinBodyBytes(command)) {
    TzmWriteLog(kTzmLogTag, "%s: Short body %d bytes [%s]", name, static_cast<int>(body_bytes), slot->name);
    return;
  }
  TzmServerRec* m = slot->server;
  // Relays send the packet as it came: the header is put back in front of the body.
  std::vector<unsigned char> packet;
  auto relay = [&](To to, int permit) {
    packet.resize(kTzmHeaderBytes + body_bytes);
    std::memcpy(packet.data(), &header, kTzmHeaderBytes);
    std::memcpy(packet.data() + kTzmHeaderBytes, body, body_bytes);
    if (command == kTzmUpdateErr) {
      std::lock_guard<TzmTimedMutex> lock(m->tableMutex);
      FillName(m, packet.data() + kTzmHeaderBytes + 2, TzmGet16(body));
      FillName(m, packet.data() + kTzmHeaderBytes + 35, TzmGet16(body + 33));
    }
    Relay(slot, name, to, permit, packet.data(), packet.size());
  };
  switch (command) {
    case kTzmReqJoin:
      ReplyCode16(slot, name, kTzmAnsJoin, Join(slot, name, body));
      return;
    case kTzmReqDisjoin: {
      const int err = Disjoin(slot, name, body);
      ReplyCode16(slot, name, kTzmAnsJoin, err);
      if (err == 0) TzmReleaseHolds(slot);
      return;
    }
    case kTzmReqAllowJoin: {
      unsigned char reply[kTzmMinBody] = {};
      TzmPut32(reply, AllowJoin(slot, body));
      Reply(slot, name, kTzmAnsAllowJoin, reply, sizeof reply);
      return;
    }
    case kTzmReqElementNo: {
      unsigned char reply[kTzmMinBody] = {};
      int32_t first = 0;
      TzmPut16(reply, ElementNumbers(slot, body, &first));
      TzmPut32(reply + 2, first);
      Reply(slot, name, kTzmAnsElementNo, reply, sizeof reply);
      return;
    }
    case kTzmReqInitElNo:
      ReplyCode16(slot, name, kTzmAnsInitElNo, InitElementNumbers(slot, body));
      return;
    case kTzmReqMembers:
      Members(slot, name, body);
      return;
    case kTzmReqEnterDlg:
      EnterDialog(slot, body);
      return;
    case kTzmUpdateData:
    case kTzmSyncFinish:
      if (!PermitIsOwn(slot, body)) return Drop(slot, name, "not its permit");
      if (command == kTzmUpdateData && Joined(*slot)) {
        const TzmTablesHoldAnswer tables = TzmTablesHold(slot, body, body_bytes);
        if (tables == TzmTablesHoldAnswer::kRefused) return;
        TzmNoteHolds(slot, body, body_bytes);
        if (tables == TzmTablesHoldAnswer::kGranted) return relay(To::All, 0);
      }
      if (command == kTzmSyncFinish) {
        TableLock t(m);
        if (t.held && Joined(*slot)) {
          m->syncFlag = 0;
          m->syncStarter = -1;
        }
      }
      return relay(To::Others, 0);
    case kTzmUpdateErr:
      if (!PermitIsOwn(slot, body)) return Drop(slot, name, "not its permit");
      return relay(To::All, 0);
    case kTzmSyncStart: {
      if (!PermitIsOwn(slot, body)) return Drop(slot, name, "not its permit");
      int err = 0;
      {
        TableLock t(m);
        if (!t.held) {
          err = kTzmErrNoControl;
        } else if (!Joined(*slot)) {
          return Drop(slot, name, "not joined");
        } else if (m->syncFlag) {
          err = kTzmErrBusy;
        } else {
          m->syncFlag = 1;
          m->syncStarter = SlotIndex(slot);
        }
      }
      if (err == 0) return relay(To::Others, 0);
      unsigned char reply[kTzmMinBody] = {};
      TzmPut16(reply, err);
      TzmPut16(reply + 2, slot->permitNo);
      Reply(slot, name, kTzmSyncReady, reply, sizeof reply);
      return;
    }
    case kTzmSyncReady:
      // Carries 0 where others name their sender, and the addressee at 2.
      return relay(To::Permit, TzmGet16(body + 2));
    default:
      return;  // replies of the manager coming from a member: not a request
  }
}
