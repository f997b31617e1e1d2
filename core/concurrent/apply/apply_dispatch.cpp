// The application of one received update: its log lines, the data-control
// lock, the size check of the head, the dispatch by data code and the
// control codes (redraw, string joins, taper deletes, notices, the save
// notice and the access-warning reset).
//
// NOTES ON THE DESIGN
//
// (1) The apply thread already holds the data-control lock when the client
//     hands it an update; taking it again here (it is re-entrant) keeps the
//     rule for direct callers (tests, the fuzz target). Without the lock the
//     update is not applied: a half-edited record of a command could
//     otherwise be overwritten under it. The box is still posted.
// (2) Nothing here waits for the user interface: every box and notice is
//     posted through the client's notice sink, redraws go through the view
//     port into the backing image.
// (3) Every length a message gives is checked against its body before use;
//     a message that fails is dropped whole with a log line. Each handler
//     checks its own record sizes and streams before it changes anything.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>

#include "core/base/res/string_table.h"
#include "core/base/view/view_port.h"
#include "core/concurrent/apply/apply_internal.h"
#include "core/concurrent/design_carry.h"
#include "core/concurrent/mem_blocks.h"
#include "core/concurrent/member_client_rec.h"
#include "core/concurrent/member_sync.h"
#include "core/concurrent/table_changes.h"
#include "core/concurrent/tzm_manager_log.h"
#include "core/concurrent/tzm_packet.h"
#include "platform/ui_thread.h"
#include "core/display/display_context.h"
#include "core/editops/fig_taper_catch.h"
#include "core/nets/sig_string_join.h"
#include "core/nets/sig_taper_marks.h"

namespace {

constexpr int kStrLockTimeout = 2414, kStrProgramError = 2344, kStrBackupSoon = 2417, kStrAutoSave = 2418,
              kStrSameData = 2419, kStrSignalCaption = 2420, kStrElno = 2410, kStrElnoCaption = 2411,
              kStrNotFound = 2412, kStrSearchCaption = 2413, kStrAccessRats = 2421, kStrAccessString = 2422,
              kStrBackupText = 2427;

std::atomic<int> g_accessWarnings{0};
std::atomic<uint64_t> g_designUpdates{0};

void LogLine(const char* tag, const ApplyMsg& m) {
  TzcUpdateLog("   %s %x, (%d) %d, %d, %ld, %ld, %ld, %ld, %ld, %ld, %ld, %ld, %ld, %ld ", tag, m.code, m.operation,
               static_cast<int>(m.subMode), static_cast<int>(m.level), long(m.v[1]), long(m.v[2]), long(m.v[3]),
               long(m.v[4]), long(m.v[5]), long(m.v[6]), long(m.v[7]), long(m.v[8]), long(m.v[9]),
               long(m.payloadBytes));
}

TzcNoticeSink SinkOf(TzcClientRec* c) {
  std::lock_guard<std::mutex> g(c->mutex);
  return c->noticeSink;
}

void Post(TzcClientRec* c, TzcNotice n) {
  if (TzcNoticeSink sink = SinkOf(c)) {
    sink(n);
    return;
  }
  if (n.message != 0) return;
  plat::PostToUiThread([n] { plat::MessageBox(n.window, n.text, n.caption, plat::MB_OK | plat::MB_ICONEXCLAMATION); });
}

void Notices(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  switch (m.level) {
    case 0:
      if (m.subMode == 0) ApplyNotice(run, kTzcMsgBackupNotice, 1, QNT_LoadString(kStrBackupText));
      if (m.subMode == 1) ApplyNotice(run, kTzcMsgBackupNotice, 0);
      break;
    case 1:
      if (m.subMode == 0 && !(run.client->sendQueue && QUE_IsFull(run.client->sendQueue)))
        ApplyBoxId(run, kStrBackupSoon, kStrAutoSave, false);
      break;
    case 2:
      if (m.subMode == 0) {
        const char* text = reinterpret_cast<const char*>(m.payload);
        ApplyNotice(run, kTzcMsgTextNotice, 1, std::string(text, strnlen(text, size_t(m.payloadBytes))));
      }
      if (m.subMode == 1) {
        ApplyNotice(run, kTzcMsgTextNotice, 0);
        if (m.v[1] == 0) ApplyInvalidate(run, false);
      }
      break;
    case 3: ApplyBoxId(run, kStrSameData, kStrSignalCaption, true); break;
    default: break;
  }
}

void SaveNotice(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  if (m.subMode != 0 && m.subMode != 1) return;
  if (m.permit > 1) SetTZCAPLOnOff(m.subMode);
  ApplyNotice(run, kTzcMsgSaveNotice, m.subMode == 1 ? 2 : 0);
}

void Dispatch(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  switch (m.code) {
    case 0: ApplyInvalidate(run, false); break;
    case 5:
      if (m.subMode == 1) DDM_MargeSigString_Net(run.ctx, m.v[1]);
      break;
    case 13:
      if (m.operation == 2) {
        DDM_SigTaperDelete(run.ctx, nullptr, 1);
        ApplyInvalidate(run, false);
      }
      break;
    case 14:
      if (m.operation == 2) DDM_FigTaperDelete(run.ctx, 0, 1);
      break;
    case 0x2060: ApplyViaTables(run); break;
    case 0x14000: case 0x24010: case 0x840C0: ApplyFigures(run); break;
    case 0x34020: ApplyTexts(run); break;
    case 0x44030: ApplyPlanes(run); break;
    case 0x64090: case 0xF00F0: ApplyParts(run); break;
    case 0x740A0: case 0xA5000: ApplyPins(run); break;
    case 0xA5020: case 0xA5030: case 0xA5040: case 0xA50D0: case 0xA50E0: ApplySignals(run); break;
    case 0xF00B0: TZC_ResetAccessWarning(); break;
    case 0xF00C0: Notices(run); break;
    case 0xF00D0: ApplyNetLock(run); break;
    case kTzcTableBytesCode: ApplyTableBytes(run); break;
    case kTzcDesignBytesCode: ApplyDesignBytes(run); break;
    case 0xF00E0: SaveNotice(run); break;
    default: break;
  }
}

}  // namespace

bool ApplyParse(const unsigned char* b, size_t bytes, ApplyMsg* m) {
  if (!b || bytes < kTzmUpdateHeadBytes) return false;
  m->permit = TzmGet16(b);
  m->operation = TzmGet16(b + 2);
  m->code = static_cast<uint32_t>(TzmGet32(b + 4));
  m->subMode = TzmGet32(b + 8);
  m->level = TzmGet16(b + 12);
  m->v[0] = 0;
  for (int i = 0; i < 9; ++i) m->v[i + 1] = TzmGet32(b + 14 + 4 * i);
  m->payloadBytes = static_cast<uint16_t>(TzmGet16(b + 50));
  m->payload = b + kTzmUpdateHeadBytes;
  return size_t(m->payloadBytes) <= bytes - kTzmUpdateHeadBytes;
}

bool ApplyBlocks(const ApplyMsg& m, std::vector<ApplyBlock>* out) {
  out->clear();
  int32_t at = 0;
  while (at < m.payloadBytes) {
    MemBlockHead h;
    if (m.payloadBytes - at < int32_t(sizeof h)) return false;
    std::memcpy(&h, m.payload + at, sizeof h);
    if (std::memcmp(h.tag, "MemBlks", 8) != 0 || h.dataLength < 0 ||
        h.dataLength > m.payloadBytes - at - int32_t(sizeof h))
      return false;
    out->push_back({h.value1, h.value2, m.payload + at + sizeof h, h.dataLength});
    at += int32_t(sizeof h) + h.dataLength;
  }
  return true;
}

void ApplyBox(ApplyRun& run, const std::string& text, int captionId, bool ownedByView) {
  Post(run.client, {0, 0, ownedByView ? run.view : run.main, text, QNT_LoadString(captionId), true});
}

void ApplyBoxId(ApplyRun& run, int textId, int captionId, bool ownedByView) {
  ApplyBox(run, QNT_LoadString(textId), captionId, ownedByView);
}

void ApplyNotice(ApplyRun& run, int message, uintptr_t wparam, const std::string& text) {
  Post(run.client, {message, wparam, run.main, text, {}, true});
}

bool ApplyBadElno(ApplyRun& run, int32_t elementNo) {
  if (elementNo != 0) return false;
  ApplyBoxId(run, kStrElno, kStrElnoCaption, true);
  return true;
}

void ApplyNotFound(ApplyRun& run) { ApplyBoxId(run, kStrNotFound, kStrSearchCaption, true); }

void ApplyRefuse(const ApplyMsg& m, const char* why) {
  TzmWriteLog(kTzcLogTag, "tzc_ApplyUpdate: refused %x (%d): %s", m.code, m.operation, why);
  TzcUpdateLog("   rf %x, (%d) %s", m.code, m.operation, why);
}

void ApplyInvalidate(ApplyRun& run, bool erase) {
  if (run.view) VPT_Invalidate(run.view, nullptr, erase);
}

void ApplyInvalidateBox(ApplyRun& run, const int32_t box[4], int32_t grow, bool erase) {
  if (!run.view || !VPT_Find(run.view)) return;
  DisplaySC* sc = DSP_GetDisplaySC(run.view, nullptr, nullptr);
  if (!sc) {
    VPT_Invalidate(run.view, nullptr, erase);
    return;
  }
  const DspRect d = DSP_LRtoDRz(sc, {box[0] - grow, box[1] - grow, box[2] + grow, box[3] + grow});
  DSP_ReleaseSC(run.view, sc);
  plat::Rect r{std::min(d.x1, d.x2) - 1, std::min(d.y1, d.y2) - 1, std::max(d.x1, d.x2) + 1,
               std::max(d.y1, d.y2) + 1};
  VPT_Invalidate(run.view, &r, erase);
}

void ApplyAccessWarning(ApplyRun& run, bool forString) {
  if (g_accessWarnings.load() != 0) return;
  ++g_accessWarnings;
  ApplyBoxId(run, forString ? kStrAccessString : kStrAccessRats, kStrSignalCaption, false);
}

uint64_t TZC_DesignUpdatesApplied() { return g_designUpdates.load(); }

int TZC_AccessWarningCount() { return g_accessWarnings.load(); }
void TZC_ResetAccessWarning() { g_accessWarnings.store(0); }

void ApplyFramed(TzcClientRec* client, const unsigned char* message, size_t bytes,
                 const std::function<void(const ApplyMsg&)>& body) {
  if (!TzcTagged(client)) return;
  ApplyMsg m{};
  if (!ApplyParse(message, bytes, &m)) {
    if (bytes >= kTzmUpdateHeadBytes) LogLine("in", m);
    ApplyRefuse(m, "payload length beyond the body");
    return;
  }
  LogLine("in", m);
  if (TZMC_ReqLock(client, 0) != 0) {
    plat::Hwnd main;
    {
      std::lock_guard<std::mutex> g(client->mutex);
      main = client->mainWindow;
    }
    Post(client, {0, 0, main, QNT_LoadString(kStrLockTimeout), QNT_LoadString(kStrProgramError), true});
    LogLine("ot", m);
    return;
  }
  body(m);
  TZMC_ReqUnlock(client);
  LogLine("ot", m);
}

namespace {

// A hold of the tables touches no design: it is taken without the data lock,
// which this member's own table editor may hold meanwhile. This member's own
// lock comes back as the manager's grant (the link took it): it is no other
// member's hold.
bool TablesHold(TzcClientRec* client, const unsigned char* message, size_t bytes) {
  ApplyMsg m{};
  if (!ApplyParse(message, bytes, &m) || m.code != kTzcTableBytesCode) return false;
  if (m.operation != kTzmcLock && m.operation != kTzmcUnlock) return false;
  LogLine("in", m);
  if (m.v[1] == kTzcTablesHoldKey && m.permit != client->permitNo.load())
    TzcTablesHeldBy(m.permit, m.operation == kTzmcLock ? 1 : 0);
  return true;
}

}  // namespace

void tzc_ApplyUpdate(TzcClientRec* client, const unsigned char* message, size_t bytes) {
  if (TzcTagged(client) && TablesHold(client, message, bytes)) return;
  ApplyFramed(client, message, bytes, [client](const ApplyMsg& m) {
    plat::Hwnd main, view;
    {
      std::lock_guard<std::mutex> g(client->mutex);
      main = client->mainWindow;
      view = client->viewWindow;
    }
    if (!view) view = VPT_DefaultWindow();
    // Notices and switches need no design; everything else is applied only
    // with a design open.
    const bool control = m.code == 0xF00B0 || m.code == 0xF00C0 || m.code == 0xF00E0;
    DDMContext* ctx = control ? nullptr : DDM_Open(DAM_GetStoreHandle());
    if (!ctx && !control) return;
    ApplyRun run{client, ctx, m, main, view};
    if (!control) ++g_designUpdates;
    Dispatch(run);
    if (ctx) DDM_Close(ctx);
  });
}
