// The plot command and its parameter record (see the header).
//
// NOTES ON THE DESIGN
//
// (1) "dozar.are" is read a whole line at a time; a last line without its
//     line end is not a whole line and is not read. It is rewritten through
//     a temporary file renamed over it, so a failed registration leaves the
//     old file as it was.
// (2) The net-pen file is written whole to a temporary file and renamed over
//     the old one; with no net pens the old file is removed. A file whose
//     counts do not fit its length, or entries beyond the room of the design's
//     nets, give no more net pens than fit: a broken file gives none.
// (3) The pin-net list is sized by the design's live pins.
// (4) The run reads the design only.
#include "editor/plot/hp_param.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/nets/sig_lin_nets.h"
#include "dialogs/options/options_dialogs.h"
#include "editor/plot/gb_aperture.h"
#include "editor/plot/gb_param.h"
#include "editor/plot/hp_run.h"
#include "editor/plot/ini_line.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"
#include "platform/text_file.h"

namespace {

// Text too long for dst is cut to size - 1 characters, and the terminating zero is written in
// either case.
void Copy(char* dst, size_t size, const std::string& src) { std::snprintf(dst, size, "%s", src.c_str()); }

std::string DozarPath() { return plat::ProgramFolder() + "dozar.are"; }

// The whole lines of "dozar.are" with their line ends; empty when missing.
std::vector<std::string> DozarLines(bool* opened) {
  std::vector<std::string> lines;
  plat::TextReader in;
  *opened = in.Open(DozarPath()) == 0;
  if (!*opened) return lines;
  std::string line;
  for (int c; (c = in.GetChar()) >= 0;) {
    line += static_cast<char>(c);
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    }
  }
  return lines;
}

// 1 "hpp", 16 "hpl", 256 "hpn", else 0 (case-sensitive).
int KeyBit(const std::string& key) {
  // The three bits lie four places apart so that callers can add them up: one of each key gives 1
  // + 16 + 256 = 273, while "hpp" twice gives 2, which no set of single keys can give.
  return key == "hpp" ? 1 : key == "hpl" ? 16 : key == "hpn" ? 256 : 0;
}

// Gives a zeroed block, or null when the allocation fails. Fields a caller does not set can be
// relied on to be 0; the block is released with MemFree.
template <typename Table>
Table* Block(size_t bytes) {
  auto* t = static_cast<Table*>(MemAlloc(nullptr, bytes, nullptr));
  if (t) std::memset(t, 0, bytes);
  return t;
}

void Put(std::string* out, const void* data, size_t n) { out->append(static_cast<const char*>(data), n); }

}  // namespace

// The record lives as long as the program, but its tables last only from HpParamLoad to
// HpParamFree.
PlotParam* HpParam() {
  static PlotParam param{};
  return &param;
}

void HpSetDefaults(PlotSet* s, int fill) {
  // With fill 0 the set keeps whatever it held.
  if (!fill) return;
  std::memset(s, 0, sizeof *s);
  s->scale = 200000;
  s->recordMode = 1;
  s->viaOverlapCheck = 1;
  s->sortWidth = 1270000;
  s->lineEnd = 1;
}

PlotSetBlock* HpSetsNew(const PlotSet* set) {
  auto* block = Block<PlotSetBlock>(sizeof(PlotSetBlock));
  if (!block) return nullptr;
  block->count = 1;
  // The set is copied by value, so later changes to the caller's set do not reach the block.
  block->sets[0] = *set;
  return block;
}

void HpFileNamesInit(PlotFile* files, const char* folder, const char* boardName) {
  for (int i = 0; i < kPlotMaxFiles; ++i) {
    std::snprintf(files[i].path, sizeof files[i].path, "%s%s.H%02d", folder, boardName, i + 1);
    files[i].viaLevel = 0;
    // The element passes stop at the first level that is 0, so a cleared list means no levels at
    // all.
    std::memset(files[i].levels, 0, sizeof files[i].levels);
  }
}

PlotSizeTbl* HpSizeTblNew(DDMContext* ctx) {
  GbApertureTbl* g = GbApertureTblNew(ctx);
  if (!g) return nullptr;
  // Row 0 is in use besides rows 1..count, hence the extra row: a count of 5 needs 6 rows, 0..5.
  // The copy loop runs up to and including count for the same reason.
  auto* t = Block<PlotSizeTbl>(offsetof(PlotSizeTbl, rows) + sizeof(PlotSizeRow) * (static_cast<size_t>(g->count) + 1));
  if (t) {
    t->count = g->count;
    for (int32_t i = 0; i <= g->count; ++i) {
      const GbApertureRow& s = g->rows[i];
      PlotSizeRow& d = t->rows[i];
      // Copied field by field because the two row types differ. Fields not set here, such as
      // widthFlag, stay 0 from the cleared block.
      d.number = s.number, d.secondValue = s.secondValue, d.flags = s.flags, d.dcode = s.dcode, d.shape = s.shape;
      d.outX = s.outX, d.outY = s.outY, d.inX = s.inX, d.inY = s.inY, d.sizeX3 = s.sizeX3, d.sizeY3 = s.sizeY3;
      d.extraValue1 = s.extraValue1;
      std::memcpy(d.name, s.name, sizeof d.name);
    }
  }
  MemFree(nullptr, g, nullptr);
  return t;
}

// The room n is not stored in the table, so whoever fills it must keep count at n or below. With n
// = 3 there are 4 entries, and the last valid index is 3.
PlotNetTbl* HpNetListNew(int32_t n) {
  auto* t = Block<PlotNetTbl>(offsetof(PlotNetTbl, entries) + sizeof(PlotNetEntry) * (static_cast<size_t>(n) + 1));
  return t;
}

// Gathers the positive net numbers of all live pins on live parts, reduces them to one entry per
// net, then adds the names. A design without such pins gives a table with count 0, not null.
PlotNetTbl* HpNetTblNew(DDMContext* ctx) {
  if (!ctx) return nullptr;
  std::vector<int32_t> nets;
  for (DataPH* p = dam_NextPage(nullptr, kKindParts, 0, 0); p; p = dam_NextPage(p, kKindParts, 0, 0)) {
    const auto* part = static_cast<const SymbolRec*>(DAM_GetPageData(p));
    if (!part || (part->head & kPdpDeleted)) continue;
    DataPH* pins = PDP_GetCripSymUsePinData(p);
    if (!pins) continue;
    const auto* pin = static_cast<const SymPinRec*>(DAM_GetPageData(pins));
    for (int32_t i = 0, n = dam_Get_cnt_of_DataPH(pins); i < n; ++i)
      if (!(pin[i].status & kPdpDeleted) && pin[i].phNet > 0) nets.push_back(pin[i].phNet);
  }
  // std::unique drops only neighbouring repeats, so the sort has to come first: 7, 3, 7 becomes 3,
  // 7, 7 and then 3, 7. The split at net 500 further down also relies on this ascending order.
  std::sort(nets.begin(), nets.end());
  nets.erase(std::unique(nets.begin(), nets.end()), nets.end());
  PlotNetTbl* t = HpNetListNew(static_cast<int32_t>(nets.size()));
  if (!t) return nullptr;
  t->count = static_cast<int32_t>(nets.size());
  for (size_t i = 0; i < nets.size(); ++i) {
    PlotNetEntry& e = t->entries[i + 1];
    e.net = nets[i];
    char name[256] = {};
    // A net whose name is not found keeps its empty name but stays in the table; longer names are
    // cut to 31 bytes.
    if (SigLin_GetNameFromNetNo(ctx, nets[i], name) == 1) std::snprintf(e.name, sizeof e.name, "%.31s", name);
  }
  // The leading nets up to 500 ordered by name, descending, ignoring case.
  PlotNetEntry* first = t->entries + 1;
  // The numbers ascend here, so everything before low is 500 or less. With nets 3, 500 and 812,
  // the first two are ordered by name and 812 stays behind them in number order.
  PlotNetEntry* low = std::find_if(first, first + t->count, [](const PlotNetEntry& e) { return e.net > 500; });
  // The stable sort keeps nets with equal names, such as unnamed ones, in ascending number order.
  std::stable_sort(first, low, [](const PlotNetEntry& a, const PlotNetEntry& b) {
    return plat::SjisCompareNoCase(a.name, b.name) > 0;
  });
  return t;
}

// Table pointers are overwritten without being released, so a record already loaded must go
// through HpParamFree before it is loaded again.
void HpParamLoad(PlotParam* p) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  char folder[260] = {}, templates[260] = {};
  Copy(folder, sizeof folder, ENV_GetPCBpathname(env) ? ENV_GetPCBpathname(env) : "");
  const EnvPathFile* tqp = ENV_GetTQPpathfile(env);
  Copy(templates, sizeof templates, tqp ? tqp->folder : "");
  GbCutTrailingBlanks(folder);
  GbCutTrailingBlanks(templates);
  const char* board = ENV_GetPCBfilename(env);
  const std::string boardName = board ? board : "";

  p->runProc = HpOutRun;
  Copy(p->boardName, sizeof p->boardName, boardName);
  Copy(p->summaryPath, sizeof p->summaryPath, std::string(folder) + boardName + ".hps");

  bool opened = false;
  int mask = 0;
  std::string paths[3], paraDisp;
  for (const std::string& line : DozarLines(&opened)) {
    const std::string key = IniLineKey(line);
    if (const int bit = KeyBit(key)) {
      paths[bit == 1 ? 0 : bit == 16 ? 1 : 2] = IniLineValue(line);
      mask += bit;
    } else if (plat::SjisCompareNoCase(key.c_str(), "GbHpParaDisp") == 0) {
      paraDisp = IniLineValue(line);
    }
  }
  // 273 means each key was found once. Otherwise all three paths fall back to the template folder,
  // even those that were read: "hpp" and "hpl" alone give 17, and both values are dropped.
  if (mask != 273) {
    paths[0] = std::string(templates) + boardName + ".hpp";
    paths[1] = std::string(templates) + boardName + ".hpl";
    paths[2] = std::string(templates) + boardName + ".hpn";
  }
  Copy(p->paramFilePath, sizeof p->paramFilePath, paths[0]);
  Copy(p->levelFilePath, sizeof p->levelFilePath, paths[1]);
  Copy(p->penFilePath, sizeof p->penFilePath, paths[2]);

  p->setCapacity = 1;
  HpSetDefaults(&p->cur, 1);
  HpFileNamesInit(p->files, folder, boardName.c_str());
  // Without a work store ctx stays null, and HpNetTblNew then gives no net table.
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  p->levelTbl = GbLevelTblNew(ctx);
  p->sizeTbl = HpSizeTblNew(ctx);
  p->viaTbl = GbViaTblNew(ctx);
  p->netTbl = HpNetTblNew(ctx);
  if (ctx) DDM_Close(ctx);
  p->sets = HpSetsNew(&p->cur);
  std::fill(std::begin(p->penTbls), std::end(p->penTbls), nullptr);
  std::fill(std::begin(p->netPens), std::end(p->netPens), nullptr);
  // Has to follow the setting of summaryPath and netTbl: the file's path is derived from the
  // first, and its nets are looked up in the second.
  if (!HpNetPenRead(p)) std::fill(std::begin(p->netPens), std::end(p->netPens), nullptr);
  // strtol gives 0 for text that does not start with a number; values outside 0..3, such as 4 or
  // -1, also end as 0.
  const long v = paraDisp.empty() ? 0 : std::strtol(paraDisp.c_str(), nullptr, 10);
  p->paraDisp = opened && v >= 0 && v <= 3 ? static_cast<int32_t>(v) : 0;
}

void HpParamFree(PlotParam* p) {
  // The pointer is taken by reference so that the record's own field becomes null, which makes a
  // second HpParamFree do nothing.
  auto free = [](auto*& block) {
    if (block) MemFree(nullptr, block, nullptr);
    block = nullptr;
  };
  free(p->levelTbl);
  free(p->sizeTbl);
  free(p->viaTbl);
  free(p->sets);
  free(p->netTbl);
  for (PlotPenTbl*& t : p->penTbls) free(t);
  for (PlotNetTbl*& t : p->netPens) free(t);
}

// Lines with other keys are carried over unchanged and the three path lines are replaced where
// they stand. When the file is missing, mask stays 0 and the new text consists of just the three
// path lines.
int HpIniRegister(plat::Hwnd owner, const PlotParam* p) {
  bool opened = false;
  const std::string values[3] = {p->paramFilePath, p->levelFilePath, p->penFilePath};
  static const char* const kKeys[3] = {"%hpp:", "%hpl:", "%hpn:"};
  std::string text;
  int mask = 0;
  for (const std::string& line : DozarLines(&opened)) {
    const int bit = KeyBit(IniLineKey(line));
    if (!bit) {
      text += line;
      continue;
    }
    const int k = bit == 1 ? 0 : bit == 16 ? 1 : 2;
    text += kKeys[k] + values[k] + "\n";
    mask += bit;
  }
  // The lines still missing, in the order hpp, hpl, hpn; all three when a
  // key came twice.
  const bool valid = mask == 0 || mask == 1 || mask == 16 || mask == 256 || mask == 17 || mask == 257 ||
                     mask == 272 || mask == 273;
  // 1 << (4 * k) gives 1, 16 and 256 for k = 0, 1, 2, the same bits as KeyBit. A mask of 17 has
  // hpp and hpl, so only the hpn line is appended.
  for (int k = 0; k < 3; ++k)
    if (!valid || !(mask & (1 << (4 * k)))) text += kKeys[k] + values[k] + "\n";
  if (plat::os::ReplaceFileContent(DozarPath(), text)) return 1;
  VIEW_MessageBox(owner, EDT_LoadString(EDS_HP_INI_OPEN), EDT_LoadString(EDS_HP_CAP_REGISTER), plat::MB_OK);
  return 0;
}

std::string HpNetPenPath(const PlotParam* p) {
  std::string path = p->summaryPath;
  // "board.hps" becomes "board.hnp"; a path shorter than three characters is returned as it is.
  if (path.size() >= 3) path.replace(path.size() - 3, 3, "hnp");
  return path;
}

// The layout is an int16 file count, then for each file an int32 entry count followed, if that is
// above 0, by the raw entries. PlotNetEntry is written as it lies in memory, so changing the
// struct changes the file format, and HpNetPenRead must stay in step.
int HpNetPenWrite(plat::Hwnd owner, const PlotParam* p) {
  (void)owner;
  const std::string native = plat::NativePath(HpNetPenPath(p));
  const int files = std::clamp<int>(p->setCapacity, 0, kPlotMaxFiles);
  bool any = false;
  for (int i = 0; i < files; ++i) any = any || (p->netPens[i] && p->netPens[i]->count > 0);
  if (!any) {
    // The result of the removal is ignored, since usually there may be no old file to remove.
    std::remove(native.c_str());
    return 1;
  }
  std::string bytes;
  const auto f = static_cast<int16_t>(files);
  Put(&bytes, &f, sizeof f);
  for (int i = 0; i < files; ++i) {
    const PlotNetTbl* t = p->netPens[i];
    const int32_t c = t ? std::max(t->count, 0) : 0;
    Put(&bytes, &c, sizeof c);
    // Entry 0, the blank one, is written too, so 2 net pens take 3 entries in the file.
    if (c > 0) Put(&bytes, t->entries, sizeof(PlotNetEntry) * (static_cast<size_t>(c) + 1));
  }
  return plat::os::ReplaceFileContent(native, bytes) ? 1 : 0;
}

int HpNetPenRead(PlotParam* p) {
  std::ifstream in(plat::NativePath(HpNetPenPath(p)), std::ios::binary);
  if (!in) return 0;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = 0;
  auto take = [&](void* out, size_t n) {
    // at never passes the end of bytes, so the unsigned subtraction cannot wrap. A failed take
    // leaves both at and the output untouched.
    if (bytes.size() - at < n) return false;
    std::memcpy(out, bytes.data() + at, n);
    at += n;
    return true;
  };
  int16_t files = 0;
  if (!take(&files, sizeof files) || files <= 0) return 0;
  if (!p->netTbl) return 0;
  // Check the whole file first: a broken file gives no net pens.
  const int count = std::min<int>(files, kPlotMaxFiles);
  for (int i = 0; i < count; ++i) {
    int32_t c = 0;
    if (!take(&c, sizeof c) || c < 0) return 0;
    // Dividing the remaining bytes avoids the overflow that multiplying a huge count could cause,
    // and the 64-bit sum keeps c + 1 from overflowing. A count of 4 needs room for 5 entries.
    if (c > 0 && static_cast<uint64_t>(c) + 1 > (bytes.size() - at) / sizeof(PlotNetEntry)) return 0;
    if (c > 0) at += sizeof(PlotNetEntry) * (static_cast<size_t>(c) + 1);
  }
  // Back to just after the file count for the second walk. The lengths are now proven, so the
  // results of take are not tested again.
  at = sizeof files;
  const int32_t room = p->netTbl->count;
  for (int i = 0; i < count; ++i) {
    int32_t c = 0;
    take(&c, sizeof c);
    // Each file counted gets a list, even with no entries; files beyond the count keep a null
    // pointer.
    PlotNetTbl* list = HpNetListNew(room);
    if (!list) return 0;
    p->netPens[i] = list;
    if (c <= 0) continue;
    at += sizeof(PlotNetEntry);  // the blank entry
    for (int32_t k = 0; k < c; ++k) {
      PlotNetEntry e{};
      take(&e, sizeof e);
      // Entries without a pen are skipped, as are those that come once the list is full. A net
      // listed twice takes up two places.
      if (e.pen <= 0 || list->count >= room) continue;
      const PlotNetEntry* found = nullptr;
      for (int32_t j = 1; j <= p->netTbl->count && !found; ++j)
        if (p->netTbl->entries[j].net == e.net) found = &p->netTbl->entries[j];
      if (!found) continue;
      // Incrementing before indexing keeps entry 0 blank and puts the first match at index 1.
      PlotNetEntry& d = list->entries[++list->count];
      d.net = e.net;
      // The name comes from the design's table, not from the file, so a net renamed since the file
      // was written shows its present name.
      std::memcpy(d.name, found->name, sizeof d.name);
      d.pen = e.pen;
      d.penFlag = e.penFlag;
    }
  }
  return 1;
}

int HpOutMain(plat::Hwnd owner) {
  PlotParam* p = HpParam();
  HpParamLoad(p);
  VIEW_ReleaseCursor(owner);
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  int result = DLG_Plot(ctx, p);
  // The paths and net pens are stored whatever the dialog returned, and neither result affects
  // whether the plot runs.
  HpIniRegister(owner, p);
  HpNetPenWrite(owner, p);
  if (ctx) DDM_Close(ctx);
  if (result == 1) result = HpOutRun(owner, p);
  // Must stay after the run, which is handed the same record with its tables.
  HpParamFree(p);
  return result ? 1 : 0;
}
