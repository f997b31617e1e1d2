// The netlist file reader (see the header).
//
// NOTES ON THE DESIGN
//
// (1) A log line that cannot be written stops the file at once: the reader
//     gives the caller nothing it could not record. Inside the terminal
//     reader that failure has a code of its own so that it is not taken for
//     a malformed terminal.
// (2) Nothing of a net already applied is undone after an error: pins that
//     took the net keep it, as the log says what happened.
// (3) A netlist names every pin and net by its text, and a board holds tens
//     of thousands of them: the lookups by net name, by assign name and of a
//     pin's reference go through indexes built when a file is opened and
//     kept while its nets are created (each pin reference registered is
//     noted). Nothing else changes nets or parts meanwhile. Tests switch the
//     indexes off to compare with the design's own walks.
#include "editor/nets/netin_reader.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "core/db/pages/inner_table.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_group_siglin.h"
#include "core/nets/net_name_index.h"
#include "core/nets/netin_log.h"
#include "core/nets/pin_entry_via.h"
#include "core/nets/pin_ref_index.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sym_assign_index.h"
#include "core/nets/sym_pages.h"
#include "core/select/select_obj.h"
#include "editor/nets/netin_file.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/status_bar.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

constexpr uint32_t kPinRefFromNet = 0x10000000;
constexpr uint32_t kPinRefFromInn = 0x20000000;
constexpr uint32_t kPinInnerConnected = 0x6000000;
constexpr int kTerminalLogFailed = -99;

bool g_indexed = true;  // note 3

bool Significant(char c) { return c >= 0x21 && c <= 0x7E; }

// Writes one log line (the editor string, CP932, filled in); false when the
// write failed (note 1).
template <typename... Args>
bool Log(plat::Hwnd owner, NetInFile* log, int id, Args... args) {
  const std::string format = plat::ToSjis(EDT_LoadString(id));
  char line[1024];
  NetIn_FormatLine(line, sizeof line, format, args...);
  return PDS_Netin_WriteLogData(owner, NetIn_FileFd(log), line) != 0;
}

std::string Joined(const EnvPathFile& p) {
  return plat::DisplayPath(std::string(p.folder, strnlen(p.folder, sizeof p.folder)) +
                           std::string(p.file, strnlen(p.file, sizeof p.file)));
}

// The rest of the line after ']': an '&' there does not end the skipping.
int SkipRestOfLine(plat::Hwnd owner, NetInFile* f) {
  int r = 2;
  while (r == 2) r = NetIn_SkipLine(owner, f);
  return r;
}

int ReadTerminal(plat::Hwnd owner, NetInFile* log, NetInFile* f, char* assign, char* pin) {
  std::string text;
  char end = 0;
  for (;;) {
    char c = 0;
    const long long got = NetIn_ReadFile(owner, f, &c, 1);
    if (got < 0) return -1;
    if (got == 0) return -4;  // the file ends inside the net
    if (!Significant(c)) continue;
    if (c == ',' || c == ']') {
      end = c;
      break;
    }
    if (static_cast<int>(text.size()) == kNetInMaxChars) return -1;
    text.push_back(c);
  }
  if (end == ']' && SkipRestOfLine(owner, f) < 0) return -1;
  const size_t dash = text.find('-');
  if (dash == std::string::npos) {
    if (!Log(owner, log, EDS_NETIN_LOG_NO_PIN_NAME, text.c_str())) return kTerminalLogFailed;
    return end == ',' ? -2 : -4;
  }
  std::string a = text.substr(0, dash), p = text.substr(dash + 1);
  // "A:B-1" is assign A with pin "B:1".
  if (const size_t colon = a.find(':'); colon != std::string::npos) {
    p = a.substr(colon + 1) + ":" + p;
    a.erase(colon);
  }
  if (static_cast<int>(a.size()) > kNetInAssignChars) return -3;
  std::snprintf(assign, kNetInAssignChars + 1, "%s", a.c_str());
  std::snprintf(pin, kNetInPinChars + 1, "%.*s", kNetInPinChars, p.c_str());
  return end == ',' ? 1 : 2;
}

// The lookups of one file's reading (note 3).
class Lookups {
 public:
  Lookups(DDMContext* ctx, NetinSigLinTbl* saved) : ctx_(ctx) {
    if (!g_indexed) return;
    parts_ = DDM_SymAssignIndex_Build(ctx);
    nets_ = DDM_NetNameIndex_Build(ctx);
    refs_ = DDM_PinRefIndex_Build(ctx);
    const NetinSigLinEntry* e = saved ? NetinSigLinEntries(saved) : nullptr;
    for (int32_t i = 0; e && i < saved->count; ++i)
      saved_.try_emplace(std::string(e[i].netName, strnlen(e[i].netName, sizeof e[i].netName)), &e[i]);
  }
  ~Lookups() {
    DDM_SymAssignIndex_Free(parts_);
    DDM_NetNameIndex_Free(nets_);
    DDM_PinRefIndex_Free(refs_);
  }
  Lookups(const Lookups&) = delete;
  Lookups& operator=(const Lookups&) = delete;

  int32_t NetNo(const char* name) {
    return nets_ ? DDM_NetNameIndex_NetNo(ctx_, nets_, name) : SigLin_GetNetnoFromName(ctx_, name);
  }
  SelectObj* Pins(const char* a, const char* p) {
    return parts_ ? DDM_SymAssignIndex_PinsOf(ctx_, parts_, a, p, true) : DDM_GetSymPinDataFromAssignPin3(ctx_, a, p);
  }
  uint32_t RefStatus(const char* a, SelectObj* pins, int16_t k) {
    return refs_ ? DDM_PinRefIndex_Status(ctx_, refs_, pins, k) : DDM_GetPinRefSts(ctx_, a, pins, k);
  }
  void AddRefStatus(const char* a, SelectObj* pins, uint32_t bits, int16_t k) {
    if (refs_)
      DDM_PinRefIndex_AddStatus(ctx_, refs_, pins, bits, k);
    else
      DDM_SetPinRefSts(ctx_, a, pins, bits, k);
  }
  // The pin took the net: its new reference joins the index.
  void Registered(int32_t net, SelectObj* pins, int16_t k) {
    const SelectGrpData& e = pins->grp[0]->data[k];
    if (refs_) DDM_PinRefIndex_Noted(ctx_, refs_, net, e.ownerPageNo, e.index);
  }
  void SetSigLin(const char* name, int16_t level, int32_t ratsLine, int32_t routeLine, int32_t rule) {
    if (!nets_) {
      DDM_SetNetGrpSigLinData(ctx_, name, level, ratsLine, routeLine, rule);
      return;
    }
    if (NetGrpData* grp = DDM_NetNameIndex_Group(ctx_, nets_, name)) {
      grp->ratsLevel = level;
      grp->ratsLineNo = ratsLine;
      grp->routeLineNo = routeLine;
      grp->ruleNo = rule;
    }
  }
  const NetinSigLinEntry* Saved(NetinSigLinTbl* saved, const char* name) {
    if (!g_indexed || !saved || !name) return NetIn_FindSavedSigLin(saved, name);
    std::string wanted(name);
    while (!wanted.empty() && wanted.back() == ' ') wanted.pop_back();
    const auto found = saved_.find(wanted);
    return found == saved_.end() ? nullptr : found->second;
  }

 private:
  DDMContext* ctx_;
  SymAssignIndex* parts_ = nullptr;
  NetNameIndex* nets_ = nullptr;
  PinRefIndex* refs_ = nullptr;
  std::unordered_map<std::string, const NetinSigLinEntry*> saved_;  // first entry of each name
};

// The number of the net of that name, or for a new name the counter's value
// past numbers in use; the counter is left one past a number taken.
int32_t GetNetNo(DDMContext* ctx, Lookups& look, const char* name, int32_t* counter) {
  const int32_t existing = look.NetNo(name);
  if (existing > 0) return existing;
  while (DDM_IsNetGrpDataExist(ctx, *counter)) ++*counter;
  return (*counter)++;
}

struct NetRun {
  plat::Hwnd owner;
  DDMContext* ctx;
  Lookups& look;
  NetInFile* log;
  NetInSettings* s;
  NetInFileKind kind;
  int fileIndex;
  int32_t net;
  const char* name;
};

void FreeSel(DDMContext* ctx, SelectObj* sel) {
  if (sel) DDM_SelectObjFree(ctx, sel);
}

// Gives the net to every pin of the terminal's name; false when a log line
// could not be written.
bool ApplyTerminal(const NetRun& r, const char* a, const char* p, bool closesNet) {
  NetInSettings* s = r.s;
  if (!*a) {
    s->lastCode = kNetInNoAssign;
    return Log(r.owner, r.log, EDS_NETIN_LOG_NO_ASSIGN, r.name);
  }
  if (!*p) {
    s->lastCode = kNetInNoPinName;
    return Log(r.owner, r.log, EDS_NETIN_LOG_EMPTY_PIN, r.name, a);
  }
  SelectObj* pins = r.look.Pins(a, p);
  const int32_t count = pins && pins->grpNum > 0 ? DDM_GetSelectGrpDataNum(r.ctx, pins, 0) : 0;
  if (count <= 0) {
    FreeSel(r.ctx, pins);
    s->lastCode = kNetInPinMissing;
    return Log(r.owner, r.log, EDS_NETIN_LOG_PIN_MISSING, r.name, a, p);
  }
  const bool net = r.kind == NetInFileKind::kNet;
  const uint32_t taken = net ? kPinRefFromNet : kPinRefFromInn;
  bool written = true;
  for (int16_t k = 0; k < count && written; ++k) {
    SelectObj* figs = DDM_GetPinQnDataFromAssignPin(r.ctx, a, p, pins, k);
    const int32_t current = DDM_GetSymPinLGNet(r.ctx, pins, 0, k);
    if (current > 0 && current != r.net) {
      s->lastCode = kNetInPinInOtherNet;
      written = Log(r.owner, r.log, EDS_NETIN_LOG_MULTI_NET, a, p);
      FreeSel(r.ctx, figs);
      if (closesNet) break;
      continue;
    }
    bool repeat = false;
    if (current == r.net && (r.look.RefStatus(a, pins, k) & taken)) {
      repeat = true;
      s->lastCode = kNetInTerminalRepeated;
      written = Log(r.owner, r.log, net ? EDS_NETIN_LOG_TERMINAL_REPEATED : EDS_NETIN_LOG_INN_REPEATED, a, p);
    }
    if (written && current <= 0) {
      DDM_SetSymPinLGNet(r.ctx, pins, 0, r.net, r.name, r.name, 0, r.fileIndex, k);
      r.look.Registered(r.net, pins, k);
      DDM_SetPinQnLGNet(r.ctx, figs, 0, k, r.net);
    }
    if (written) r.look.AddRefStatus(a, pins, taken, k);
    if (written && !net && s->innerConnect == 1 && !repeat) {
      const int32_t via = DDM_GetViaViaTblNo(r.ctx, figs, 0, k);
      const int32_t replacement = INN_Get_ChangeVia_Name(r.ctx, r.name, via);
      if (replacement < 0) {
        s->lastCode = kNetInNoViaColumn;
        written = Log(r.owner, r.log, EDS_NETIN_LOG_NO_VIA_COLUMN, static_cast<int>(via));
      } else {
        DDM_SetPinQnSts(r.ctx, figs, kPinInnerConnected, k);
        DDM_SetViaViaTblNo(r.ctx, figs, replacement, k);
      }
    }
    FreeSel(r.ctx, figs);
  }
  FreeSel(r.ctx, pins);
  return written;
}

// The terminals of one net; false when the file must stop (a log line could
// not be written). *closed tells whether the net was closed.
bool ReadTerminals(const NetRun& r, NetInFile* f, const EnvPathFile& path, bool* closed) {
  const std::string shown = Joined(path);
  for (;;) {
    SBAR_Printf(EDT_LoadString(EDS_NETIN_READING_NET), shown.c_str(), r.name);
    char a[kNetInAssignChars + 1] = {}, p[kNetInPinChars + 1] = {};
    const int got = ReadTerminal(r.owner, r.log, f, a, p);
    if (got == kTerminalLogFailed) {
      r.s->lastCode = kNetInLogFailed;
      return false;
    }
    if (got < 0) {
      *closed = got == -4;
      r.s->lastCode = kNetInReadError;
      if (Log(r.owner, r.log, EDS_NETIN_LOG_DATA_ERROR, r.name)) return true;
      r.s->lastCode = kNetInLogFailed;
      return false;
    }
    if (r.net > 0 && !ApplyTerminal(r, a, p, got == 2)) {
      r.s->lastCode = kNetInLogFailed;
      return false;
    }
    if (got == 2) {
      *closed = true;
      return true;
    }
  }
}

}  // namespace

int NetIn_ReadNetName(plat::Hwnd owner, NetInFile* f, char name[kNetInNameChars + 1]) {
  std::string text;
  for (;;) {
    char c = 0;
    const long long got = NetIn_ReadFile(owner, f, &c, 1);
    if (got < 0) return -1;
    if (got == 0) return 0;
    if (!Significant(c)) continue;
    if (c == '[') break;
    if (c == ',' || c == ']' || static_cast<int>(text.size()) == kNetInMaxChars) return -1;
    text.push_back(c);
  }
  std::snprintf(name, kNetInNameChars + 1, "%.*s", kNetInNameChars, text.c_str());
  return 1;
}

int NetIn_ReadTerminal(plat::Hwnd owner, NetInSettings* s, NetInFile* log, NetInFile* f,
                       char assign[kNetInAssignChars + 1], char pin[kNetInPinChars + 1]) {
  const int got = ReadTerminal(owner, log, f, assign, pin);
  if (got != kTerminalLogFailed) return got;
  if (s) s->lastCode = kNetInLogFailed;
  return -1;
}

void NetIn_UseIndexes(bool on) { g_indexed = on; }

const NetinSigLinEntry* NetIn_FindSavedSigLin(NetinSigLinTbl* saved, const char* name) {
  if (!saved || !name) return nullptr;
  std::string wanted(name);
  while (!wanted.empty() && wanted.back() == ' ') wanted.pop_back();
  const NetinSigLinEntry* e = NetinSigLinEntries(saved);
  for (int32_t i = 0; i < saved->count; ++i)
    if (std::string(e[i].netName, strnlen(e[i].netName, sizeof e[i].netName)) == wanted) return &e[i];
  return nullptr;
}

void NetIn_ReadNetFile(plat::Hwnd owner, DDMContext* ctx, NetInFile* log, NetInSettings* s, NetInFileKind kind,
                       int fileIndex, int32_t* counter, NetinSigLinTbl* saved) {
  const bool net = kind == NetInFileKind::kNet;
  if (fileIndex < 0 || fileIndex >= (net ? kNetInNetFiles : kNetInInnFiles)) return;
  const EnvPathFile& path = net ? s->netFiles[fileIndex] : s->innFiles[fileIndex];
  const int16_t level = net ? s->netFileLevel[fileIndex] : 0;
  NetInFile* f = NetIn_OpenFile(owner, path, NetInOpen::kReadExisting);
  if (!f) {
    s->lastCode = kNetInOpenFailed;
    return;
  }
  const std::string shown = Joined(path);
  const bool inner = !net && s->innerConnect == 1;
  Lookups look(ctx, saved);
  for (;;) {
    SBAR_Printf(EDT_LoadString(EDS_NETIN_READING_FILE), shown.c_str());
    char name[kNetInNameChars + 1] = {};
    const int got = NetIn_ReadNetName(owner, f, name);
    if (got == 0) break;
    if (got < 0) {
      s->lastCode = Log(owner, log, EDS_NETIN_LOG_NAME_ERROR) ? kNetInReadError : kNetInLogFailed;
      break;
    }
    if (inner && INN_UseNetNameCheck(ctx, name) < 1) {
      s->lastCode = Log(owner, log, EDS_NETIN_LOG_NOT_IN_INNER, name) ? kNetInNotInInnerTable : kNetInLogFailed;
      break;
    }
    int32_t n = GetNetNo(ctx, look, name, counter);
    const bool exists = DDM_IsNetGrpDataExist(ctx, n) != 0;
    bool written = true;
    if (inner && !exists) {
      s->lastCode = kNetInInnNetMissing;
      written = Log(owner, log, EDS_NETIN_LOG_NET_MISSING, name);
      n = 0;  // its terminals are read, not applied
    } else if (net && exists) {
      s->lastCode = kNetInNetRepeated;
      written = Log(owner, log, EDS_NETIN_LOG_NET_REPEATED, name);
    }
    if (!written) {
      s->lastCode = kNetInLogFailed;
      break;
    }
    bool closed = false;
    if (!ReadTerminals({owner, ctx, look, log, s, kind, fileIndex, n, name}, f, path, &closed)) break;
    if (!closed) continue;
    if (const NetinSigLinEntry* e = look.Saved(saved, name))
      look.SetSigLin(name, e->ratsLevel, e->ratsLineNo, e->routeLineNo, e->ruleNo);
    else
      look.SetSigLin(name, level, s->ratsLine, 0, 0);
  }
  NetIn_CloseFile(owner, f);
}
