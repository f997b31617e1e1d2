// The netlist update without its windows: the update dialog's choices and
// paths, the two passes over the netlist file (pass 1 checks it into an
// error log and indexes its nets; pass 2 compares each net with the design's
// through the core library and collects the edits and renames), the result
// lists and the applying of the edits with the edit log.
//
// The file syntax is the net input's: NAME [ ASSIGN-PIN , ... ] with only
// the bytes 0x21-0x7E counting.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/db/store/design_context.h"
#include "editor/common/netlist_update_names.h"
#include "platform/window_class.h"

enum NetListUpdateControl : int {
  kNluOk = 1,
  kNluCancel = 2,
  kNluInputBrowse = 1623,
  kNluInput = 1624,
  kNluLog = 1625,
  kNluLogBrowse = 1626,
  kNluLevel = 1627,
  kNluLine = 1628,
  kNluAppend = 1629,
  kNluRoutesToRats = 1630,
  kNluErrorLog = 1631,
  // The result dialog.
  kNlrDeleted = 1631,
  kNlrAdded = 1632,
  kNlrDeletedCount = 1633,
  kNlrAddedCount = 1634,
};

// Results of the passes and of a run of OK.
enum : int {
  kNluDone = 0,
  kNluFault = -1,
  kNluNotOpened = 1,
  kNluCancelled = 100,
  kNluDuplicate = 999,
};

struct NetFileIndexEntry {
  int32_t netNo;
  int32_t pins;  // pins of the net found in the design
  unsigned long long position;
};
struct NetFileIndex {
  std::vector<NetFileIndexEntry> entries;
};

struct NetListUpdateItem {
  int32_t value;
  std::string text;
};
struct NetListUpdateLists {
  std::vector<NetListUpdateItem> levels, lines;
};

// Folder and name joined.
std::string NetListUpdate_Joined(const char* folder, const char* name);
// The error log beside the edit log: the file name's text from its last "."
// (or its end) replaced by ".NCL".
void NetListUpdate_DeriveErrorLog(NetListUpdateParam* p);
// The command's start: the rats defaults from the net input's settings and
// the log names from the design when empty.
void NetListUpdate_Prepare(DDMContext* ctx, NetListUpdateParam* p);
// The dialog's opening: the lists, the level (-1 when not listed), the error
// log, append on, routes to rats off.
NetListUpdateLists NetListUpdate_Open(DDMContext* ctx, NetListUpdateParam* p);
int NetListUpdate_LevelIndex(const NetListUpdateLists& l, NetListUpdateParam* p);
int NetListUpdate_LineIndex(const NetListUpdateLists& l, const NetListUpdateParam& p);
void NetListUpdate_ChooseLevel(const NetListUpdateLists& l, NetListUpdateParam* p, int index);
void NetListUpdate_ChooseLine(const NetListUpdateLists& l, NetListUpdateParam* p, int index);
// A typed path (stored form) into the netlist pair or the log pair.
void NetListUpdate_SetInput(NetListUpdateParam* p, const std::string& path);
void NetListUpdate_SetLog(NetListUpdateParam* p, const std::string& path);
// Mode 1 the netlist (open), 2 the edit log (save): true when a file was
// chosen into the pair.
bool NetListUpdate_FileDialog(plat::Hwnd owner, int mode, char* folder, char* name);

// Pass 1 and pass 2 (results above).
int NetListUpdate_CheckFile(DDMContext* ctx, plat::Hwnd owner, NetListUpdateParam* p, int32_t* counter);
int NetListUpdate_Compare(DDMContext* ctx, plat::Hwnd owner, NetListUpdateParam* p);

// The result lists: "%s:" per net deleted, "%s:%s" per terminal, and their
// counts as shown ("変更数     %10d").
struct NetListUpdateResult {
  std::vector<std::string> deleted, added;
  std::string deletedCount, addedCount;
};
NetListUpdateResult NetListUpdate_Result(const NetListUpdateParam& p);
// OK of the result dialog: the design changed, the applied edits logged,
// "更新処理が終了しました。" shown.
void NetListUpdate_Apply(DDMContext* ctx, plat::Hwnd owner, plat::Hwnd view, NetListUpdateParam* p);

// OK of the update dialog: both passes, then result(p) (the result dialog,
// which applies on its OK) or the message of the outcome; the lists freed
// and the scratch marks of pins and nets cleared. The outcome; nothing is
// done (-2) while a path, the level or the line is missing.
int NetListUpdate_Run(DDMContext* ctx, plat::Hwnd owner, NetListUpdateParam* p,
                      const std::function<void(NetListUpdateParam*)>& result);

// The window of the update dialog, set at start-up; runs on the UI thread.
using NetListUpdateWindow = int (*)(plat::Hwnd owner, DDMContext* ctx, plat::Hwnd view, NetListUpdateParam* p);
void NetListUpdate_SetWindow(NetListUpdateWindow window);
