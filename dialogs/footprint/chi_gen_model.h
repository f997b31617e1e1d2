// The footprint generators' dialogs (QFP 391, SOP 340, chip 343, BGA/PGA 361)
// without their windows: the value fields and their keyboard boxes, the level,
// line, fill and via lists from the design's table copies, the pad modes,
// "クリア", the parameter file, the folder and the two actions that write a
// part ("チャイルド登録", "作業画面に展開") through the engine.
//
// The four dialogs share one frame; what differs is data: each generator's
// table of value fields, of lists and of enabling rules (ChiGenFrame). The
// model works on the caller's record itself: every accepted value changes it
// at once and Cancel takes nothing back.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "dialogs/footprint/chi_gen_engine.h"
#include "dialogs/footprint/chi_gen_param.h"
#include "platform/msgbox.h"

struct DDMContext;

namespace zev {

enum ChiGenControlId : int {
  kChiRegister = 1,
  kChiCancel = 2,
  kChiExpand = 5,
  kChiPitch = 1014,
  kChiTermLen = 1015,
  kChiSpanY = 1017,
  kChiCountY = 1018,
  kChiSpanX = 1019,
  kChiCountX = 1020,
  kChiSilkChamfer = 1022,
  kChiOutlineChamfer = 1023,
  kChiOutlineY = 1024,
  kChiFolderBrowse = 1676,
  kChiParamBrowse = 1677,
  kChiTransfer = 1745,
  kChiClear = 1746,
  kChiLineMode = 1767,  // BGA: VIA mode
  kChiFillMode = 1768,
  kChiTermLevel = 1769,
  kChiResistLevel = 1770,
  kChiMaskLevel = 1771,
  kChiSilkLevel = 1772,
  kChiOtherLevel = 1773,
  kChiOutlineLevel = 1774,
  kChiTermWidth = 1787,
  kChiResistWidth = 1788,
  kChiMaskWidth = 1789,
  kChiFolder = 1790,
  kChiPartName = 1791,
  kChiDummyVia = 1792,
  kChiPrefix = 1793,
  kChiTermLine = 1794,
  kChiResistLine = 1795,
  kChiMaskLine = 1796,
  kChiMaskFill = 1797,
  kChiResistFill = 1798,
  kChiTermFill = 1799,
  kChiSilkLine = 1800,
  kChiOtherWidth = 1801,
  kChiOtherLine = 1802,  // BGA: the outline line
  kChiOtherFill = 1804,
  kChiPrefixOn = 1805,
  kChiOutlineLine = 1806,   // BGA: the pin total
  kChiMaskShorten = 1807,   // BGA: the Y pitch
  kChiMaskShortenOn = 1808, // BGA: the row count
  kChiParamFile = 1809,
  kChiBgaColumns = 1810,
  kChiBgaPitchX = 1811,
  kChiBgaLetters = 1812,
  kChiBgaLettersClear = 1813,
  kChiBgaViaList = 1814,
  kChiBgaSilkChamfer = 1815,
  kChiBgaOutlineChamfer = 1816,
  kChiTermOuter = 1820,
  kChiTermLand = 1821,
  kChiTermInner = 1822,
  kChiTermSum = 1823,
  kChiSilkX = 1824,
  kChiSilkY = 1825,
  kChiOutlineX = 1826,
  kChiParamLoad = 1827,
  kChiParamSave = 1828,
};
inline constexpr int kChiBgaPinTotal = kChiOutlineLine;
inline constexpr int kChiBgaPitchY = kChiMaskShorten;
inline constexpr int kChiBgaRows = kChiMaskShortenOn;
inline constexpr int kChiBgaOutlineLine = kChiOtherLine;

// The fixed name of the part "作業画面に展開" writes.
inline constexpr const char* kChiDummyPartName = "ZEVDummyCHI)(";

// How a value field is entered and shown.
enum class ChiFieldKind {
  Real,     // a real in [min, max]
  Part,     // a terminal part: real, the three parts' sum at most 50
  Shorten,  // the mask shortening: real in [0, L / 2.1]
  Int,      // an integer in [min, max]
  Count,    // BGA row or column count: integer, the pin total follows
  Prefix,   // the pin-name prefix: text of 19 single-byte characters, the box starts empty
  Name,     // the part name or the parameter-file path: text, the box starts with it
  Letters,  // BGA skipped letters
};

struct ChiFieldDef {
  int id;
  ChiFieldKind kind;
  size_t offset;  // of the value in ChiGenParam
  double min, max;
  // After an entry 0 shows blank (else "%.3f" / the integer, 0 included).
  bool blankAfter;
  const char* intFormat;  // integers: "%3d" or "%d"
};

enum class ChiListKind { Level, Line, Fill, Via };
struct ChiListDef {
  int id;
  ChiListKind kind;
  size_t offset;
};

// One generator's copy of the frame, as data.
struct ChiGenFrame {
  ChiGenKind kind;
  int dialogId;
  int block;  // of the parameter file
  const ChiFieldDef* fields;
  int fieldCount;
  const ChiListDef* lists;
  int listCount;
};
const ChiGenFrame& ChiFrameOf(ChiGenKind kind);

class ChiGenModel {
 public:
  // ctx: the design the record's token names (null: no tables, no folders).
  ChiGenModel(ChiGenKind kind, ChiGenParam* param, DDMContext* ctx);
  ~ChiGenModel();
  ChiGenModel(const ChiGenModel&) = delete;
  ChiGenModel& operator=(const ChiGenModel&) = delete;

  const ChiGenFrame& Frame() const { return frame_; }
  ChiGenParam* Record() const { return p_; }
  const ChiGenTables& Tables() const { return tables_; }

  // The dialog's opening: fields shown, the folder settled, the parameter
  // file set to the design's own, the lists filled.
  void Start();

  // ---- What the controls show ------------------------------------------
  // Texts of value fields, the sum, the folder, the part name, the pin total
  // (UTF-8; paths in native form).
  std::string Text(int id) const;
  bool Enabled(int id) const;
  bool Checked(int id) const;  // pad-mode buttons and the two switches
  const std::vector<std::string>& ListItems(int id) const;  // UTF-8
  int ListSelection(int id) const;  // -1: none
  bool HasField(int id) const;
  bool HasList(int id) const;

  // ---- The user's actions ------------------------------------------------
  // A value field took the focus: its keyboard box; true when the value changed.
  bool Enter(int id, plat::Hwnd owner);
  void SelectList(int id, int position);
  void SetPadMode(int mode);
  void SetSwitch(int id, bool on);  // 1805, 1808
  // The folder field is typed into (native form).
  void SetFolderText(const std::string& utf8);
  void Transfer();  // "↓代入"
  void Clear();     // "クリア"
  void ClearLetters();  // BGA "ｸﾘｱ"
  void PickFolder();    // "･･･" beside the folder
  void SetParamFile(const std::string& stored);  // the file dialog's answer
  void SaveParam();
  void LoadParam();
  // "チャイルド登録": 1 when the part file was written.
  int Register(plat::Hwnd owner);
  // "作業画面に展開": 1 when the dummy part was written (the dialog then
  // ends with 1); 0 when refused, declined or failed.
  int Expand(plat::Hwnd owner);

 private:
  const ChiFieldDef* Field(int id) const;
  const ChiListDef* ListDef(int id) const;
  double& D(size_t offset) const;
  int32_t& I(size_t offset) const;
  void ShowAll();           // every field as at the start
  void ShowField(const ChiFieldDef& f, bool afterEntry);
  void ShowSum(bool afterEntry, bool blankAfter);
  void ShowPinTotal(bool afterEntry);
  void FillLists();
  void SettleFolder(bool atStart);
  void ShowFolder();
  bool Checks(ChiGenAction action);
  bool TakeFolder(std::string* stored);
  int Write(plat::Hwnd owner);
  void OpenTables();
  void CloseTables();

  const ChiGenFrame& frame_;
  ChiGenParam* p_;
  DDMContext* ctx_;
  void* levelCopy_ = nullptr;
  void* lineCopy_ = nullptr;
  void* planeCopy_ = nullptr;
  void* sizeCopy_ = nullptr;
  bool ownsCopies_ = false;
  ChiGenTables tables_;
  std::vector<std::string> levelItems_, lineItems_, fillItems_, viaItems_;
  std::map<int, std::string> texts_;
  std::string folderText_;  // what the folder field holds (UTF-8, native form)
};

// Opening a generator's dialog: tests answer it instead while set (the hook
// gets the started model and gives the dialog's result).
using ChiGenDialogHook = int (*)(ChiGenModel& model);
void ChiGenSetDialogHook(ChiGenDialogHook hook);

// The context the editor's source (DLG_CHISetContextSource) names for the
// record's token; null without one.
DDMContext* ChiGenContextOf(uint32_t token);

}  // namespace zev
