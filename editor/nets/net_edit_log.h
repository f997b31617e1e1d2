// The netlist edit log (".NEL"): the list of netlist edits the netlist edit
// dialog and the netlist update fill, and the writer of its text file: a
// three-line header, then one line per run of edits of one kind on one net
// ("ADDTRM: A[x,y]"), CP932 with CR LF.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "core/db/store/design_context.h"
#include "platform/window_class.h"

enum NetEditKind : int32_t {
  kNetEditDeleteNet = 1,
  kNetEditAddNet = 2,
  kNetEditDeleteTerminal = 3,
  kNetEditAddTerminal = 4,
  kNetEditChangeTerminal = 5,
};

#pragma pack(push, 1)
struct NetEditLogEntry {
  int32_t kind;
  char netName[32];
  char terminal[50];     // assign "-" pin; empty for a net delete
  char newTerminal[50];  // the replacing terminal of a change
  int32_t sequence;      // position in the netlist update's list; 0 from the edit dialog
  int32_t applied;       // 1 once carried out on the design: only these are written
};
// One heap block: the count, then the entries.
struct NetEditList {
  int32_t count;
};
#pragma pack(pop)

inline NetEditLogEntry* NetEditEntries(NetEditList* l) { return reinterpret_cast<NetEditLogEntry*>(l + 1); }

// Grows the list (null: a new one) by an entry of these texts, not applied;
// the list, which may have moved, or null when the heap refused (the old
// list then stays valid and the message was shown).
NetEditList* NetEdit_AddEntry(NetEditList* list, int32_t kind, const char* net, const char* terminal,
                              const char* newTerminal);
void NetEdit_FreeList(NetEditList* list);
// Orders the entries by net name (trailing blanks and case ignored); equal
// names may change their order.
void NetEdit_SortEntries(NetEditList* list);
// The comb sort of the netlist commands' lists (gap shrunk by 1.3, gaps 9
// and 10 made 11); after(a, b) when a belongs behind b. Not stable: which of
// two equal entries comes first is this sort's.
template <typename T, typename After>
void NetEdit_CombSort(T* e, int32_t n, After after) {
  int32_t gap = n;
  bool swapped = true;
  while (gap > 1 || swapped) {
    gap = static_cast<int32_t>(gap / 1.3);
    if (gap == 0) gap = 1;
    if (gap == 9 || gap == 10) gap = 11;
    swapped = false;
    for (int32_t j = 0; j + gap < n; ++j)
      if (after(e[j], e[j + gap])) {
        std::swap(e[j], e[j + gap]);
        swapped = true;
      }
  }
}
// The log's text for the list: the header (design file name, local time)
// and the lines of the applied entries in list order.
std::string NetEdit_LogHeader(DDMContext* ctx);
std::string NetEdit_LogLines(NetEditList* list);
// Sorts the list and writes header and lines to the stored path, appended
// or anew; a missing file is created only after the user agreed. 1 written,
// 0 for no edits, a declined creation, or a file that cannot be opened or
// written (the system's error text shown once).
int NetEdit_SaveLog(plat::Hwnd owner, DDMContext* ctx, const std::string& storedPath, bool append, NetEditList* list);
// The log beside the design, named after the design file without its
// extension ("NETLIST" while the design has no name) and the extension given.
std::string NetEdit_DefaultLogPath(DDMContext* ctx, const char* extension);
// The file dialog of a ".NEL" file: open (mode 1) or save; the chosen stored
// path, or "" after Cancel.
std::string NelFileDialog(plat::Hwnd owner, int mode, const std::string& folder);
