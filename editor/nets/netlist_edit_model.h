// The netlist edit dialog without its window: the netlist as text over the
// work file, the current net and terminal, the net and terminal operations
// with their refusals, the searches, the rats choices, and OK, which applies
// the recorded edits to the design in order and writes the edit log. The
// design changes only at OK.
//
// The model runs on the UI thread while the netlist edit command waits; the
// design context it is given is the command's, lent for the dialog's time.
// Texts of nets and terminals are CP932 bytes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/nets/netlist_edit_names.h"
#include "editor/nets/net_edit_log.h"
#include "platform/window_class.h"

enum NetListEditControl : int {
  kNleOk = 1,
  kNleCancel = 2,
  kNleAddNet = 3,
  kNleDeleteNet = 4,
  kNleLogBrowse = 5,
  kNleTermDown = 8,
  kNleTermUp = 9,
  kNleAddTerm = 10,
  kNleMoveTerm = 11,
  kNleChangeTerm = 12,
  kNleNetDown = 13,
  kNleNetUp = 14,
  kNleDeleteTerm = 15,
  kNleSwapTerm = 16,
  kNleSearchGroup = 1436,
  kNleNetName = 1542,
  kNleTermSearch = 1543,
  kNleNetSearch = 1544,
  kNleClearRoutes = 1554,
  kNleNetList = 1615,
  kNleTerminals = 1616,
  kNleAppend = 1617,
  kNleLogPath = 1618,
  kNleLevel = 1619,
  kNleLine = 1620,
  kNlePrompt = 1623,
  kNleByName = 1635,
  kNleByTerminal = 1636,
};

struct NetListEditItem {
  int32_t value;
  std::string text;
};

struct NetListEditModel {
  DDMContext* ctx = nullptr;
  plat::Hwnd owner = nullptr;  // the dialog, owner of its boxes
  plat::Hwnd view = nullptr;   // the drawing view that OK's changes repaint
  int fd = -1;                 // the work file
  NetObj* nets = nullptr;
  NetEditList* edits = nullptr;
  bool failed = false;  // the heap refused: the dialog ends without changes

  std::string net, terminal;  // current net and terminal
  std::string netSearch, termSearch;
  int16_t ratsLevel = -1;
  int32_t ratsLine = 0;
  std::string logPath;  // stored form
  bool append = true;
  bool clearRoutes = false, clearRoutesEnabled = false;
  bool newNet = false;
  bool byTerminal = false;
  std::string prompt;
  std::function<void()> promptShown;  // the window shows the prompt before a box opens

  int width = 60;  // characters a netlist row holds
  std::vector<std::string> rows;
  std::vector<bool> header;
  int row = -1;
  std::vector<std::string> terminals;
  int terminalRow = -1;
  std::vector<NetListEditItem> levelItems, lineItems;
};

// The opening: net objects, the work file, the first net shown, the rats
// choices. False when the dialog must close at once (no net in the design).
bool NetListEdit_Open(NetListEditModel* m, DDMContext* ctx, plat::Hwnd owner, plat::Hwnd view,
                      const std::string& logPath);
// Closes the work file and frees the lists.
void NetListEdit_Close(NetListEditModel* m);

// The netlist text again, after a change or a new width.
void NetListEdit_Redisplay(NetListEditModel* m);
void NetListEdit_SelectRow(NetListEditModel* m, int row);
void NetListEdit_SelectTerminal(NetListEditModel* m, int row);
// The rows' positions of the level and line lists, -1 when not listed.
int NetListEdit_LevelIndex(NetListEditModel* m);
int NetListEdit_LineIndex(const NetListEditModel& m);
void NetListEdit_ChooseLevel(NetListEditModel* m, int index);
void NetListEdit_ChooseLine(NetListEditModel* m, int index);
bool NetListEdit_SearchEnabled(const NetListEditModel& m);

// Keyboard-box entries of the boxes.
void NetListEdit_TypeNetName(NetListEditModel* m);
void NetListEdit_TypeSearch(NetListEditModel* m, bool netBox);
void NetListEdit_TypeLogPath(NetListEditModel* m);
void NetListEdit_BrowseLog(NetListEditModel* m);

// The buttons.
void NetListEdit_AddNet(NetListEditModel* m);
void NetListEdit_DeleteNet(NetListEditModel* m);
void NetListEdit_AddTerminal(NetListEditModel* m);
void NetListEdit_MoveTerminal(NetListEditModel* m);
void NetListEdit_ChangeTerminal(NetListEditModel* m);
void NetListEdit_DeleteTerminal(NetListEditModel* m);
void NetListEdit_ExchangeTerminal(NetListEditModel* m);
void NetListEdit_SearchTerminal(NetListEditModel* m, bool up);
void NetListEdit_SearchNet(NetListEditModel* m, bool up);
// OK: true when the dialog closes (the edits were applied and logged).
bool NetListEdit_Ok(NetListEditModel* m);
// Cancel: true when the user agreed to drop the edits.
bool NetListEdit_Cancel(NetListEditModel* m);

// The remembered log path (stored form), made from the design's name when
// empty.
std::string& NetListEdit_LogPath();

// The window of the dialog (netlist_edit_dialog.h), set at start-up: 1 after
// OK. Runs on the UI thread.
using NetListEditWindow = int (*)(plat::Hwnd owner, DDMContext* ctx, plat::Hwnd view, std::string* logPath);
void NetListEdit_SetWindow(NetListEditWindow window);
