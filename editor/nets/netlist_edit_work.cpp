// The netlist edit's work file (see the header).
//
// A chain is walked by offsets read back from the file; a walk never takes
// more steps than the file has records, so a damaged link cannot loop.
#include "editor/nets/netlist_edit_work.h"

#include <cstdio>
#include <cstring>

#include "platform/os_file.h"
#include "platform/sjis.h"
#include "platform/temp_file.h"

namespace {

// The length is bounded by the field width, so a field filled to its last byte without a
// terminator is still read correctly. A text of blanks alone comes out empty.
std::string Cut(const char* text, size_t bytes) {
  std::string s(text, strnlen(text, bytes));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Blanking zeroes both names but keeps the offsets, so a dead record remains a link of its chain
// and readers must test for it.
bool Live(const EdtNetLogRec& r) { return r.netName[0] != '\0' && r.assPinName[0] != '\0'; }

// fn(record) for every record of every chain of the net, live or blank, in
// chain order, until fn returns true; true then.
template <typename Fn>
bool Walk(int fd, NetObj* nets, const char* net, Fn fn) {
  if (!nets) return false;
  const long long size = plat::os::FileSize(fd);
  // Upper bound of steps: two 94-byte records (188 bytes) allow 3. A file size that is zero or
  // negative allows none.
  const long long most = size > 0 ? size / kEdtNetLogBytes + 1 : 0;
  for (int32_t e = 0; e < nets->count; ++e) {
    const NetObjEntry& entry = NetObjEntries(nets)[e];
    // No break follows a match, so when several net objects share the name, their chains are
    // walked one after another.
    if (DDM_EdtNetList_StrCmp(entry.netName, net) != 0) continue;
    EdtNetLogRec rec{};
    int32_t at = entry.fileOffset;
    for (long long steps = 0; steps < most && NetEditWork_Read(fd, at, &rec); ++steps) {
      if (fn(rec)) return true;
      // The link comes from the copy read before fn ran, so fn may rewrite the record in the file.
      // A negative link makes the next read fail, which ends the chain.
      at = rec.nextOffset;
    }
  }
  return false;
}

}  // namespace

int NetEditWork_Create() {
  const std::string path = plat::os::CreateTempFile("pac", "");
  if (path.empty()) return -1;
  const int fd = plat::os::OpenReadWrite(path, true);
  // Runs also when the open failed, so the created file is not left behind.
  plat::os::Unlink(path);
  return fd;
}

void NetEditWork_Close(int fd) {
  if (fd >= 0) plat::os::CloseFile(fd);
}

bool NetEditWork_Read(int fd, int32_t offset, EdtNetLogRec* rec) {
  if (offset < 0 || fd < 0) return false;
  return plat::os::ReadAt(fd, uint64_t(offset), rec, sizeof *rec) == static_cast<long long>(sizeof *rec);
}

bool NetEditWork_Write(int fd, const EdtNetLogRec& rec) {
  // The record itself says where it goes: one that was read, altered and written back lands in its
  // old slot as long as ownOffset is untouched.
  if (rec.ownOffset < 0 || fd < 0) return false;
  return plat::os::WriteAt(fd, uint64_t(rec.ownOffset), &rec, sizeof rec) == static_cast<long long>(sizeof rec);
}

bool NetEditWork_SameTerminal(const char* a, const char* b) {
  return plat::SjisCompareNoCase(Cut(a, kEdtAssPinFieldBytes).c_str(), Cut(b, kEdtAssPinFieldBytes).c_str()) == 0;
}

std::vector<std::string> NetEditWork_Terminals(int fd, NetObj* nets, const char* net) {
  std::vector<std::string> out;
  Walk(fd, nets, net, [&](const EdtNetLogRec& r) {
    if (Live(r)) out.push_back(Cut(r.assPinName, sizeof r.assPinName));
    return false;
  });
  return out;
}

bool NetEditWork_Find(int fd, NetObj* nets, const char* net, const char* terminal, EdtNetLogRec* rec) {
  return Walk(fd, nets, net, [&](const EdtNetLogRec& r) {
    // The live test comes first, so an empty terminal never matches a blanked record.
    if (!Live(r) || !NetEditWork_SameTerminal(r.assPinName, terminal)) return false;
    if (rec) *rec = r;
    return true;
  });
}

std::string NetEditWork_NetOf(int fd, NetObj* nets, const char* terminal) {
  // Net objects are tried in list order and the first holder wins.
  for (int32_t e = 0; nets && e < nets->count; ++e) {
    const char* name = NetObjEntries(nets)[e].netName;
    if (NetEditWork_Find(fd, nets, name, terminal, nullptr)) return Cut(name, kNetNameBytes);
  }
  return "";
}

bool NetEditWork_Blank(int fd, NetObj* nets, const char* net, const char* terminal) {
  EdtNetLogRec rec{};
  if (!NetEditWork_Find(fd, nets, net, terminal, &rec)) return false;
  std::memset(rec.netName, 0, sizeof rec.netName);
  std::memset(rec.assPinName, 0, sizeof rec.assPinName);
  return NetEditWork_Write(fd, rec);
}

void NetEditWork_BlankNet(int fd, NetObj* nets, const char* net) {
  // Takes the record by value, since it alters it before writing; returning false keeps the walk
  // going to the end.
  Walk(fd, nets, net, [&](EdtNetLogRec r) {
    std::memset(r.netName, 0, sizeof r.netName);
    std::memset(r.assPinName, 0, sizeof r.assPinName);
    NetEditWork_Write(fd, r);
    return false;
  });
}

bool NetEditWork_Append(int fd, NetObj* nets, const char* net, const char* terminal) {
  const long long size = plat::os::FileSize(fd);
  // Offsets are 32-bit, so the whole new record must end within that range.
  if (size < 0 || size > INT32_MAX - kEdtNetLogBytes) return false;
  EdtNetLogRec rec{};
  rec.ownOffset = int32_t(size);
  rec.nextOffset = -1;
  std::snprintf(rec.netName, sizeof rec.netName, "%s", net);
  std::snprintf(rec.assPinName, sizeof rec.assPinName, "%s", terminal);
  // Written before anything links to it: if this fails, the chain is unchanged.
  if (!NetEditWork_Write(fd, rec)) return false;
  // The last record of the first chain of the name takes the link; a net
  // object without a chain yet starts one with the record.
  for (int32_t e = 0; nets && e < nets->count; ++e) {
    NetObjEntry& entry = NetObjEntries(nets)[e];
    if (DDM_EdtNetList_StrCmp(entry.netName, net) != 0) continue;
    EdtNetLogRec last{};
    // The new record is already in the file, so an entry that pointed at the old end now reads it
    // back. Without the second test the record would be linked to itself.
    if (!NetEditWork_Read(fd, entry.fileOffset, &last) || entry.fileOffset == rec.ownOffset) {
      entry.fileOffset = rec.ownOffset;
      return true;
    }
    // Blanked records are passed through too, so last ends as the chain's final readable record;
    // an unreadable link is overwritten below.
    for (long long steps = 0; last.nextOffset >= 0 && steps <= size / kEdtNetLogBytes; ++steps) {
      EdtNetLogRec next{};
      if (!NetEditWork_Read(fd, last.nextOffset, &next)) break;
      last = next;
    }
    last.nextOffset = rec.ownOffset;
    return NetEditWork_Write(fd, last);
  }
  // Also reached when no net object has the name; the record then stays in the file outside every
  // chain.
  return false;
}

bool NetEditWork_Replace(int fd, NetObj* nets, const char* net, const char* oldTerminal, const char* newTerminal) {
  EdtNetLogRec rec{};
  if (!NetEditWork_Find(fd, nets, net, oldTerminal, &rec)) return false;
  // Clears the tail of a longer old name, which snprintf would leave behind its terminator. Net
  // name and offsets stay, so the terminal keeps its place in the chain.
  std::memset(rec.assPinName, 0, sizeof rec.assPinName);
  std::snprintf(rec.assPinName, sizeof rec.assPinName, "%s", newTerminal);
  return NetEditWork_Write(fd, rec);
}
