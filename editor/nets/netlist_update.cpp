// The netlist update (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Pass 1 reads every net once and remembers where it begins; pass 2
//     reads the nets again from those places, larger nets first, so that a
//     design net is taken by the file net that shares most of its pins.
// (2) A net cut short by the end of the file is compared with what it holds,
//     as pass 1 accepted it: leaving it out would take its design net for
//     one the file dropped, and delete it.
// (3) The edits are logged whenever some were applied, also after a failure
//     stopped the applying: the log then tells what the design went through.
// (4) The scratch mark 0x10000000 of part pins (named by the file) and of
//     nets (taken by a file net) is cleared when a run ends, so no later
//     command sees it.
// (5) Each pass indexes the design once (parts by assign, nets by name and
//     by pin), so a terminal or a net of the file looks only at its own
//     candidates: the passes stay linear in the size of the board.
#include "editor/nets/netlist_update.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "core/base/heap/heap.h"
#include "core/db/figures/pds_netin.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/env_paths.h"
#include "core/nets/net_sts_clear.h"
#include "core/nets/netin_log.h"
#include "core/nets/netlist_change_report.h"
#include "core/nets/netlist_update.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_name_index.h"
#include "core/nets/sym_assign_index.h"
#include "core/nets/sym_pages.h"
#include "core/select/select_obj.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/nets/net_edit_log.h"
#include "editor/nets/netin_file.h"
#include "editor/nets/netin_reader.h"
#include "editor/shell/status_bar.h"
#include "platform/file_dialog.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"

namespace {

constexpr char kCaption[] = "ネットリスト更新";
constexpr uint32_t kScratch = 0x10000000;

// The edit list of the editor and the change list of the core are one layout.
static_assert(sizeof(NetEditLogEntry) == sizeof(NetListChangeEntry));
static_assert(offsetof(NetEditLogEntry, terminal) == offsetof(NetListChangeEntry, assPinName));
static_assert(offsetof(NetEditLogEntry, sequence) == offsetof(NetListChangeEntry, number));
static_assert(offsetof(NetEditLogEntry, applied) == offsetof(NetListChangeEntry, done));

NetListChange* AsChange(NetEditList* l) { return reinterpret_cast<NetListChange*>(l); }
NetEditList* AsEdits(NetListChange* c) { return reinterpret_cast<NetEditList*>(c); }

std::string Field(const char* text, size_t bytes) { return std::string(text, strnlen(text, bytes)); }

void Copy(char* out, size_t bytes, const std::string& text) {
  std::memset(out, 0, bytes);
  std::memcpy(out, text.data(), std::min(text.size(), bytes - 1));
}

EnvPathFile Pair(const char* folder, const char* name) {
  EnvPathFile f{};
  Copy(f.folder, sizeof f.folder, Field(folder, 260));
  Copy(f.file, sizeof f.file, Field(name, 260));
  return f;
}

NetListUpdParam Core(const NetListUpdateParam& p) {
  NetListUpdParam c{};
  c.clearRoutes = p.routesToRats;
  c.ratsLevel = p.ratsLevel;
  c.ratsLineNo = p.ratsLine;
  c.routeLineNo = p.routeLine;
  c.ruleNo = p.rule;
  c.rename = p.renames;
  c.change = AsChange(p.edits);
  return c;
}

bool Significant(char c) { return c >= 0x21 && c <= 0x7E; }

// One terminal of the update's reader: 1 more follow, 2 it closed the net
// (the rest of the line skipped), 0 the file ended inside the net, -1 a
// fault (a read error, a 61st character, no "-", an assign over 16 or a pin
// over 32 characters).
int ReadTerminal(plat::Hwnd owner, NetInFile* f, std::string* assign, std::string* pin) {
  std::string text;
  int end = 0;
  for (;;) {
    char c = 0;
    const long long got = NetIn_ReadFile(owner, f, &c, 1);
    if (got < 0) return -1;
    if (got == 0) break;
    if (c == ',' || c == ']') {
      end = c == ',' ? 1 : 2;
      break;
    }
    if (!Significant(c)) continue;
    if (text.size() == size_t(kNetInMaxChars)) return -1;
    text.push_back(c);
  }
  if (end == 2) {
    int r = 2;
    while (r == 2) r = NetIn_SkipLine(owner, f);
    if (r < 0) return -1;
  }
  const size_t dash = text.find('-');
  if (dash == std::string::npos) return end == 0 && text.empty() ? 0 : -1;
  *assign = text.substr(0, dash);
  *pin = text.substr(dash + 1);
  if (assign->size() > size_t(kNetInAssignChars) || pin->size() > size_t(kNetInPinChars)) return -1;
  return end;
}

struct Pass1 {
  plat::Hwnd owner;
  DDMContext* ctx;
  NetInFile* log;
  SymAssignIndex* parts = nullptr;
  NetNameIndex* nets = nullptr;
  bool logFailed = false;
  int faults = 0;
  template <typename... A>
  bool Line(const char* utf8, A... args) {
    ++faults;
    char line[512];
    NetIn_FormatLine(line, sizeof line, plat::ToSjis(utf8), args...);
    if (!PDS_Netin_WriteLogData(owner, NetIn_FileFd(log), line)) logFailed = true;
    return !logFailed;
  }
};

// One terminal of pass 1 checked against the design; false when the log
// failed.
bool CheckTerminal(Pass1& r, const char* net, const std::string& a, const std::string& p, bool* found) {
  *found = false;
  if (a.empty()) return r.Line(" %s のネットにアサインのないデータがあります。\r\n", net);
  if (p.empty()) return r.Line(" %s の %s にピン名がついていません。\r\n", net, a.c_str());
  SelectObj* sel = DDM_SymAssignIndex_Pins(r.ctx, r.parts, a.c_str(), p.c_str());
  const bool any = sel && sel->grpNum > 0 && DDM_GetSelectGrpDataNum(r.ctx, sel, 0) > 0;
  bool ok = true;
  if (!any) {
    ok = r.Line(" %s-%s が見つかりません\r\n", a.c_str(), p.c_str());
  } else {
    if (DDM_GetSymPinSts(r.ctx, sel) & kScratch)
      ok = r.Line(" %s-%s 重複しています\r\n", a.c_str(), p.c_str());
    else
      DDM_SetSymPinSts(r.ctx, sel, kScratch);
    *found = true;
  }
  if (sel) DDM_SelectObjFree(r.ctx, sel);
  return ok;
}

// The comparison's edits: a pin leaves its old net before it joins its new
// one (a deletion moves to the first place of its terminal).
void Order(NetEditList* list) {
  NetEditLogEntry* e = NetEditEntries(list);
  for (int32_t i = 0; i < list->count; ++i) {
    if (!e[i].terminal[0]) continue;
    for (int32_t j = i + 1; j < list->count && e[i].kind != kNetEditDeleteTerminal; ++j)
      if (std::strncmp(e[i].terminal, e[j].terminal, sizeof e[i].terminal) == 0) std::swap(e[i], e[j]);
  }
}

// The net of the file as the core compares it.
struct FileNet {
  std::vector<unsigned char> bytes;
  FileNet(const char* name, int32_t netNo) : bytes(sizeof(NetListNewNet)) {
    NetListNewNet* n = Net();
    Copy(n->netName, sizeof n->netName, name);
    n->netNo = netNo;
  }
  NetListNewNet* Net() { return reinterpret_cast<NetListNewNet*>(bytes.data()); }
  void Add(const std::string& a, const std::string& p) {
    bytes.resize(bytes.size() + sizeof(NetListNewPin));
    NetListNewPin& pin = NewNetPins(Net())[Net()->pinCount++];
    pin = NetListNewPin{};
    Copy(pin.assignName, sizeof pin.assignName, a);
    Copy(pin.pinName, sizeof pin.pinName, p);
  }
};

// Comb sort, larger pin counts first: the order of equal counts decides
// which file net takes a design net first, so it is this sort's.
void SortByPins(std::vector<NetFileIndexEntry>& e) {
  NetEdit_CombSort(e.data(), int32_t(e.size()),
                   [](const NetFileIndexEntry& a, const NetFileIndexEntry& b) { return a.pins < b.pins; });
}

int Message(plat::Hwnd owner, const char* text) { return plat::MessageBox(owner, text, kCaption, plat::MB_OK); }

}  // namespace

std::string NetListUpdate_Joined(const char* folder, const char* name) {
  return Field(folder, 260) + Field(name, 260);
}

void NetListUpdate_DeriveErrorLog(NetListUpdateParam* p) {
  std::string name = Field(p->names.logName, sizeof p->names.logName);
  // Only the file name's extension: a "." in a folder stays.
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  const std::string path = Field(p->names.logFolder, sizeof p->names.logFolder) + name + ".NCL";
  EnvPathFile split{};
  PathSplit(&split, path.c_str());
  Copy(p->names.errorLogFolder, sizeof p->names.errorLogFolder, Field(split.folder, sizeof split.folder));
  Copy(p->names.errorLogName, sizeof p->names.errorLogName, Field(split.file, sizeof split.file));
}

void NetListUpdate_Prepare(DDMContext* ctx, NetListUpdateParam* p) {
  const NetInSettings s = NetInSettingsGet(ctx ? DDM_Open_PDSCommon(ctx) : nullptr);
  if (p->ratsLevel == 0) p->ratsLevel = s.netFileLevel[0];
  if (p->ratsLine == 0) p->ratsLine = s.ratsLine;
  p->routeLine = 0;
  p->rule = 0;
  auto beside = [&](char* folder, char* name, const char* extension) {
    if (Field(name, 260).empty()) {
      EnvPathFile split{};
      PathSplit(&split, NetEdit_DefaultLogPath(ctx, extension).c_str());
      Copy(folder, 260, Field(split.folder, sizeof split.folder));
      Copy(name, 260, Field(split.file, sizeof split.file));
    }
  };
  beside(p->names.logFolder, p->names.logName, ".NEL");
  beside(p->names.errorLogFolder, p->names.errorLogName, ".NCL");
}

NetListUpdateLists NetListUpdate_Open(DDMContext* ctx, NetListUpdateParam* p) {
  NetListUpdateLists l;
  if (DataPH* levels = DDM_Open_LevelTable(ctx))
    for (int32_t n = 1; n <= TLV_Get_Level_UseNum(levels); ++n) {
      if (TLV_Get_Layer(levels, n) <= 0 || TLV_GetLevCode_DatType(levels, int16_t(n)) != kLevDataTypeRats) continue;
      char item[64];
      std::snprintf(item, sizeof item, "%4d  %-s ", int(n), TLV_Get_LevelName(levels, int16_t(n)));
      l.levels.push_back({n, item});
    }
  if (void* lines = DDM_Open_LineLineTable(ctx))
    for (int32_t n = 0; n <= TLL_Get_ZLinTbl_UseNum(lines); ++n) {
      char item[16];
      std::snprintf(item, sizeof item, " %3d ", int(n));
      l.lines.push_back({n, item});
    }
  NetListUpdate_LevelIndex(l, p);
  NetListUpdate_DeriveErrorLog(p);
  p->append = 1;
  p->routesToRats = 0;
  return l;
}

int NetListUpdate_LevelIndex(const NetListUpdateLists& l, NetListUpdateParam* p) {
  for (size_t i = 0; i < l.levels.size(); ++i)
    if (l.levels[i].value == p->ratsLevel) return int(i);
  p->ratsLevel = -1;
  return -1;
}

int NetListUpdate_LineIndex(const NetListUpdateLists& l, const NetListUpdateParam& p) {
  return p.ratsLine >= 0 && size_t(p.ratsLine) < l.lines.size() ? p.ratsLine : -1;
}

void NetListUpdate_ChooseLevel(const NetListUpdateLists& l, NetListUpdateParam* p, int index) {
  if (index >= 0 && size_t(index) < l.levels.size()) p->ratsLevel = int16_t(l.levels[size_t(index)].value);
}

void NetListUpdate_ChooseLine(const NetListUpdateLists& l, NetListUpdateParam* p, int index) {
  if (index >= 0 && size_t(index) < l.lines.size()) p->ratsLine = index;
}

void NetListUpdate_SetInput(NetListUpdateParam* p, const std::string& path) {
  EnvPathFile split{};
  PathSplit(&split, path.substr(0, 259).c_str());
  Copy(p->inputFolder, sizeof p->inputFolder, Field(split.folder, sizeof split.folder));
  Copy(p->inputName, sizeof p->inputName, Field(split.file, sizeof split.file));
}

void NetListUpdate_SetLog(NetListUpdateParam* p, const std::string& path) {
  EnvPathFile split{};
  PathSplit(&split, path.substr(0, 259).c_str());
  Copy(p->names.logFolder, sizeof p->names.logFolder, Field(split.folder, sizeof split.folder));
  Copy(p->names.logName, sizeof p->names.logName, Field(split.file, sizeof split.file));
  NetListUpdate_DeriveErrorLog(p);
}

bool NetListUpdate_FileDialog(plat::Hwnd owner, int mode, char* folder, char* name) {
  if (mode != 1 && mode != 2) return false;
  plat::FileDialogCall call;
  call.kind = mode == 1 ? plat::FileDialogKind::Open : plat::FileDialogKind::Save;
  call.owner = owner;
  call.title = "開く！！";
  call.filters = {{mode == 1 ? "ファイル(*.NET)" : "ファイル(*.NEL)", mode == 1 ? "*.NET" : "*.NEL"}};
  call.name = mode == 1 ? "*.NET" : "*.NEL";
  call.folder = Field(folder, 260);
  const std::string chosen = plat::RunFileDialog(call);
  if (chosen.empty()) return false;
  EnvPathFile split{};
  PathSplit(&split, chosen.c_str());
  Copy(folder, 260, Field(split.folder, sizeof split.folder));
  Copy(name, 260, Field(split.file, sizeof split.file));
  return true;
}

int NetListUpdate_CheckFile(DDMContext* ctx, plat::Hwnd owner, NetListUpdateParam* p, int32_t* counter) {
  Pass1 r{owner, ctx, NetIn_OpenFile(owner, Pair(p->names.errorLogFolder, p->names.errorLogName), NetInOpen::kLogCreate)};
  if (!r.log) return kNluNotOpened;
  NetInFile* f = NetIn_OpenFile(owner, Pair(p->inputFolder, p->inputName), NetInOpen::kReadExisting);
  if (!f) {
    r.Line("ネットファイルが開けません\r\n");
    NetIn_CloseFile(owner, r.log);
    return kNluNotOpened;
  }
  delete p->fileIndex;
  p->fileIndex = new NetFileIndex;
  DDM_AllSymPinStsClear(ctx, kScratch);
  r.parts = DDM_SymAssignIndex_Build(ctx);  // note 5
  r.nets = DDM_NetNameIndex_Build(ctx);
  std::set<std::string> names;
  int result = kNluDone;
  while (!r.logFailed) {
    const unsigned long long position = NetIn_Tell(f);
    char name[kNetInNameChars + 1] = {};
    const int got = NetIn_ReadNetName(owner, f, name);
    if (got < 0) {
      r.Line("ネット名読み込みエラー\r\n");
      break;
    }
    if (got == 0) break;
    if (!names.insert(name).second) {
      r.Line(" %s が重複しています\r\n", name);
      Message(owner, "ネットファイルに間違いがあります");
      result = kNluDuplicate;
      break;
    }
    // The design net's number, else the counter's past numbers in use.
    int32_t netNo = DDM_NetNameIndex_NetNo(ctx, r.nets, name);
    if (netNo <= 0) {
      while (DDM_IsNetGrpDataExist(ctx, *counter)) ++*counter;
      netNo = (*counter)++;
    }
    if (netNo < 0) {
      r.Line(" %s の論理ネット番号が取得できません\r\n", name);
      break;
    }
    p->fileIndex->entries.push_back({netNo, 0, position});
    int32_t found = 0;
    int t = 1;
    while (t == 1 && !r.logFailed) {
      std::string a, pin;
      t = ReadTerminal(owner, f, &a, &pin);
      if (t < 0) {
        r.Line(" ネット内データの読み込みエラーが発生しました。［%s］\r\n", name);
        break;
      }
      if (t == 0) break;
      bool here = false;
      if (!CheckTerminal(r, name, a, pin, &here)) break;
      if (here) ++found, ++p->fileIndex->entries.back().pins;
      if (t == 2 && here && found < 2) r.Line(" %s の行き先がありません\r\n", name);
    }
    if (t < 0) break;
  }
  DDM_SymAssignIndex_Free(r.parts);
  DDM_NetNameIndex_Free(r.nets);
  NetIn_CloseFile(owner, f);
  NetIn_CloseFile(owner, r.log);
  if (result == kNluDone && r.faults > 0) result = kNluFault;
  return result;
}

int NetListUpdate_Compare(DDMContext* ctx, plat::Hwnd owner, NetListUpdateParam* p) {
  ProgressPort* progress = DOING_Start(owner, kCaption, 1);
  NetInFile* f = NetIn_OpenFile(owner, Pair(p->inputFolder, p->inputName), NetInOpen::kReadExisting);
  if (!f) {
    DOING_End();
    return kNluNotOpened;
  }
  NetListUpdParam core = Core(*p);
  core.pinIndex = DDM_NetListUpdate_IndexBuild(ctx);  // note 5
  bool fault = false, cancelled = false;
  const std::vector<NetFileIndexEntry> none;
  const std::vector<NetFileIndexEntry>& index = p->fileIndex ? p->fileIndex->entries : none;
  const int32_t total = int32_t(index.size());
  int32_t shownStep = -1;
  for (int32_t done = 0; done < total && !fault && !cancelled; ++done) {
    NetIn_Seek(f, index[size_t(done)].position);
    char name[kNetInNameChars + 1] = {};
    const int got = NetIn_ReadNetName(owner, f, name);
    if (got < 0) fault = true;
    if (got <= 0 || index[size_t(done)].netNo < 0) break;
    FileNet net(name, index[size_t(done)].netNo);
    int t = 1;
    while (t == 1) {
      if (DOING_IsCancel()) {
        cancelled = true;
        break;
      }
      std::string a, pin;
      t = ReadTerminal(owner, f, &a, &pin);
      if (t > 0) net.Add(a, pin);
    }
    if (cancelled) break;
    if (t < 0) {
      fault = true;
      break;
    }
    // Note 2: a net cut short is compared too. The texts change at most a
    // hundred times a run: drawing them for every net would cost more than
    // the comparisons.
    if (const int32_t step = (done + 1) * 100 / total; step != shownStep || done + 1 == total) {
      shownStep = step;
      SBAR_Printf("%d/%dをチェック中です", done + 1, total);
      if (progress) {
        progress->Text((plat::FromSjis(name) + " をチェック中").c_str());
        progress->Pos(done + 1, total);
      }
    }
    if (DDM_NetListUpdate_NetCompare(ctx, &core, net.Net()) < 0) fault = true;
  }
  SBAR_SetText("");
  DOING_End();
  if (!cancelled && !fault) {
    NetListChange* aside = core.change && core.change->count > 0 ? core.change : nullptr;
    if (aside) Order(AsEdits(aside));
    if (aside) core.change = nullptr;
    if (!DDM_NetListUpdate_DelNetCheck(ctx, &core)) fault = true;
    for (int32_t i = 0; aside && !fault && i < aside->count; ++i) {
      const NetEditLogEntry& e = NetEditEntries(AsEdits(aside))[i];
      NetEditList* grown = NetEdit_AddEntry(AsEdits(core.change), e.kind, e.netName, e.terminal, e.newTerminal);
      if (!grown) {
        fault = true;
        break;
      }
      core.change = AsChange(grown);
      NetEditEntries(grown)[grown->count - 1].sequence = grown->count;
    }
    NetEdit_FreeList(AsEdits(aside));
  }
  DDM_NetListUpdate_IndexFree(core.pinIndex);
  NetIn_CloseFile(owner, f);
  p->renames = core.rename;
  p->edits = AsEdits(core.change);
  if (cancelled) return kNluCancelled;
  return fault ? kNluFault : kNluDone;
}

NetListUpdateResult NetListUpdate_Result(const NetListUpdateParam& p) {
  NetListUpdateResult r;
  for (int32_t i = 0; p.edits && i < p.edits->count; ++i) {
    const NetEditLogEntry& e = NetEditEntries(p.edits)[i];
    const std::string net = Field(e.netName, sizeof e.netName);
    const std::string term = Field(e.terminal, sizeof e.terminal);
    if (e.kind == kNetEditDeleteNet) r.deleted.push_back(net + ":");
    if (e.kind == kNetEditAddNet || e.kind == kNetEditAddTerminal) r.added.push_back(net + ":" + term);
    if (e.kind == kNetEditDeleteTerminal) r.deleted.push_back(net + ":" + term);
  }
  char count[64];
  std::snprintf(count, sizeof count, "変更数     %10d", int(r.deleted.size()));
  r.deletedCount = count;
  std::snprintf(count, sizeof count, "変更数     %10d", int(r.added.size()));
  r.addedCount = count;
  return r;
}

void NetListUpdate_Apply(DDMContext* ctx, plat::Hwnd owner, plat::Hwnd view, NetListUpdateParam* p) {
  NetListUpdParam core = Core(*p);
  const bool edits = p->edits && p->edits->count > 0;
  NetChangeSnapshot* before = DDM_NetChange_Take(ctx);
  bool go = !edits || DDM_NetListUpdate_DataUpdate(ctx, owner, view, &core, 1) != 0;
  if (go && p->renames) DDM_NetListUpdate_NameChange(ctx, &core);
  if (go && edits) DDM_NetListUpdate_DataUpdate(ctx, owner, view, &core, 0);
  DDM_NetChange_Report(ctx, before, true);
  // Note 3: the applied edits, in their order.
  int32_t kept = 0;
  for (int32_t i = 0; edits && i < p->edits->count; ++i) {
    NetEditLogEntry* e = NetEditEntries(p->edits);
    if (e[i].applied) e[kept++] = e[i];
  }
  if (kept > 0) {
    p->edits->count = kept;
    NetEdit_SaveLog(owner, ctx, NetListUpdate_Joined(p->names.logFolder, p->names.logName), p->append == 1, p->edits);
  }
  Message(owner, "更新処理が終了しました。");
}

int NetListUpdate_Run(DDMContext* ctx, plat::Hwnd owner, NetListUpdateParam* p,
                      const std::function<void(NetListUpdateParam*)>& result) {
  if (Field(p->inputName, 260).empty() || Field(p->names.logName, 260).empty() || p->ratsLevel <= 0 ||
      p->ratsLine < 0)
    return -2;
  int32_t counter = 1;
  int r = NetListUpdate_CheckFile(ctx, owner, p, &counter);
  if (r == kNluDone) {
    SortByPins(p->fileIndex->entries);
    DDM_NetStsClear(ctx, kScratch);
    r = NetListUpdate_Compare(ctx, owner, p);
  }
  switch (r) {
    case kNluDone:
      if (result) result(p);
      break;
    case kNluCancelled:
      plat::MessageBeep(plat::MB_ICONINFORMATION);
      Message(owner, "処理が中断されました。");
      break;
    case kNluFault:
      plat::MessageBeep(plat::MB_ICONSTOP);
      Message(owner, "ネットファイルに間違いがあります。");
      break;
    case kNluDuplicate:
      Message(owner, "処理を中止します");
      break;
    default:
      break;
  }
  if (p->renames) MemFree(nullptr, p->renames, "NetListUpdate");
  NetEdit_FreeList(p->edits);
  delete p->fileIndex;
  p->renames = nullptr;
  p->edits = nullptr;
  p->fileIndex = nullptr;
  DDM_AllSymPinStsClear(ctx, kScratch);  // note 4
  DDM_NetStsClear(ctx, kScratch);
  return r;
}
