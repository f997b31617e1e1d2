// What the handlers of the update application share: the parsed message, the
// run (client, design context, windows), the boxes and notices they post,
// and the searches by element number.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/concurrent/apply/apply_status.h"
#include "core/concurrent/apply/apply_update.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "platform/msgbox.h"

struct ApplyMsg {
  int16_t permit;
  int operation;
  uint32_t code;
  int32_t subMode;
  int16_t level;
  int32_t v[10];  // v[1]..v[9]: values 1 to 9 (value 1 is the element number)
  int32_t payloadBytes;
  const unsigned char* payload;
};

// The fields of the message a status step reads.
inline TzcStep ApplyStep(const ApplyMsg& m) { return {m.operation, m.subMode, m.level, m.v[2]}; }

struct ApplyRun {
  TzcClientRec* client;
  DDMContext* ctx;
  const ApplyMsg& m;
  plat::Hwnd main;
  plat::Hwnd view;
};

// The frame of every application: the head checked against the body, the
// log lines before and after, and the data-control lock held around 'body'
// (which is not called when the head fails or the lock cannot be had).
// tzc_ApplyUpdate applies into the design through it; record models that
// stand for a design (several members in one process) use it too.
void ApplyFramed(TzcClientRec* client, const unsigned char* message, size_t bytes,
                 const std::function<void(const ApplyMsg&)>& body);

// Reads the 52-byte head; false when the body is shorter than the head plus
// the payload length it gives.
bool ApplyParse(const unsigned char* body, size_t bytes, ApplyMsg* out);

// Posted boxes (text and caption string ids), owned by the view or the main window.
void ApplyBox(ApplyRun& run, const std::string& text, int captionId, bool ownedByView);
void ApplyBoxId(ApplyRun& run, int textId, int captionId, bool ownedByView);
void ApplyNotice(ApplyRun& run, int message, uintptr_t wparam, const std::string& text = {});
// "Elno<=0" when elementNo is 0 (true then), else false.
bool ApplyBadElno(ApplyRun& run, int32_t elementNo);
void ApplyNotFound(ApplyRun& run);
// Logs a malformed update; the caller then applies nothing.
void ApplyRefuse(const ApplyMsg& m, const char* why);

// The blocks of a payload stream, in order. False when the payload is not a
// stream or a block runs past it (the update is then malformed).
struct ApplyBlock {
  int32_t type;
  int32_t index;
  const unsigned char* data;
  int32_t bytes;
};
bool ApplyBlocks(const ApplyMsg& m, std::vector<ApplyBlock>* out);

// Invalidates the drawing view (null rect: all).
void ApplyInvalidate(ApplyRun& run, bool erase);
// Invalidates the device rectangle of a design box grown by 'grow' units.
void ApplyInvalidateBox(ApplyRun& run, const int32_t box[4], int32_t grow, bool erase);

// A record found by element number: its page and address.
struct FoundRec {
  DataPH* page = nullptr;
  char* rec = nullptr;
};
// The first record of a page of 'code' (60- or 200-byte records) on the level
// pages whose element number (at elnoAt) matches, whatever its status.
FoundRec ApplyFindLevelRecord(DDMContext* ctx, uint32_t code, uint32_t recBytes, uint32_t elnoAt, int32_t elno);
// The plane page whose outline head carries the element number.
DataPH* ApplyFindPlane(DDMContext* ctx, int32_t elno);

// A signal via by element number, whatever its status (a held one too).
struct SigVia;
SigVia* ApplyFindSigVia(DDMContext* ctx, int32_t elno);
// A figure taper (74 bytes, element number last) of the level pages.
struct SigTaper;
SigTaper* ApplyFindFigTaper(DDMContext* ctx, int32_t elno);

// Handlers by data code.
void ApplyFigures(ApplyRun& run);    // 0x24010, 0x14000, 0x840C0
void ApplyTexts(ApplyRun& run);      // 0x34020
void ApplyPlanes(ApplyRun& run);     // 0x44030
void ApplyParts(ApplyRun& run);      // 0x64090, 0xF00F0
void ApplyPins(ApplyRun& run);       // 0x740A0, 0xA5000
void ApplyViaTables(ApplyRun& run);  // 0x2060
void ApplySignals(ApplyRun& run);    // 0xA5020, 0xA5030, 0xA5040, 0xA50D0, 0xA50E0
void ApplyNetLock(ApplyRun& run);    // 0xF00D0
void ApplyTableBytes(ApplyRun& run);  // kTzcTableBytesCode
void ApplyDesignBytes(ApplyRun& run);  // kTzcDesignBytesCode

// The access warning: shown (posted) when the switch is 0, then counted.
void ApplyAccessWarning(ApplyRun& run, bool forString);
