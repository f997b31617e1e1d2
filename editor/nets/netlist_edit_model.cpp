// The netlist edit dialog's model (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Every edit is recorded before the work file changes: when the edit
//     list cannot grow, the work file still matches the list and the dialog
//     ends without touching the design.
// (2) The other net of an exchange is the one the work file gives the pin,
//     so an exchange after a move or another exchange sees the edited
//     netlist, not the design's.
// (3) A changed terminal whose old terminal had no route has no far end to
//     be tied to: it joins its net as an added terminal does.
#include "editor/nets/netlist_edit_model.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/figures/pds_netin.h"
#include "core/db/figures/via_kind.h"
#include "core/db/parts/part_lookup.h"
#include "core/nets/net_group_siglin.h"
#include "core/nets/netlist_edit_delpin.h"
#include "core/nets/netlist_edit_file.h"
#include "core/nets/netlist_change_report.h"
#include "core/nets/netlist_edit_nets.h"
#include "core/nets/netlist_edit_pins.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sig_lin_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/nets/netlist_edit_work.h"
#include "keyin/quillet.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"

namespace {

// Keeps the state of a netlist edit and carries out its operations. Opening copies the design's
// netlist into a net list and a work file; each operation checks its input, records the edit,
// changes the work file and builds the rows again from it. The design stays as it was until OK,
// which replays the recorded edits in order through ApplyOne, reports the changes and saves the
// log. Net and terminal names are Shift-JIS bytes, whereas the message texts are UTF-8. Closing
// must follow opening, even a failed one, to release the work file, the net list and the edit
// list.
constexpr char kCaption[] = "ネットリスト編集";
constexpr char kMenuPrompt[] = "メニューを選択して下さい。";
constexpr int kNetChars = 30;
constexpr int kTerminalChars = 48;

std::string Cut(const std::string& s) {
  // Takes the text before the first NUL and then drops trailing blanks, so a fixed field and a
  // typed text compare alike: "GND" padded with blanks gives "GND", and a field of blanks gives an
  // empty string.
  std::string out = s.substr(0, s.find('\0'));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

int Say(NetListEditModel* m, const std::string& text, unsigned style = plat::MB_OK) {
  return plat::MessageBox(m->owner, text, kCaption, style);
}

// Names are compared by the netlist's own function, so equality here agrees with that used for the
// design; a plain string comparison might not.
bool SameNet(const std::string& a, const std::string& b) { return DDM_EdtNetList_StrCmp(a.c_str(), b.c_str()) == 0; }

bool Exists(NetListEditModel* m, const std::string& name) {
  // A blank name counts as not existing, which lets the operations use this one test for "no net
  // chosen" too.
  if (Cut(name).empty()) return false;
  for (int32_t e = 0; m->nets && e < m->nets->count; ++e)
    if (SameNet(NetObjEntries(m->nets)[e].netName, name)) return true;
  return false;
}

// Reads the work file at each call, so the result includes the edits made so far.
std::vector<std::string> TermsOf(NetListEditModel* m, const std::string& net) {
  return NetEditWork_Terminals(m->fd, m->nets, net.c_str());
}

// A keyboard box with the prompt shown while it is open; the text typed.
bool Ask(NetListEditModel* m, const char* prompt, int chars, int mode, std::string* out) {
  m->prompt = prompt;
  if (m->promptShown) m->promptShown();
  // One byte more than the box may fill, all zero, so a text of full length still ends: 30
  // characters get 31 bytes.
  std::vector<char> buf(size_t(chars) + 1, '\0');
  const bool typed = QuilletString(m->owner, buf.data(), chars, 0, mode) == 1;
  m->prompt = kMenuPrompt;
  if (m->promptShown) m->promptShown();
  // After a cancelled box the caller's text is left alone. An accepted box can still give an empty
  // text, which the callers that need a pin test for themselves.
  if (typed) *out = Cut(buf.data());
  return typed;
}

// Note 1.
bool Record(NetListEditModel* m, int32_t kind, const std::string& net, const std::string& terminal,
            const std::string& newTerminal = "") {
  // The list may move when it grows, so the returned pointer replaces the old one. On failure the
  // old pointer stays for NetListEdit_Close, and the failed flag makes the dialog end at its next
  // redraw.
  NetEditList* grown = NetEdit_AddEntry(m->edits, kind, net.c_str(), terminal.c_str(), newTerminal.c_str());
  if (!grown) {
    m->failed = true;
    return false;
  }
  m->edits = grown;
  return true;
}

// Upper-cases the ASCII letters, never a trail byte.
std::string Upper(const std::string& s) {
  std::string out = s;
  for (size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    // A trail byte can have the value of a small letter. In the pair 0x83 0x61 the second byte
    // would become 0x41 and make another character, so both bytes are passed over.
    if (plat::SjisIsLeadByte(c)) {
      ++i;
      continue;
    }
    if (c >= 'a' && c <= 'z') out[i] = char(c - 'a' + 'A');
  }
  return out;
}

// The caller must have upper-cased the search text already; only the row is converted here.
bool Contains(const std::string& row, const std::string& upperText) {
  return Upper(row).find(upperText) != std::string::npos;
}

// Takes off the ":" that NetListEdit_Redisplay puts after a net name, so it is meant for header
// rows: "GND:" gives "GND".
std::string HeaderName(const std::string& row) { return row.empty() ? row : row.substr(0, row.size() - 1); }

int HeaderRow(const NetListEditModel& m, const std::string& net) {
  for (size_t i = 0; i < m.rows.size(); ++i)
    if (m.header[i] && SameNet(HeaderName(m.rows[i]), net)) return int(i);
  return -1;
}

// The net becomes current: its terminals listed, the one named (else the
// first) current.
void ShowNet(NetListEditModel* m, const std::string& net, const std::string& keep = "") {
  m->net = net;
  m->terminals = TermsOf(m, net);
  // The list, the row and the text are set together. A net without terminals has row -1 and an
  // empty current terminal, which the operations test for.
  m->terminalRow = m->terminals.empty() ? -1 : 0;
  for (size_t i = 0; !keep.empty() && i < m->terminals.size(); ++i)
    if (NetEditWork_SameTerminal(m->terminals[i].c_str(), keep.c_str())) m->terminalRow = int(i);
  m->terminal = m->terminalRow >= 0 ? m->terminals[size_t(m->terminalRow)] : "";
}

// After a terminal operation: the text again, the same net current.
void Refresh(NetListEditModel* m, const std::string& keep = "") {
  NetListEdit_Redisplay(m);
  // The rows were sorted and folded anew, so the old row number may now belong to another net; the
  // net is found again by its name.
  const int h = HeaderRow(*m, m->net);
  if (h >= 0) m->row = h;
  ShowNet(m, m->net, keep);
}

void TakeRats(NetListEditModel* m) {
  // A net added in the dialog is not in the design yet and gets no number, so the level and line
  // chosen before stay. Values below 1 are passed over in the same way.
  const int32_t no = SigLin_GetNetnoFromName(m->ctx, m->net.c_str());
  if (no > 0) {
    const int32_t line = SigLin_GetRatsLineNoFromNetNo(m->ctx, no);
    const int16_t level = SigLin_GetRatsLevelFromNetNo(m->ctx, no);
    if (line >= 1) m->ratsLine = line;
    if (level >= 1) m->ratsLevel = level;
  }
  // Called for its side effect: a level missing from the level list becomes -1, which
  // NetListEdit_Ok refuses.
  NetListEdit_LevelIndex(m);
}

void FillLists(NetListEditModel* m) {
  m->levelItems.clear();
  m->lineItems.clear();
  if (DataPH* levels = DDM_Open_LevelTable(m->ctx))
    for (int32_t n = 1; n <= TLV_Get_Level_UseNum(levels); ++n) {
      // Levels without a layer or of another data type are left out, so an index in this list is
      // not the level number; the number is kept in the item's value.
      if (TLV_Get_Layer(levels, n) <= 0 || TLV_GetLevCode_DatType(levels, int16_t(n)) != kLevDataTypeRats) continue;
      char item[64];
      std::snprintf(item, sizeof item, "%4d  %-s ", int(n), TLV_Get_LevelName(levels, int16_t(n)));
      m->levelItems.push_back({n, item});
    }
  if (void* lines = DDM_Open_LineLineTable(m->ctx))
    for (int32_t n = 0; n <= TLL_Get_ZLinTbl_UseNum(lines); ++n) {
      char item[16];
      std::snprintf(item, sizeof item, " %3d ", int(n));
      m->lineItems.push_back({n, item});
    }
}

// The pin must exist and be in no net of the work file.
bool NewPinOk(NetListEditModel* m, const std::string& pin) {
  DAMPageNo part{};
  int32_t index = 0, start = 0;
  FmtXY pos{};
  // Existence is asked of the design but membership of the work file, so a pin that an earlier
  // edit took out of its net can be used again.
  if (!DDM_EdtNetList_GetAsgPinAdr(m->ctx, pin.c_str(), &part, &index, &pos, &start)) {
    Say(m, "指定のピンが存在しません。");
    return false;
  }
  if (!NetEditWork_NetOf(m->fd, m->nets, pin.c_str()).empty()) {
    Say(m, "既に登録されています。");
    return false;
  }
  return true;
}

// One edit on the design; false after a failure.
bool ApplyOne(NetListEditModel* m, NetEditLogEntry& e, int32_t* next) {
  // The fields are read at their full size and then cut, because a name that fills its field need
  // not end with a NUL.
  const std::string net = Cut(std::string(e.netName, sizeof e.netName));
  const std::string term = Cut(std::string(e.terminal, sizeof e.terminal));
  int16_t level = 0;
  int32_t line = 0, route = 0, rule = 0;
  // Read before the edit and written back after it. The level and line of the dialog serve just
  // the nets for which the design holds no such data; such a net gets route and rule 0.
  if (!DDM_GetNetGrpSigLinData(m->ctx, net.c_str(), &level, &line, &route, &rule)) {
    level = m->ratsLevel;
    line = m->ratsLine;
    route = rule = 0;
  }
  // Cleared first, so an edit that fails goes into the log as not applied.
  e.applied = 0;
  DDMContext* ctx = m->ctx;
  int kind = 0;
  FmtXY end{};
  bool ok = false;
  switch (e.kind) {
    case kNetEditDeleteNet:
      ok = DDM_EdtNetList_DelNet(ctx, m->view, net.c_str()) != 0;
      break;
    case kNetEditAddNet:
      ok = DDM_EdtNetList_AddNet(ctx, m->view, net.c_str(), term.c_str(), level, line, next) != 0;
      break;
    case kNetEditDeleteTerminal:
      // Both functions take the same arguments; the check box for clearing routes decides between
      // them. The far end they return is not needed for a plain delete.
      ok = (m->clearRoutes ? DDM_EdtNetList_DelPin2 : DDM_EdtNetList_DelPin)(ctx, m->view, net.c_str(), term.c_str(),
                                                                            level, line, &kind, &end) != 0;
      break;
    case kNetEditAddTerminal:
      ok = DDM_EdtNetList_AddPin(ctx, m->view, net.c_str(), term.c_str(), level, line, next) != 0;
      break;
    case kNetEditChangeTerminal: {
      const std::string to = Cut(std::string(e.newTerminal, sizeof e.newTerminal));
      // The removal gives the kind and the position of the far end, and the add below uses them to
      // tie the new pin to the same place. It must therefore run first.
      const bool removed = DDM_EdtNetList_DelPin(ctx, m->view, net.c_str(), term.c_str(), level, line, &kind, &end) != 0;
      // Note 3.
      const bool added = kind != 0 ? DDM_EdtNetList_AddPin2(ctx, m->view, net.c_str(), to.c_str(), end.x, end.y, level,
                                                            line, next) != 0
                                   : DDM_EdtNetList_AddPin(ctx, m->view, net.c_str(), to.c_str(), level, line, next) != 0;
      ok = removed && added;
      break;
    }
    // An unknown kind does not stop the replay, but its entry stays marked as not applied.
    default:
      return true;
  }
  if (!ok) return false;
  e.applied = 1;
  DDM_SetNetGrpSigLinData(ctx, net.c_str(), level, line, route, rule);
  return true;
}

}  // namespace

std::string& NetListEdit_LogPath() {
  // Lives as long as the program, so the log path carries over from one run of the command to the
  // next.
  static std::string path;
  return path;
}

bool NetListEdit_Open(NetListEditModel* m, DDMContext* ctx, plat::Hwnd owner, plat::Hwnd view,
                      const std::string& logPath) {
  m->ctx = ctx;
  m->owner = owner;
  m->view = view;
  m->logPath = logPath;
  m->nets = ctx ? DDM_EdtNetList_NetObj_Create(ctx) : nullptr;
  if (!m->nets) return false;
  // Cleared so that an older error is not reported for this file; EIO stands in when the failed
  // call sets none.
  errno = 0;
  m->fd = NetEditWork_Create();
  // Without a work file the error is shown and opening goes on: NetListEdit_Redisplay then lists
  // nothing, so no row can be selected.
  if (m->fd < 0)
    ErrMsgFormat(owner, errno != 0 ? errno : EIO, kCaption);
  else
    DDM_EdtNetList_WriteTemp(ctx, owner, m->fd, m->nets);
  FillLists(m);
  NetListEdit_Redisplay(m);
  NetListEdit_SelectRow(m, 0);
  // Cleared so that the test below can tell whether the first net supplied a level that is in the
  // list. The lists must be filled by then, since TakeRats checks the level against them.
  m->ratsLevel = -1;
  m->ratsLine = 0;
  TakeRats(m);
  if (m->ratsLevel < 1) {
    const NetInSettings s = NetInSettingsGet(DDM_Open_PDSCommon(ctx));
    // Falls back on the net-input settings. The level is checked against the list once more below
    // and may end as -1, which leaves the choice to the user.
    m->ratsLevel = s.netFileLevel[0];
    m->ratsLine = s.ratsLine;
  }
  NetListEdit_LevelIndex(m);
  m->prompt = kMenuPrompt;
  return true;
}

void NetListEdit_Close(NetListEditModel* m) {
  NetEditWork_Close(m->fd);
  m->fd = -1;
  if (m->nets) MemFree(nullptr, m->nets, "NetListEdit");
  m->nets = nullptr;
  // The recorded edits go with the model: after OK they have been replayed and logged, after
  // Cancel they are simply dropped.
  NetEdit_FreeList(m->edits);
  m->edits = nullptr;
}

void NetListEdit_Redisplay(NetListEditModel* m) {
  m->rows.clear();
  m->header.clear();
  if (m->fd < 0 || !m->nets) return;
  // Sorting puts equal names side by side, so comparing with the previous name is enough to find
  // the chains of one net.
  if (m->nets->count > 0) DDM_EdtNetList_NetObj_Sort(m->nets);
  const int width = m->width > 1 ? m->width : 1;
  std::string previous;
  for (int32_t e = 0; e < m->nets->count; ++e) {
    const std::string name = Cut(std::string(NetObjEntries(m->nets)[e].netName, kNetNameBytes));
    if (e > 0 && SameNet(name, previous)) continue;  // one block for the chains of a name
    previous = name;
    m->rows.push_back(name + ":");
    m->header.push_back(true);
    std::string line;
    for (const std::string& t : TermsOf(m, name)) {
      const std::string item = t + ",";
      // Folds before the item that would pass the width. With width 20 and items of 6 bytes, three
      // make 18 and the fourth would make 24, so it starts a new row. An item longer than the
      // width gets a row to itself. The two leading blanks are not counted.
      if (!line.empty() && int(line.size() + item.size()) > width) {
        m->rows.push_back("  " + line);
        m->header.push_back(false);
        line.clear();
      }
      line += item;
    }
    if (!line.empty()) {
      m->rows.push_back("  " + line);
      m->header.push_back(false);
    }
    // If the last row is a header the net has no terminals, and its ":" must stay for HeaderName
    // to remove.
    if (!m->header.back()) m->rows.back().pop_back();  // the net's last ","
  }
}

void NetListEdit_SelectRow(NetListEditModel* m, int row) {
  if (m->rows.empty()) {
    m->row = -1;
    ShowNet(m, "");
    return;
  }
  if (row < 0 || row >= int(m->rows.size())) row = 0;
  // The walk upward ends at the net's header, since each block starts with one and row 0 is
  // therefore a header.
  int h = row;
  while (h > 0 && !m->header[size_t(h)]) --h;
  const std::string name = HeaderName(m->rows[size_t(h)]);
  if (m->newNet && !SameNet(name, m->net)) {
    // A new net keeps the selection until it has two terminals.
    if (TermsOf(m, m->net).size() < 2) {
      // The click is undone by going back to the header of the new net; its terminals remain
      // listed.
      m->row = HeaderRow(*m, m->net);
      return;
    }
    m->newNet = false;
  }
  // Keeps the clicked row itself, which may be a terminal row; the net search starts from it.
  m->row = row;
  ShowNet(m, name);
}

void NetListEdit_SelectTerminal(NetListEditModel* m, int row) {
  if (row < 0 || row >= int(m->terminals.size())) return;
  m->terminalRow = row;
  m->terminal = m->terminals[size_t(row)];
}

// Finds the list index of the current level. A level that is not listed is reset to -1, so OK
// cannot use one that the user does not see.
int NetListEdit_LevelIndex(NetListEditModel* m) {
  for (size_t i = 0; i < m->levelItems.size(); ++i)
    if (m->levelItems[i].value == m->ratsLevel) return int(i);
  m->ratsLevel = -1;
  return -1;
}

int NetListEdit_LineIndex(const NetListEditModel& m) {
  return m.ratsLine >= 0 && size_t(m.ratsLine) < m.lineItems.size() ? m.ratsLine : -1;
}

void NetListEdit_ChooseLevel(NetListEditModel* m, int index) {
  if (index >= 0 && size_t(index) < m->levelItems.size()) m->ratsLevel = int16_t(m->levelItems[size_t(index)].value);
}

void NetListEdit_ChooseLine(NetListEditModel* m, int index) {
  if (index >= 0 && size_t(index) < m->lineItems.size()) m->ratsLine = index;
}

bool NetListEdit_SearchEnabled(const NetListEditModel& m) { return !m.newNet; }

void NetListEdit_TypeNetName(NetListEditModel* m) {
  // While a net is being built its name is fixed, because the terminals added next go to the
  // current net.
  if (m->newNet) return;
  std::string name;
  if (!Ask(m, kMenuPrompt, kNetChars, 2, &name)) return;
  if (!aPL_EdtNetList_NetCheck(name.c_str())) {
    Say(m, "入力されたネット名が正しくありません。");
    return;
  }
  // A valid but unknown name becomes current with no terminals, ready for NetListEdit_AddNet. The
  // selected row does not move.
  m->net = name;
  if (!Exists(m, name)) {
    m->terminals.clear();
    m->terminalRow = -1;
    m->terminal.clear();
    return;
  }
  m->row = HeaderRow(*m, name);
  ShowNet(m, name);
  // Must follow ShowNet's change of the current net, whose name is looked up in the design.
  TakeRats(m);
}

void NetListEdit_TypeSearch(NetListEditModel* m, bool netBox) {
  std::string text;
  if (Ask(m, kMenuPrompt, netBox ? kNetChars : kTerminalChars, 2, &text)) (netBox ? m->netSearch : m->termSearch) = text;
}

void NetListEdit_TypeLogPath(NetListEditModel* m) {
  std::string text;
  if (Ask(m, kMenuPrompt, 259, 0, &text)) m->logPath = text;
}

void NetListEdit_BrowseLog(NetListEditModel* m) {
  std::string folder = m->logPath;
  // Cuts the path after its last backslash or colon, e.g. "C:\log\a.NEL" to "C:\log\"; without
  // either the folder is empty. Trail bytes are skipped because one can have the value of a
  // backslash.
  for (size_t i = 0, cut = 0; i <= folder.size(); ++i) {
    if (i == folder.size()) {
      folder.resize(cut);
      break;
    }
    const auto c = static_cast<unsigned char>(folder[i]);
    if (plat::SjisIsLeadByte(c)) ++i;
    else if (c == '\\' || c == ':') cut = i + 1;
  }
  const std::string chosen = NelFileDialog(m->owner, 2, folder);
  if (!chosen.empty()) m->logPath = chosen;
}

void NetListEdit_AddNet(NetListEditModel* m) {
  const std::string name = Cut(m->net);
  if (m->newNet || name.empty()) return;
  if (Exists(m, name)) {
    Say(m, "指定のネット名が既に存在するため追加ができません。");
    return;
  }
  // No edit is recorded yet: the net enters the edit list with its first terminal, in
  // NetListEdit_AddTerminal.
  NetObj* grown = DDM_EdtNetList_NetObj_Add(m->nets, name.c_str(), m->fd);
  m->nets = grown;  // the old list is gone either way
  if (!grown) {
    m->failed = true;
    return;
  }
  m->net = name;
  Refresh(m);
  // From now on the selection is held on this net until it has two terminals, and searching,
  // moving, changing and exchanging are off.
  m->newNet = true;
}

void NetListEdit_DeleteNet(NetListEditModel* m) {
  const std::string name = Cut(m->net);
  if (name.empty()) return;
  if (!Exists(m, name)) {
    Say(m, "指定のネット名が存在しません。");
    return;
  }
  if (Say(m, "ネットを削除してもよろしいですか？", plat::MB_OKCANCEL) != plat::IDOK) return;
  if (!Record(m, kNetEditDeleteNet, name, "")) return;
  // Blanks the terminals while the net list still holds the name, then removes the name itself.
  NetEditWork_BlankNet(m->fd, m->nets, name.c_str());
  DDM_EdtNetList_NetObj_Delete(m->nets, name.c_str());
  // Must be cleared before the selection moves; otherwise NetListEdit_SelectRow would try to hold
  // the selection on the deleted net.
  m->newNet = false;
  const int row = m->row;
  NetListEdit_Redisplay(m);
  NetListEdit_SelectRow(m, row < int(m->rows.size()) ? row : 0);
}

void NetListEdit_AddTerminal(NetListEditModel* m) {
  if (!Exists(m, m->net)) return;
  std::string pin;
  if (!Ask(m, "追加するアサインピンを入力して下さい。", kTerminalChars, 2, &pin) || pin.empty()) return;
  if (!NewPinOk(m, pin)) return;
  // Every terminal added while the net counts as new is recorded as an added net, the second one
  // included, because the flag stays set until the selection leaves the net or the net is deleted.
  if (!Record(m, m->newNet ? kNetEditAddNet : kNetEditAddTerminal, m->net, pin)) return;
  NetEditWork_Append(m->fd, m->nets, m->net.c_str(), pin.c_str());
  Refresh(m, pin);
}

void NetListEdit_MoveTerminal(NetListEditModel* m) {
  if (m->newNet || !Exists(m, m->net) || m->terminal.empty()) return;
  std::string to;
  if (!Ask(m, "移動先のネット名を入力して下さい。", kNetChars, 2, &to)) return;
  if (!Exists(m, to)) {
    Say(m, "移動先のネット名が存在しません。");
    return;
  }
  if (SameNet(to, m->net)) return;
  // The net left behind must keep two terminals: with three the move is allowed, with two it would
  // leave one.
  if (m->terminals.size() <= 2) {
    Say(m, "移動元の行先がなくなるので移動できません。");
    return;
  }
  const std::string term = m->terminal;
  // Both edits are recorded before the work file changes, the delete first, so the replay frees
  // the pin before adding it to the other net.
  if (!Record(m, kNetEditDeleteTerminal, m->net, term) || !Record(m, kNetEditAddTerminal, to, term)) return;
  NetEditWork_Blank(m->fd, m->nets, m->net.c_str(), term.c_str());
  NetEditWork_Append(m->fd, m->nets, to.c_str(), term.c_str());
  Refresh(m);
}

void NetListEdit_ChangeTerminal(NetListEditModel* m) {
  if (m->newNet || !Exists(m, m->net) || m->terminals.empty()) return;
  std::string pin;
  if (!Ask(m, "変更後のアサインピンを入力して下さい。", kTerminalChars, 2, &pin) || pin.empty()) return;
  if (!NewPinOk(m, pin)) return;
  const std::string old = m->terminal;
  // A single entry holds the old and the new pin, so the replay can tie the new one to the old
  // one's far end. The number of terminals stays the same, hence no test for two.
  if (!Record(m, kNetEditChangeTerminal, m->net, old, pin)) return;
  NetEditWork_Replace(m->fd, m->nets, m->net.c_str(), old.c_str(), pin.c_str());
  Refresh(m, pin);
}

void NetListEdit_DeleteTerminal(NetListEditModel* m) {
  if (!Exists(m, m->net) || m->terminals.empty()) return;
  if (m->terminals.size() <= 2) {
    Say(m, "行先がなくなるため削除できません。");
    return;
  }
  const std::string term = m->terminal;
  if (Say(m, "アサインピン[" + plat::FromSjis(term) + "]を削除します。", plat::MB_OKCANCEL) != plat::IDOK) return;
  if (!Record(m, kNetEditDeleteTerminal, m->net, term)) return;
  NetEditWork_Blank(m->fd, m->nets, m->net.c_str(), term.c_str());
  // Unlocks the check box for clearing routes, and nothing here locks it again. Once set, it also
  // applies to the delete entries recorded by a move or an exchange.
  if (DDM_EdtNetList_CountQVLine(m->ctx, m->net.c_str()) != 0) m->clearRoutesEnabled = true;
  Refresh(m);
}

void NetListEdit_ExchangeTerminal(NetListEditModel* m) {
  if (m->newNet || m->terminals.empty() || !Exists(m, m->net)) return;
  std::string pin;
  if (!Ask(m, "交換先のアサインピンを入力してください。", kTerminalChars, 2, &pin) || pin.empty()) return;
  int32_t designNet = 0;
  // Tests that the pin exists; the net number it returns is that of the design and is not used.
  if (!DDM_GetNetno_AssignPin(m->ctx, pin.c_str(), &designNet)) {
    Say(m, "交換先のアサインピンが存在しません。");
    return;
  }
  const std::string term = m->terminal;
  if (NetEditWork_SameTerminal(pin.c_str(), term.c_str())) return;
  const std::string other = NetEditWork_NetOf(m->fd, m->nets, pin.c_str());  // note 2
  if (!other.empty() && SameNet(other, m->net)) return;  // both in this net: nothing changes
  // Both deletes come before both adds, so no pin is in two nets during the replay. Exchanging P1
  // of net A with P2 of net B records: delete P1 from A, delete P2 from B, add P2 to A, add P1 to
  // B. If P2 is in no net, the two entries for A remain and P1 becomes free.
  if (!Record(m, kNetEditDeleteTerminal, m->net, term)) return;
  if (!other.empty() && !Record(m, kNetEditDeleteTerminal, other, pin)) return;
  if (!Record(m, kNetEditAddTerminal, m->net, pin)) return;
  if (!other.empty() && !Record(m, kNetEditAddTerminal, other, term)) return;
  NetEditWork_Replace(m->fd, m->nets, m->net.c_str(), term.c_str(), pin.c_str());
  if (!other.empty()) NetEditWork_Replace(m->fd, m->nets, other.c_str(), pin.c_str(), term.c_str());
  Refresh(m, pin);
}

void NetListEdit_SearchTerminal(NetListEditModel* m, bool up) {
  const std::string text = Upper(m->termSearch);
  const int n = int(m->terminals.size());
  if (!text.empty())
    for (int i = m->terminalRow + (up ? -1 : 1); i >= 0 && i < n; i += up ? -1 : 1)
      if (Contains(m->terminals[size_t(i)], text)) {
        NetListEdit_SelectTerminal(m, i);
        return;
      }
  Say(m, "検索されませんでした。");
}

void NetListEdit_SearchNet(NetListEditModel* m, bool up) {
  if (m->newNet) return;
  const std::string text = Upper(m->netSearch);
  const int n = int(m->rows.size());
  const int step = up ? -1 : 1;
  int found = -1;
  if (!text.empty() && n > 0) {
    int i = m->row + step;
    if (m->byTerminal) {
      // The terminal rows of the other nets, from the neighbouring net on.
      if (up) {
        // Leaves the current net first. With rows A:, a1, B:, b1 numbered 0 to 3, going up from
        // row 3 steps to header 2 and starts at row 1; going down from row 0 stops at header 2 and
        // starts at row 3.
        i = m->row;
        while (i > 0 && !m->header[size_t(i)]) --i;
        --i;
      } else {
        while (i < n && !m->header[size_t(i)]) ++i;
        ++i;
      }
      for (; i >= 0 && i < n && found < 0; i += step)
        if (!m->header[size_t(i)] && Contains(m->rows[size_t(i)], text)) found = i;
    } else {
      for (; i >= 0 && i < n && found < 0; i += step)
        if (m->header[size_t(i)] && Contains(m->rows[size_t(i)], text)) found = i;
    }
  }
  if (found < 0) {
    Say(m, "検索されませんでした。");
    return;
  }
  int h = found;
  while (h > 0 && !m->header[size_t(h)]) --h;
  // The row found becomes current even if it is a terminal row, so the next search goes on from
  // it; the net is taken from the header above.
  m->row = found;
  ShowNet(m, HeaderName(m->rows[size_t(h)]));
  TakeRats(m);
}

bool NetListEdit_Ok(NetListEditModel* m) {
  // With nothing recorded OK does nothing and the dialog stays open, without a message.
  if (!m->edits || m->edits->count == 0) return false;
  if (m->ratsLevel <= 0) return Say(m, "レベル番号が入力されていません。"), false;
  if (m->ratsLine <= 0) return Say(m, "ライン番号が入力されていません。"), false;
  if (Cut(m->logPath).empty()) return Say(m, "ログファイル名が入力されていません。"), false;
  bool lacking = false;
  for (size_t i = 0; i < m->rows.size(); ++i) {
    if (!m->header[i]) continue;
    const std::string name = HeaderName(m->rows[i]);
    // Covers every listed net, not just the edited ones. Each lacking net is reported in its own
    // box before OK is refused, so the user learns of them all at once.
    if (TermsOf(m, name).size() < 2) {
      Say(m, "ネット[" + plat::FromSjis(name) + "]の行先がありません。");
      lacking = true;
    }
  }
  if (lacking) return false;
  NetEditLogEntry* e = NetEditEntries(m->edits);
  bool deletes = false;
  // The question about clearing routes is asked only when the option is set and a delete entry
  // would use it; moves and exchanges record such entries too.
  for (int32_t i = 0; i < m->edits->count; ++i) deletes = deletes || e[i].kind == kNetEditDeleteTerminal;
  if (deletes && m->clearRoutes &&
      Say(m, "ピンが削除されたネット名を持つ配線すべてをクリアし、ラッツに戻します。", plat::MB_OKCANCEL) != plat::IDOK)
    return false;
  if (Say(m, "処理を開始します。よろしいですか。", plat::MB_OKCANCEL) != plat::IDOK) return false;
  // One counter for the whole replay, handed to each edit that adds a net or a terminal.
  int32_t next = 1;
  // Must be taken before the first edit, as the report below compares the design with it.
  NetChangeSnapshot* before = DDM_NetChange_Take(m->ctx);
  for (int32_t i = 0; i < m->edits->count; ++i)
    if (!ApplyOne(m, e[i], &next)) {
      // The first failure ends the replay. Edits already made stay in the design, the report and
      // the log still follow, and the result is true, so the dialog closes as after a full run.
      Say(m, "エラーが発生しました。");
      break;
    }
  DDM_NetChange_Report(m->ctx, before, true);
  // Saved after the replay, when each entry tells whether it was applied.
  NetEdit_SaveLog(m->owner, m->ctx, Cut(m->logPath), m->append, m->edits);
  m->newNet = false;
  return true;
}

bool NetListEdit_Cancel(NetListEditModel* m) {
  // Asks even when nothing was edited. Nothing needs undoing on yes, since the edits so far are in
  // the work file and the edit list alone.
  if (plat::MessageBox(m->view ? m->view : m->owner, "変更した内容は保存されません\nよろしいですか？", "警　告",
                       plat::MB_YESNO) != plat::IDYES)
    return false;
  m->newNet = false;
  return true;
}
