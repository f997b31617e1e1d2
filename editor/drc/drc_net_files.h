// The net comparison files of the design rule check: the pin-record file
// that lists every named pin of every placed part, the sort keys that order
// it, and the three text files written from it (the net file ".net", the
// index file ".idx" and the unconnected-pin file ".pin"). The net number
// assignment (drc_net_numbers) decides the nets; this module only writes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "platform/msgbox.h"

#pragma pack(push, 1)
// One record of the pin-record file; record k lies at byte 66 * k.
struct NetTmpRec {
  char pinName[18];      // the pin's sort key without blanks, NUL-terminated
  int16_t pinNo;
  uint32_t handle;       // 0: nothing reads it
  int32_t selectedNet;   // physical net, logical net or pin-table number, by writer
  int32_t logicalNet;
  char partKey[34];      // the part's sort key, blank-padded, NUL-terminated
};
#pragma pack(pop)
static_assert(sizeof(NetTmpRec) == 66);
static_assert(offsetof(NetTmpRec, pinNo) == 18);
static_assert(offsetof(NetTmpRec, handle) == 20);
static_assert(offsetof(NetTmpRec, selectedNet) == 24);
static_assert(offsetof(NetTmpRec, logicalNet) == 28);
static_assert(offsetof(NetTmpRec, partKey) == 32);

inline constexpr size_t kDrcSortKeyMax = 18;      // characters of a sort key
inline constexpr int32_t kDrcPartListMax = 12000;  // parts the part list takes
inline constexpr int32_t kDrcPinsPerPageMax = 2048;

struct DrcPartEntry {
  char key[34];   // the reference's sort key, NUL-terminated
  DataPH* page;   // the part's page
};

struct DrcNetNameEntry {
  char name[34];  // NUL-terminated
  int32_t net;
};

// ---- The pin-record file ------------------------------------------------------

// The native path of the pin-record file: a private file (mode 0600, made
// under a unique name, never through a link) in the program folder, made on
// the first call and kept until DrcNet_RemoveTmp. "" when it cannot be made.
// The outside-autorouter design writer reads the file through this path too.
const std::string& DrcNet_TmpPath();
// Deletes the pin-record file and forgets its path.
void DrcNet_RemoveTmp();

// Per-record nets (one per record in file order): the writers of the
// pin-record file fill them, the net number assignment turns them into final
// nets, the text writers read them and the net-file writer consumes them.
std::vector<int32_t>& DrcNet_RecNets();

// The wrap width of the text files ("ﾈｯﾄﾘｽﾄ桁数"); 0 or less: no wrapping.
void DrcNet_SetWrapWidth(int32_t width);
int32_t DrcNet_WrapWidth();

// ---- Names --------------------------------------------------------------------

// Removes every blank (0x20) of s in place. 0.
int StrDelSpace(char* s);
// Turns the name (a NUL-terminated text in a buffer of 'size' bytes) into its
// sort key: over at most its first 20 characters, every run of digits is
// right-aligned to width 3; the key is cut to 18 characters (and to the
// buffer). 1; 0 and the name unchanged when the scanned part has a point.
int DrcNet_MakeSortKey(char* name, size_t size);

// The placed parts with a reference, in page order, each with its
// reference's sort key; at most 12000. Sorted by key (first 32 characters)
// unless noSort. The number of entries.
int32_t DrcNet_CollectParts(std::vector<DrcPartEntry>* out, int16_t noSort);

// Writes the pin-record file: per part in list order, the named pins of
// number 0 or more, sorted by pin key per pin page. The selected net is the
// pin's logical net with useLogical, else its physical net; ...2 takes the
// pin's pin-table number (DrcNet_PinTableNumber) in place of the logical net.
// DrcNet_RecNets() gets one entry per record. The record count, 0 on failure
// (after its message).
uint32_t DrcNet_WriteNetTmp(plat::Hwnd owner, int16_t useLogical, const std::vector<DrcPartEntry>& parts);
uint32_t DrcNet_WriteNetTmp2(plat::Hwnd owner, int16_t useLogical, const std::vector<DrcPartEntry>& parts);

// Writes n bytes at 'offset'; 1 when all were written, else the "%s Write
// Error." box with 'word' (error beep) and 0.
int DrcNet_WriteAt(plat::Hwnd owner, uint32_t offset, const void* buffer, uint32_t n, uint32_t* written, int fd,
                   const char* word);

// The distinct names of the nets in 'nets' (by name with byName, else the
// numbers as text), each with the first net that gave it, sorted by name.
void DrcNet_MakeNetNameList(DDMContext* ctx, const int32_t* nets, int32_t count, std::vector<DrcNetNameEntry>* out,
                            int byName);

// ---- The text files (stored-form paths) ---------------------------------------
// Each replaces its file through a temporary file beside it; a writer that
// stops on a failure leaves the old file as it was. Results are 0.

// One line per net above 0 of the first 'count' records: NAME[PART-PIN,...]
// with CR LF; wraps at the wrap width unless noWrap; skipDuplicates passes
// over a part-pin already written; byName names the nets, else numbers them.
int DrcNet_WriteNetFile(plat::Hwnd owner, int16_t noWrap, int32_t count, const char* path, int skipDuplicates,
                        int byName);
// One line per part: PART[PIN-NET,...].
int DrcNet_WriteIdxFile(int ignored, int32_t count, plat::Hwnd owner, const char* path);
// NCPIN[...] (pins of no net) and BRKLINE[...] (pins whose wiring ends).
int DrcNet_WritePinFile(int ignored, int32_t count, plat::Hwnd owner, const char* path, int skipDuplicates);

// ---- Net files a check wrote ----------------------------------------------------

// Notes the size and modification time of the net file just written (stored
// path) in the settings store.
void DrcNet_RememberNetFile(const char* path);
// 1 when the file is missing or is, by size and modification time, the one a
// check wrote last to that path; 0 for any other file (a user's netlist).
int DrcNet_NetFileIsOurs(const char* path);
