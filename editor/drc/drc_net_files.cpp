// The net comparison files: the pin-record file and the net, index and
// unconnected-pin text files written from it, with the sort keys and the
// part list.
//
// The pin-record file is a private file of this process in the program
// folder, never a fixed name in a shared folder. Its record count is 32-bit:
// a board may have more than 65,535 pins. The text files are written into a
// temporary file beside their target and renamed over it only when complete,
// so a failed write never leaves a half file in place of the old one. The
// net-file writer steps back over what it wrote last (a final comma, or a
// comma and line break), so it keeps its own write position.
#include "editor/drc/drc_net_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "core/base/heap/heap.h"
#include "core/base/settings/registry.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/nets/sig_lin_nets.h"
#include "editor/drc/drc_key_pages.h"
#include "editor/drc/drc_net_numbers.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/settings.h"
#include "platform/sjis.h"
#include "platform/temp_file.h"

namespace {

// Characters of a name that enter its sort key; a longer name loses the rest when the key replaces
// it.
constexpr size_t kKeyScanMax = 20;
constexpr size_t kPinNameChars = 14;
constexpr size_t kPinKeyCompare = 14;
constexpr size_t kPartKeyCompare = 32;
constexpr size_t kNetNameCompare = 32;
constexpr size_t kPartPinBytes = 40;  // "%s-%s" and its NUL
constexpr const char* kNetFilesKey = "Software\\Pelbrix\\Tolva\\DrcNetFiles";

std::string g_tmpPath;
// The selected net of each record, entry k belonging to record k of the pin-record file. The text
// writers pick records by these numbers, and DrcNet_WriteNetFile overwrites them as it goes, so
// the order in which the writers run matters.
std::vector<int32_t> g_recNets;
// Column at which the text files start a new line; 0 or less means no wrapping. The test comes
// before an item is written, so a line can run past the width by the rest of one item.
int32_t g_wrap = 0;

void ErrorBox(plat::Hwnd owner, const std::string& text, const char* caption) {
  plat::MessageBox(owner, text.c_str(), caption, plat::MB_OK | plat::MB_ICONERROR);
}

std::string Text(int id) { return EDT_LoadString(id); }

// ---- Reading and writing the files --------------------------------------------

// The pin-record file open for reading, or -1 after the system's message.
int OpenTmpForReading(plat::Hwnd owner, int caption) {
  const std::string& path = DrcNet_TmpPath();
  const int fd = path.empty() ? -1 : plat::os::OpenNoFollow(path, false);
  // errno may be 0 when there was no path to open, so ENOENT stands in for it.
  if (fd < 0) ErrMsgFormat(owner, errno ? errno : ENOENT, EDT_LoadString(caption));
  return fd;
}

bool ReadRecord(plat::Hwnd owner, int fd, int32_t k, NetTmpRec* rec, const char* word) {
  // Records have one fixed size, so record k starts at k times that size, computed in 64 bits. A
  // short read counts as a failure.
  const long long got =
      plat::os::ReadAt(fd, static_cast<unsigned long long>(k) * sizeof(NetTmpRec), rec, sizeof(NetTmpRec));
  if (got == static_cast<long long>(sizeof(NetTmpRec))) {
    // The bytes come from a file, so both texts are ended here before string functions walk over
    // them.
    rec->pinName[sizeof rec->pinName - 1] = '\0';
    rec->partKey[sizeof rec->partKey - 1] = '\0';
    return true;
  }
  ErrorBox(owner, Text(EDS_DRCNET_READ_ERROR), word);
  return false;
}

// A text file being written: a temporary file beside the target, renamed
// over it when the writer finishes.
class OutFile {
 public:
  OutFile(plat::Hwnd owner, const char* path, int openCaption) : owner_(owner) {
    // With the file-size signal ignored, a write beyond the limit comes back as an error that can
    // be reported instead of ending the process.
    plat::os::IgnoreFileSizeSignal();
    target_ = plat::NativePath(path ? path : "");
    // The temporary file lies beside the target so that the final rename stays within one folder.
    // A null or empty path leaves fd_ at -1, which callers find out through ok().
    fd_ = path && *path ? plat::os::CreateTempBeside(target_, &tmp_) : -1;
    if (fd_ < 0) ErrMsgFormat(owner, errno ? errno : ENOENT, EDT_LoadString(openCaption));
  }
  // A descriptor still open here means that Finish was not reached: the temporary file is dropped
  // and the target stays as it was.
  ~OutFile() {
    if (fd_ >= 0) {
      plat::os::CloseFile(fd_);
      plat::os::Unlink(tmp_);
    }
  }
  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // Callers may move this back to overwrite the last bytes. Finish cuts the file here, so whatever
  // lies beyond is lost.
  uint32_t pos = 0;

  // Writes at the position and moves it on; false after the write error box.
  bool Put(const std::string& text, const char* word) {
    uint32_t written = 0;
    if (!DrcNet_WriteAt(owner_, pos, text.data(), static_cast<uint32_t>(text.size()), &written, fd_, word))
      return false;
    pos += written;
    return true;
  }
  // Appends at the position; on failure the beep and the given box.
  bool PutPlain(const std::string& text, int errorText) {
    if (plat::os::WriteAt(fd_, pos, text.data(), text.size()) == static_cast<long long>(text.size())) {
      pos += static_cast<uint32_t>(text.size());
      return true;
    }
    plat::MessageBeep(plat::MB_ICONERROR);
    ErrorBox(owner_, Text(errorText), "");
    return false;
  }
  // Cuts the file at the position, flushes it and renames it over the target.
  bool Finish(int closeCaption) {
    // Ownership is given up first, so that the destructor neither closes the descriptor again nor
    // unlinks the temporary name.
    const int fd = fd_;
    fd_ = -1;
    // The rename comes last, after the data is cut and flushed, so the target is replaced only by
    // a complete file. If a step fails, the temporary file is removed.
    if (plat::os::Truncate(fd, pos) && plat::os::SyncAndClose(fd) && plat::os::RenameOver(tmp_, target_)) return true;
    ErrMsgFormat(owner_, errno, EDT_LoadString(closeCaption));
    plat::os::Unlink(tmp_);
    return false;
  }

 private:
  plat::Hwnd owner_;
  std::string target_;
  std::string tmp_;
  int fd_ = -1;
};

// The text cut to the characters its slot of 'bytes' holds with its NUL.
std::string Bounded(std::string text, size_t bytes) {
  // 'bytes' must be at least 1, as 0 would wrap round. A slot of 40 keeps 39 characters.
  if (text.size() > bytes - 1) text.resize(bytes - 1);
  return text;
}

// "%s-%s" of part and pin (both without blanks), bounded to its slot.
std::string PartPin(NetTmpRec& rec) {
  // The blanks are removed in the caller's record itself. Part key "U  1" and pin "3" give "U1-3".
  StrDelSpace(rec.partKey);
  StrDelSpace(rec.pinName);
  return Bounded(std::string(rec.partKey) + "-" + rec.pinName, kPartPinBytes);
}

// The name a net is written under: its name, or its number as text.
std::string NetText(DDMContext* ctx, int32_t net, bool byName) {
  char buf[64] = {};
  // Without an open store the number is used even when names were asked for.
  if (byName && ctx) {
    SigLin_GetNetNo2NetName(ctx, net, buf);
    buf[sizeof buf - 1] = '\0';
  } else {
    std::snprintf(buf, sizeof buf, "%d", net);
  }
  return Bounded(buf, sizeof(DrcNetNameEntry::name));
}

// ---- The pin-record file writer --------------------------------------------------

struct PinRecord {
  NetTmpRec rec;
  char key[kDrcSortKeyMax + 1];
};

bool PinTaken(const QNFigRec& pin) {
  return !FigIsDeleted(pin) && pin.pinNo >= 0 && pin.u.via.name[0] != '\0';
}

int32_t SelectedNet(const QNFigRec& pin, int16_t useLogical, bool pinTable) {
  // With useLogical 0 the pinTable choice has no effect.
  if (!useLogical) return pin.phNet;
  return pinTable ? DrcNet_PinTableNumber(&pin) : pin.lgNet;
}

// Collects one pin page's records; false when it holds more than the limit.
bool CollectPage(DataPH* page, int32_t n, int16_t useLogical, bool pinTable, const char* partKey,
                 std::vector<PinRecord>* out) {
  out->clear();
  const auto* pins = static_cast<const QNFigRec*>(DAM_GetPageData(page));
  for (int32_t i = 0; i < n; ++i) {
    const QNFigRec& pin = pins[i];
    if (!PinTaken(pin)) continue;
    // Only pins that are taken count. Exactly kDrcPinsPerPageMax of them pass; one more fails the
    // page.
    if (static_cast<int32_t>(out->size()) >= kDrcPinsPerPageMax) return false;
    PinRecord r{};
    // The copy stops after 14 characters even if no NUL was met, and r starts zeroed, so the
    // unused part of the key is zero when memcmp compares it.
    std::memcpy(r.key, pin.u.via.name, strnlen(pin.u.via.name, kPinNameChars));
    DrcNet_MakeSortKey(r.key, sizeof r.key);
    r.rec.pinNo = pin.pinNo;
    r.rec.selectedNet = SelectedNet(pin, useLogical, pinTable);
    r.rec.logicalNet = pin.lgNet;
    const std::string key = Bounded(partKey, sizeof r.rec.partKey);
    std::memcpy(r.rec.partKey, key.c_str(), key.size() + 1);
    out->push_back(r);
  }
  // The sort covers this page alone; a part with several pages keeps them in page order. Pins with
  // equal keys keep their order too.
  std::stable_sort(out->begin(), out->end(), [](const PinRecord& a, const PinRecord& b) {
    return std::memcmp(a.key, b.key, kPinKeyCompare) < 0;
  });
  return true;
}

// Writes one record per taken pin, part by part in list order, and returns the count. A result of
// 0 stands for a failure as well as for a list without pins.
uint32_t WriteTmp(plat::Hwnd owner, int16_t useLogical, bool pinTable, const std::vector<DrcPartEntry>& parts) {
  g_recNets.clear();
  plat::os::IgnoreFileSizeSignal();
  const std::string& path = DrcNet_TmpPath();
  const int fd = path.empty() ? -1 : plat::os::OpenNoFollow(path, true);
  if (fd < 0) {
    ErrMsgFormat(owner, errno ? errno : ENOENT, EDT_LoadString(EDS_DRCNET_TMP_OPEN_CAPTION));
    return 0;
  }
  std::vector<PinRecord> page;
  uint64_t offset = 0;
  uint32_t count = 0;
  // Built once for the whole run, so each part's first pin page is a lookup and not a new walk
  // over the store.
  const DrcKeyPages keyPages(kKindPartPins, 4);
  for (const DrcPartEntry& part : parts) {
    if (!part.page) continue;
    // Chain numbers count from 1 and the key array from 0, so key[3] is the value of chain 4.
    const int32_t symbolNo = part.page->key[3].value;
    for (DataPH* p = keyPages.Oldest(symbolNo); p;
         p = dam_PrevPage(p, kKindPartPins, 4, symbolNo)) {
      // The page's own count is capped by what FigPageRecordCount answers for this record size.
      const int32_t n = std::min(p->cnt, FigPageRecordCount(p, sizeof(QNFigRec)));
      if (n <= 0) break;
      if (!CollectPage(p, n, useLogical, pinTable, part.key, &page)) {
        ErrorBox(owner, Text(EDS_DRCNET_SORT_PINMAX), EDT_LoadString(EDS_DRC_CAPTION));
        plat::os::CloseFile(fd);
        return 0;
      }
      for (PinRecord& r : page) {
        // The page is already in key order, so the padding is no longer needed: key "A  7" is
        // stored as "A7".
        char name[sizeof r.key];
        std::memcpy(name, r.key, sizeof name);
        StrDelSpace(name);  // at most the 14 characters of the pin's name are left
        const std::string kept = Bounded(name, sizeof r.rec.pinName);
        std::memcpy(r.rec.pinName, kept.c_str(), kept.size() + 1);
        if (plat::os::WriteAt(fd, offset, &r.rec, sizeof r.rec) != static_cast<long long>(sizeof r.rec)) {
          ErrMsgFormat(owner, errno ? errno : EIO, EDT_LoadString(EDS_DRCNET_TMP_WRITE_CAPTION));
          plat::os::CloseFile(fd);
          return 0;
        }
        offset += sizeof r.rec;
        // Appended right after its record is written, which keeps the index in g_recNets equal to
        // the record number.
        g_recNets.push_back(r.rec.selectedNet);
        ++count;
      }
    }
  }
  // The same file serves until DrcNet_RemoveTmp, so a run with fewer records than the one before
  // has to cut off the old tail.
  if (!plat::os::Truncate(fd, offset) || !plat::os::CloseFile(fd)) {
    ErrMsgFormat(owner, errno, EDT_LoadString(EDS_DRCNET_CLOSE_CAPTION));
    return 0;
  }
  return count;
}

// ---- The pin file's sections ---------------------------------------------------------

struct Section {
  std::unordered_set<std::string> seen;
  int32_t items = 0;
  int32_t column = -1;  // -1: not open yet
  bool lastSkipped = false;
};

void SectionEnd(OutFile& out, const Section& s) {
  // A section that was never opened still has column -1 and gets no bracket.
  if (s.column > 0) out.PutPlain("]\r\n", EDS_DRCNET_PIN_WRITE_ERROR);
}

// Settings value name of a path: its bytes in hex.
std::string StampName(const char* path) {
  // Hex keeps path separators and other special characters out of the value name: "C:" becomes
  // "433A". The path is taken as spelled, so another spelling of the same file has another name.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string name;
  for (const char* p = path; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    name += kHex[c >> 4];
    name += kHex[c & 0xF];
  }
  return name;
}

std::string StampText(const char* path, bool* exists) {
  long long size = 0, modified = 0;
  *exists = plat::os::FileStamp(plat::NativePath(path), &size, &modified);
  // The contents are not read; a change shows only through the size or the modification time.
  return std::to_string(size) + " " + std::to_string(modified);
}

}  // namespace

// ---- The pin-record file and the run's arrays ---------------------------------------

const std::string& DrcNet_TmpPath() {
  // The file is made at the first call and its name kept for later ones. If the folder or the file
  // is not to be had, the name stays empty and the next call tries again.
  if (g_tmpPath.empty()) {
    const std::string folder = plat::ProgramFolder();
    if (!folder.empty()) g_tmpPath = plat::os::CreatePrivateFileIn(folder, "nettmp.", ".$$$");
  }
  return g_tmpPath;
}

void DrcNet_RemoveTmp() {
  if (!g_tmpPath.empty()) plat::os::Unlink(g_tmpPath);
  // An empty name makes the next DrcNet_TmpPath create a new file.
  g_tmpPath.clear();
}

// The caller gets the live array and can change it; its entries must stay in step with the records
// of the file.
std::vector<int32_t>& DrcNet_RecNets() { return g_recNets; }

void DrcNet_SetWrapWidth(int32_t width) { g_wrap = width; }
int32_t DrcNet_WrapWidth() { return g_wrap; }

// ---- Names ----------------------------------------------------------------------------

int StrDelSpace(char* s) {
  if (!s) return 0;
  // Compacts in place, as the write position never passes the read position. In CP932 the blank's
  // byte value never occurs inside a double-byte character, so none is split.
  char* out = s;
  for (const char* in = s; *in; ++in)
    if (*in != ' ') *out++ = *in;
  *out = '\0';
  return 0;
}

// Right-aligns each run of digits to three places, so that text order follows number order: "U2"
// becomes "U  2" and "U10" becomes "U 10", which sorts after it. Runs of three or more digits are
// copied as they are.
int DrcNet_MakeSortKey(char* name, size_t size) {
  if (!name || size == 0) return 0;
  const size_t scan = strnlen(name, std::min(kKeyScanMax, size));
  // A name with a dot among the scanned characters is left untouched and sorts by its plain text.
  if (std::memchr(name, '.', scan)) return 0;
  std::string key;
  size_t run = 0;
  // 'end' is the index just behind the run. For "A12B" the run of 2 is flushed at index 3, which
  // adds one blank and then "12", so the key is "A 12B".
  auto flush = [&](size_t end) {
    if (run == 0) return;
    if (run < 3) key.append(3 - run, ' ');
    key.append(name + end - run, run);
    run = 0;
  };
  for (size_t i = 0; i < scan; ++i) {
    if (name[i] >= '0' && name[i] <= '9') {
      ++run;
      continue;
    }
    flush(i);
    key += name[i];
  }
  flush(scan);
  // Padding can make the key longer than the name ("A1B2" grows from 4 to 8 characters), so it is
  // cut to the buffer with room for the NUL.
  const size_t keep = std::min({key.size(), kDrcSortKeyMax, size - 1});
  std::memcpy(name, key.data(), keep);
  name[keep] = '\0';
  return 1;
}

// Walks the part pages from the oldest on. Reaching kDrcPartListMax ends the list without a
// message, and the returned count is then that limit.
int32_t DrcNet_CollectParts(std::vector<DrcPartEntry>* out, int16_t noSort) {
  out->clear();
  for (DataPH* page = dam_PrevPage(nullptr, kKindParts, 0, 0); page; page = dam_PrevPage(page, kKindParts, 0, 0)) {
    if (static_cast<int32_t>(out->size()) >= kDrcPartListMax) break;
    // The page must be large enough for a whole SymbolRec before its data is read as one.
    if (page->pageSize < kDataPHBytes + sizeof(SymbolRec)) continue;
    const auto& part = *static_cast<const SymbolRec*>(DAM_GetPageData(page));
    if ((part.head & kPdpDeleted) || part.assignName[0] == '\0') continue;
    DrcPartEntry e{};
    std::memcpy(e.key, part.assignName, strnlen(part.assignName, sizeof part.assignName));
    DrcNet_MakeSortKey(e.key, sizeof e.key);
    e.page = page;
    out->push_back(e);
  }
  // Parts with equal keys keep their page order; with noSort the whole list does.
  if (!noSort)
    std::stable_sort(out->begin(), out->end(), [](const DrcPartEntry& a, const DrcPartEntry& b) {
      return std::strncmp(a.key, b.key, kPartKeyCompare) < 0;
    });
  return static_cast<int32_t>(out->size());
}

uint32_t DrcNet_WriteNetTmp(plat::Hwnd owner, int16_t useLogical, const std::vector<DrcPartEntry>& parts) {
  return WriteTmp(owner, useLogical, false, parts);
}

// Differs from DrcNet_WriteNetTmp only when useLogical is set: the selected net then comes from
// DrcNet_PinTableNumber instead of the pin's lgNet.
uint32_t DrcNet_WriteNetTmp2(plat::Hwnd owner, int16_t useLogical, const std::vector<DrcPartEntry>& parts) {
  return WriteTmp(owner, useLogical, true, parts);
}

int DrcNet_WriteAt(plat::Hwnd owner, uint32_t offset, const void* buffer, uint32_t n, uint32_t* written, int fd,
                   const char* word) {
  // A negative descriptor is treated as a failed write. A partial write also fails, though
  // *written still tells how many bytes went out.
  const long long got = fd >= 0 ? plat::os::WriteAt(fd, offset, buffer, n) : -1;
  if (written) *written = got > 0 ? static_cast<uint32_t>(got) : 0;
  if (got == static_cast<long long>(n)) return 1;
  char text[128];
  std::snprintf(text, sizeof text, EDT_LoadString(EDS_DRCNET_WRITE_ERROR), word ? word : "");
  plat::MessageBeep(plat::MB_ICONERROR);
  ErrorBox(owner, text, "");
  return 0;
}

void DrcNet_MakeNetNameList(DDMContext* ctx, const int32_t* nets, int32_t count, std::vector<DrcNetNameEntry>* out,
                            int byName) {
  out->clear();
  std::unordered_set<std::string> names;
  for (int32_t i = 0; i < count; ++i) {
    const std::string name = NetText(ctx, nets[i], byName != 0);
    // Names are compared over their first 32 characters, and of several records with one name the
    // first one's net number is kept. Numbers of 0 and below are listed as well;
    // DrcNet_WriteNetFile passes over them.
    if (!names.insert(name.substr(0, kNetNameCompare)).second) continue;
    DrcNetNameEntry e{};
    std::memcpy(e.name, name.data(), std::min(name.size(), sizeof e.name - 1));
    e.net = nets[i];
    out->push_back(e);
  }
  std::stable_sort(out->begin(), out->end(), [](const DrcNetNameEntry& a, const DrcNetNameEntry& b) {
    return std::strncmp(a.name, b.name, kNetNameCompare) < 0;
  });
}

// ---- The text files -----------------------------------------------------------------

int DrcNet_WriteNetFile(plat::Hwnd owner, int16_t noWrap, int32_t count, const char* path, int skipDuplicates,
                        int byName) {
  static constexpr const char* kWord = "NETFILE";
  const int tmp = OpenTmpForReading(owner, EDS_DRCNET_NETOUT_TMP_OPEN);
  if (tmp < 0) return 0;
  OutFile out(owner, path, EDS_DRCNET_NET_OPEN);
  if (!out.ok()) {
    plat::os::CloseFile(tmp);
    return 0;
  }
  // The caller's count may exceed the records of the run, and every index below relies on this
  // limit.
  count = std::min(count, static_cast<int32_t>(g_recNets.size()));
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  std::vector<DrcNetNameEntry> list;
  DrcNet_MakeNetNameList(ctx, g_recNets.data(), count, &list, byName);
  const int32_t wrap = noWrap ? 0 : g_wrap;
  // Shared by all nets of the file, so with skipDuplicates a part and pin is written only under
  // the first net that has it.
  std::unordered_set<std::string> seen;
  bool ok = true;
  for (const DrcNetNameEntry& net : list) {
    if (!ok) break;
    if (net.net <= 0) continue;
    char head[sizeof net.name];
    std::memcpy(head, net.name, sizeof head);
    StrDelSpace(head);
    const std::string start = std::string(head) + "[";
    if (!(ok = out.Put(start, kWord))) break;
    int32_t line = static_cast<int32_t>(start.size());
    bool broken = false;
    for (int32_t k = 0; ok && k < count; ++k) {
      if (g_recNets[static_cast<size_t>(k)] != net.net) continue;
      // The break is written only when another record of the net has been found. That record may
      // still be skipped as a duplicate, which 'broken' remembers.
      if (wrap > 0 && line >= wrap) {
        if (!(ok = out.Put("\r\n", kWord))) break;
        line = 0;
        broken = true;
      }
      NetTmpRec rec;
      if (!(ok = ReadRecord(owner, tmp, k, &rec, kWord))) break;
      const std::string item = PartPin(rec);
      if (skipDuplicates && !seen.insert(item).second) continue;
      const std::string text = item + ",";
      broken = false;
      line += static_cast<int32_t>(text.size());
      ok = out.Put(text, kWord);
      // Marks the record as written. A later reader of g_recNets sees -1 instead of the net, so
      // numbers still needed must be used or copied before this writer runs.
      g_recNets[static_cast<size_t>(k)] = -1;
    }
    if (!ok) break;
    // Steps back over the final comma, or over the comma and the two bytes of a line break that no
    // item followed, so that "N1[U1-1,U1-2," ends as "N1[U1-1,U1-2]".
    out.pos -= broken ? 3 : 1;
    ok = out.Put("]\r\n", kWord);
  }
  if (ctx) DDM_Close(ctx);
  // Without this call the destructor discards the temporary file, so an error above leaves the old
  // target in place.
  if (ok) out.Finish(EDS_DRCNET_IDX_CLOSE_CAPTION);
  if (!plat::os::CloseFile(tmp)) ErrMsgFormat(owner, errno, EDT_LoadString(EDS_DRCNET_TMP_CLOSE_CAPTION));
  return 0;
}

// Writes one list per part, such as "U1[1-GND,2-0]", each item being a pin and its net. It groups
// neighbouring records only, and so relies on the record file holding a part's pins together.
int DrcNet_WriteIdxFile(int, int32_t count, plat::Hwnd owner, const char* path) {
  static constexpr const char* kWord = "IDXFILE";
  const int tmp = OpenTmpForReading(owner, EDS_DRCNET_IDXOUT_TMP_OPEN);
  if (tmp < 0) return 0;
  OutFile out(owner, path, EDS_DRCNET_IDX_OPEN);
  if (!out.ok()) {
    plat::os::CloseFile(tmp);
    return 0;
  }
  count = std::min(count, static_cast<int32_t>(g_recNets.size()));
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  // Blanks are removed from every key before the comparison, so no key equals this and the first
  // record opens a list.
  std::string previous = " ";
  int32_t line = 0;
  bool ok = true;
  for (int32_t k = 0; ok && k < count; ++k) {
    NetTmpRec rec;
    if (!(ok = ReadRecord(owner, tmp, k, &rec, kWord))) break;
    StrDelSpace(rec.partKey);
    StrDelSpace(rec.pinName);
    if (plat::SjisCompareNoCase(rec.partKey, previous.c_str()) != 0) {
      if (k != 0) {
        // The comma after the last item is overwritten by the closing bracket.
        out.pos -= 1;
        if (!(ok = out.Put("]\r\n", kWord))) break;
      }
      const std::string start = std::string(rec.partKey) + "[";
      if (!(ok = out.Put(start, kWord))) break;
      line = static_cast<int32_t>(start.size());
      previous = rec.partKey;
    }
    // An item always follows this break, so the last byte written is a comma whenever a list is
    // closed.
    if (g_wrap > 0 && line >= g_wrap) {
      if (!(ok = out.Put("\r\n", kWord))) break;
      line = 0;
    }
    const int32_t n = g_recNets[static_cast<size_t>(k)];
    std::string item = std::string(rec.pinName) + "-";
    // Only positive numbers are looked up by name; 0 and -1 are written as digits, giving "2-0" or
    // "2--1".
    if (n > 0) {
      char name[sizeof(DrcNetNameEntry::name)] = {};
      const std::string text = NetText(ctx, n, true);
      std::memcpy(name, text.c_str(), text.size() + 1);
      StrDelSpace(name);
      item += name;
    } else {
      item += std::to_string(n);
    }
    item += ",";
    line += static_cast<int32_t>(item.size());
    ok = out.Put(item, kWord);
  }
  // With no records nothing has been written, and the target becomes an empty file.
  if (ok && out.pos > 0) {
    out.pos -= 1;
    ok = out.PutPlain("]\r\n", EDS_DRCNET_IDX_WRITE_ERROR);
  }
  if (ctx) DDM_Close(ctx);
  if (ok) out.Finish(EDS_DRCNET_IDX_CLOSE_CAPTION);
  if (!plat::os::CloseFile(tmp)) ErrMsgFormat(owner, errno, EDT_LoadString(EDS_DRCNET_TMP_CLOSE_CAPTION));
  return 0;
}

// Goes over the records twice: those whose net is -1 form the NCPIN list, then those with 0 the
// BRKLINE list. Records with any other number are left out.
int DrcNet_WritePinFile(int, int32_t count, plat::Hwnd owner, const char* path, int skipDuplicates) {
  static constexpr const char* kWord = "NCPIN";
  const int tmp = OpenTmpForReading(owner, EDS_DRCNET_TMP_OPEN_CAPTION);
  if (tmp < 0) return 0;
  OutFile out(owner, path, EDS_DRCNET_TMP_OPEN_CAPTION);
  if (!out.ok()) {
    plat::os::CloseFile(tmp);
    return 0;
  }
  count = std::min(count, static_cast<int32_t>(g_recNets.size()));
  auto put = [&](const std::string& text) { return out.PutPlain(text, EDS_DRCNET_PIN_WRITE_ERROR); };
  auto wrapped = [&](Section& s) {
    // An unopened section has column -1, below any positive width, so no line break comes before
    // its name.
    if (g_wrap > 0 && s.column >= g_wrap) {
      if (!put("\r\n")) return false;
      s.column = 0;
    }
    return true;
  };
  auto open = [&](Section& s, const char* name) {
    if (s.column != -1) return true;
    // Counts the name and its bracket, which also marks the section as open.
    s.column = static_cast<int32_t>(std::strlen(name)) + 1;
    return put(std::string(name) + "[");
  };
  // The item of record k, or "" for a duplicate; false when it could not be read.
  auto item = [&](Section& s, int32_t k, std::string* text) {
    NetTmpRec rec;
    if (!ReadRecord(owner, tmp, k, &rec, kWord)) return false;
    *text = PartPin(rec);
    if (skipDuplicates && !s.seen.insert(*text).second) text->clear();
    return true;
  };
  bool ok = true;
  Section nc;
  for (int32_t k = 0; ok && k < count; ++k) {
    if (g_recNets[static_cast<size_t>(k)] != -1) continue;
    // The comma goes after an item, so a wrapped line ends in one.
    if (nc.items > 0 && !nc.lastSkipped) {
      put(",");
      nc.column += 1;
    }
    std::string text;
    if (!(ok = wrapped(nc) && open(nc, "NCPIN") && item(nc, k, &text))) break;
    // The comma written ahead of a duplicate is still the last byte, so the next item must not add
    // another: A, A again, then B gives "A,B".
    nc.lastSkipped = text.empty();
    if (text.empty()) continue;
    nc.column += static_cast<int32_t>(text.size()) + 1;
    ok = put(text);
    ++nc.items;
  }
  if (ok) SectionEnd(out, nc);
  Section brk;
  for (int32_t k = 0; ok && k < count; ++k) {
    if (g_recNets[static_cast<size_t>(k)] != 0) continue;
    std::string text;
    if (!(ok = wrapped(brk) && open(brk, "BRKLINE") && item(brk, k, &text))) break;
    // The duplicate is dropped before its comma is written, so this list needs no lastSkipped.
    if (text.empty()) continue;
    // The comma goes before an item, so a wrapped line starts with one.
    if (brk.items > 0) {
      put(",");
      brk.column += 1;
    }
    brk.column += static_cast<int32_t>(text.size()) + 1;
    ok = put(text);
    ++brk.items;
  }
  if (ok) SectionEnd(out, brk);
  if (ok) out.Finish(EDS_DRCNET_CLOSE_CAPTION);
  if (!plat::os::CloseFile(tmp)) ErrMsgFormat(owner, errno, EDT_LoadString(EDS_DRCNET_CLOSE_CAPTION));
  return 0;
}

// ---- Net files a check wrote -------------------------------------------------------------

void DrcNet_RememberNetFile(const char* path) {
  // Has to be called after the file is complete under its final name, because the stamp describes
  // the file as it stands now.
  if (!path || !*path) return;
  bool exists = false;
  const std::string stamp = StampText(path, &exists);
  if (exists) plat::WriteStringSetting(plat::SettingsRoot::kUser, kNetFilesKey, StampName(path), stamp);
}

// Answers 1 when there is no path or no file, since nothing would be overwritten. An existing file
// counts only if a stamp was kept for this path and still matches; one edited since then gives 0.
int DrcNet_NetFileIsOurs(const char* path) {
  if (!path || !*path) return 1;
  bool exists = false;
  const std::string stamp = StampText(path, &exists);
  if (!exists) return 1;
  std::string kept;
  if (plat::ReadStringSetting(plat::SettingsRoot::kUser, kNetFilesKey, StampName(path), &kept) != 1) return 0;
  return kept == stamp ? 1 : 0;
}
