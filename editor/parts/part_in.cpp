// Part-in: reading a parts list file and placing its parts, with the log.
//
// NOTES ON THE DESIGN
// (1) The list is read in binary: a line ends at LF, and the CR of a CR LF
//     line is dropped before parsing (it would otherwise stay in the last
//     field). A last line without LF is still read.
// (2) Fields are separated by ':'; leading blanks and control characters of
//     a field are skipped and tabs dropped. Bytes of double-byte characters
//     are kept, so a name beginning with one survives.
// (3) Rotations are rounded to 1/1000 degree, so that the "%7.3f" the parts
//     list output writes reads back as the angle it came from (truncating
//     turns 1.001 into 1.000), refused when not finite or beyond
//     +-2,147,483 degrees (their thousandths would not fit), and brought to
//     0..359,999.
// (4) A symbol name that could leave the chosen folder (or is empty) makes
//     the line invalid, as the part-library output refuses such names.
// (5) New parts take element numbers for themselves and their pins but are
//     not announced, as the placement command does.
// (6) Log entries are CP932 text lines ending in CR LF.
#include "editor/parts/part_in.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/grid/grid.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_lookup.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_delete.h"
#include "core/db/store/page_lists.h"
#include "core/tables/defvia_table.h"
#include "core/tables/system_table.h"
#include "editor/figure/pin_settings.h"
#include "editor/parts/chi_out_all.h"
#include "editor/parts/log_file.h"
#include "editor/parts/part_class_list.h"
#include "editor/parts/part_panels.h"
#include "editor/parts/part_pick_one.h"
#include "editor/parts/part_place_cmd.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/status_bar.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

constexpr char kCaption[] = "部品イン";
constexpr size_t kLineBytes = 256;
constexpr int32_t kPositionMax = 149999999;
constexpr double kRotationMaxDegrees = 2147483.0;
constexpr uint32_t kAlignTarget = 0x8000000u;

int8_t CodeOf(char c) {
  switch (c) {
    case 'A': case 'a': return kPartInAssign;
    case 'B': case 'b': return kPartInPartName;
    case 'S': case 's': return kPartInSymbol;
    case 'Z': case 'z': return kPartInPosition;
    case 'R': case 'r': return kPartInRotation;
    case 'K': case 'k': return kPartInWholeDegrees;
    case 'M': case 'm': return kPartInMirror;
    case 'H': case 'h': return kPartInSide;
    default: return kPartInNone;
  }
}

// Zero is excluded so that the loop in Field stops at the end of the text. The argument is
// unsigned because a double-byte lead such as 0x83 would be negative as a signed char and pass the
// <= 0x20 test.
bool Skipped(unsigned char c) { return c != 0 && (c <= 0x20 || c == 0x7F); }

// The next field from *p (note 2); *p moves past its ':'.
std::string Field(const char*& p) {
  while (Skipped(static_cast<unsigned char>(*p))) ++p;
  std::string s;
  // Going byte by byte is enough here: the second byte of a CP932 character is 0x40 or higher, so
  // it can't be mistaken for ':' or a tab.
  for (; *p && *p != ':'; ++p)
    if (*p != '\t') s += *p;
  // At the end of the text p stays on the terminator, so further columns of a short line read as
  // empty fields.
  if (*p == ':') ++p;
  return s;
}

// room counts the terminator: 17 keeps 16 bytes. The cut comes before the trimming, so blanks that
// the cut leaves at the end go too. The zero fill ends the text and clears the rest of the room.
void StoreText(char* out, size_t room, std::string s) {
  s.resize(SjisFitLength(s.data(), s.size(), room));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  std::memset(out, 0, room);
  std::memcpy(out, s.data(), s.size());
}

std::string CutBlanks(const char* s) {
  std::string t = s ? s : "";
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// printf into a CP932 string; the format is UTF-8, the arguments CP932.
std::string Format(const char* utf8Format, ...) {
  // The format is converted first so that the result is in one encoding. '%' (0x25) is no second
  // byte of a CP932 character, so the conversions in the format stay intact.
  const std::string format = plat::ToSjis(utf8Format);
  char buf[1024];
  va_list ap;
  va_start(ap, utf8Format);
  // Text beyond 1,023 bytes is cut off; the buffer is still terminated.
  std::vsnprintf(buf, sizeof buf, format.c_str(), ap);
  va_end(ap);
  return buf;
}

void Log(plat::Hwnd owner, std::FILE* log, const std::string& sjis) { LogFile_Append(owner, log, sjis.c_str()); }

void Beep() { plat::MessageBeep(plat::MB_ICONHAND); }

void Status(const std::string& sjis) { SBAR_SetText(sjis.c_str()); }

// Walks the symbol pages, skips records marked deleted, and compares the shape key of the others
// with this shape's key. PartIn_LoadShape keeps a shape for which this is true, as deleting it
// would take it from a placed part.
bool UsedByLivePart(const DataPH* shape) {
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    const SymbolRec& s = *PdpRecords<SymbolRec>(p);
    if (!(s.head & kPdpDeleted) && s.shapeKey == shape->key[3].value) return true;
  }
  return false;
}

bool FileExists(const std::string& stored) {
  std::error_code ec;
  // With the error code overload a failed query gives false instead of throwing, so
  // PartIn_PlaceLine logs such a file as not found.
  return std::filesystem::exists(plat::ResolveExisting(plat::NativePath(stored)), ec);
}

// -2 for a read failure after its messages, else the ParseLine result mapped.
int ReadLine(plat::Hwnd owner, std::FILE* list, std::FILE* log, PartInColumns& cols, PartInLine* line,
             std::string* text, int32_t originX, int32_t originY) {
  const int got = PartIn_ReadTextLine(list, text);
  if (got == 0) return 0;
  if (got < 0) {
    ErrMsgFormat(owner, errno, kCaption);
    Beep();
    plat::MessageBox(owner, "部品リスト・ファイル読み込みエラーが発生しました［確認］", kCaption, plat::MB_OK);
    return -2;
  }
  const int r = PartIn_ParseLine(cols, line, text->c_str(), originX, originY);
  // Symbol and part name are already CP932, so only the literal is converted. For a refused line
  // this shows whatever was parsed before the refusal.
  Status(line->symbol + std::string(line->partName) + plat::ToSjis(" を読み込み中です"));
  // The messages below use the line's own number while the counter moves on. For the first line no
  // is 1 and lineNo becomes 2, which is why PartIn_PlaceLine subtracts 1.
  const uint32_t no = cols.lineNo++;
  // Invalid data becomes -1, which ends the run in PartIn_ReadList; a position out of range stays
  // 11, which skips just this line.
  if (r == 10) {
    Log(owner, log, Format("%u行目のデータが不正です\r\n", no));
    return -1;
  }
  if (r == 11) {
    Log(owner, log, Format("%u行目のデータは位置座標が範囲を超えています\r\n", no));
    return 11;
  }
  return r;
}

}  // namespace

int PartIn_ColumnDef(char* letters, PartInColumns* out) {
  *out = PartInColumns{};
  out->lineNo = 1;
  bool any = false;
  for (int i = 0; i < 7; ++i) {
    // Exactly seven bytes are read, so the letters need no terminator. codes[7] keeps the zero
    // from the reset above.
    out->codes[i] = letters ? CodeOf(letters[i]) : int8_t{kPartInNone};
    any = any || out->codes[i] != kPartInNone;
  }
  // A single known letter is enough to keep the given columns. With a null pointer the default
  // codes are still set, but nothing is written back.
  if (!any) {
    static constexpr char kDefault[] = "ABSZRMH";
    for (int i = 0; i < 7; ++i) out->codes[i] = CodeOf(kDefault[i]);
    if (letters) std::memcpy(letters, kDefault, 7);
  }
  for (int i = 0; i < 7; ++i)
    if (out->codes[i] == kPartInPartName || out->codes[i] == kPartInSymbol || out->codes[i] == kPartInPosition)
      return 1;
  return 0;
}

int PartIn_ParseLine(const PartInColumns& cols, PartInLine* line, const char* text, int32_t originX,
                     int32_t originY) {
  *line = PartInLine{};
  if (cols.codes[0] == kPartInNone) return -1;
  std::string body = text ? text : "";
  if (!body.empty() && body.back() == '\r') body.pop_back();  // note 1
  const char* p = body.c_str();
  bool symbolSeen = false;
  // A column without a code takes no field from the line: with the letters "A BS" the second field
  // goes to the part name. When a letter occurs twice, the later field overwrites the earlier.
  for (int i = 0; i < 8; ++i) {
    switch (cols.codes[i]) {
      case kPartInNone: break;
      case kPartInAssign: StoreText(line->assign, 17, Field(p)); break;
      case kPartInPartName: StoreText(line->partName, 65, Field(p)); break;
      case kPartInSymbol:
        StoreText(line->symbol, 65, Field(p));
        symbolSeen = true;
        break;
      case kPartInPosition: {
        // A position takes two fields, x and then y; the two declarators are evaluated in that
        // order. An empty or non-numeric field counts as 0.
        const double x = std::strtod(Field(p).c_str(), nullptr), y = std::strtod(Field(p).c_str(), nullptr);
        if (!std::isfinite(x) || !std::isfinite(y)) return 10;
        // The range is tested in double, origin included, before the values are narrowed to
        // int32_t. With a zero origin 1500 mm gives 150,000,000, one above the limit, and the line
        // is refused.
        if (std::fabs(std::round(x * kUnitsPerMm) + originX) > kPositionMax ||
            std::fabs(std::round(y * kUnitsPerMm) + originY) > kPositionMax)
          return 11;
        line->x = dtol(x * kUnitsPerMm) + originX;
        line->y = dtol(y * kUnitsPerMm) + originY;
        break;
      }
      case kPartInRotation:
      case kPartInWholeDegrees: {
        double deg = std::strtod(Field(p).c_str(), nullptr);
        // Whole degrees are cut toward zero: 45.9 becomes 45 and -1.9 becomes -1.
        if (cols.codes[i] == kPartInWholeDegrees) deg = std::trunc(deg);
        if (!std::isfinite(deg) || std::fabs(deg) > kRotationMaxDegrees) return 10;
        const int64_t thousandths = std::llround(deg * 1000.0);  // note 3
        // The remainder keeps the sign of a negative angle, hence the added turn and the second
        // remainder: -90 degrees is -90000, plus 360000 gives 270000. 360 degrees gives 0.
        line->rotation = int32_t(((thousandths % 360000) + 360000) % 360000);
        break;
      }
      case kPartInMirror: line->mirror = std::atoi(Field(p).c_str()); break;
      case kPartInSide: line->side = std::atoi(Field(p).c_str()); break;
      default: break;
    }
  }
  while (*p == ' ' || *p == '\t') ++p;
  // Field has already passed the ':' behind the last field, so one closing ':' is accepted;
  // anything after it but blanks and tabs is not.
  if (*p) return 10;
  // The name is tested only when the list has a symbol column; without one an empty symbol is not
  // refused here.
  if (symbolSeen && ChiOutFileName(line->symbol).empty()) return 10;  // note 4
  return 1;
}

int PartIn_ReadTextLine(std::FILE* file, std::string* out) {
  out->clear();
  while (out->size() < kLineBytes) {
    const int c = std::fgetc(file);
    if (c == EOF) {
      // End of file and a read failure both arrive as EOF. On a failure the bytes read so far
      // don't count as a line.
      if (std::ferror(file)) return -1;
      // A last line without LF returns 1 here, and the next call, finding nothing more, returns 0.
      // An empty line ended by LF returns 1 as well, so it doesn't look like the end.
      return out->empty() ? 0 : 1;
    }
    if (c == '\n') return 1;
    out->push_back(char(c));
  }
  return 1;
}

std::string PartIn_LogPath(const std::string& listPath) {
  size_t nameStart = 0;
  for (size_t i = 0; i < listPath.size(); ++i) {
    if (listPath[i] == '\\' || listPath[i] == '/') nameStart = i + 1;
    // Steps over the second byte of a double-byte character, which can be 0x5C and would otherwise
    // be taken for a backslash.
    if (plat::SjisIsLeadByte(static_cast<unsigned char>(listPath[i]))) ++i;
  }
  const size_t dot = listPath.rfind('.');
  // A dot in a folder name is no extension: for "C:\a.b\list" the dot lies before nameStart, and
  // the log is "C:\a.b\list.CIS".
  const std::string base = dot != std::string::npos && dot >= nameStart ? listPath.substr(0, dot) : listPath;
  return base + ".CIS";
}

DataPH* PartIn_LoadShape(DDMContext* ctx, const char* folder, const char* symbol) {
  const std::string name = CutBlanks(symbol);
  for (DataPH* p = dam_PrevPage(nullptr, kKindShape, 0, 0); p; p = dam_PrevPage(p, kKindShape, 0, 0)) {
    // Names are compared without trailing blanks and without regard to case.
    if (plat::SjisCompareNoCase(CutBlanks(PdpRecords<ShapeRec>(p)->name).c_str(), name.c_str()) != 0) continue;
    if (UsedByLivePart(p)) return p;
    // Unused: read anew, so the folder's file wins.
    if (!ChiShapeDelete(ctx, p)) return nullptr;
    // The page p was just deleted, so the walk must not go on from it.
    break;
  }
  const std::string file = name.substr(0, name.find(' '));
  return ChiShapeLoadAs(ctx, folder, file.c_str(), name.c_str(), 1, nullptr);
}

// The checks that can refuse a line come first, so a missing file, a refused VIA fit or a used
// assign leaves the design's shapes and parts untouched. Only then is the shape loaded, the part
// page made and its record filled, numbered and shown.
int PartIn_PlaceLine(DDMContext* ctx, plat::Hwnd owner, std::FILE* log, const std::string& folder,
                     PartInLine* line, const PartInColumns& cols, const PartInRun& run) {
  const uint32_t no = cols.lineNo - 1;
  // Changed in place, so that the file check, the messages and the loader work with the same name.
  for (char& c : line->symbol)
    if (c == '\t' || c == '\r') c = ' ';
  if (!FileExists(folder + line->symbol + ".CHI")) {
    // The log is read by the user: the file as the system names it.
    const std::string shown = plat::ToSjis(plat::DisplayPath(folder + line->symbol + ".CHI"));
    Log(owner, log, Format("[    %u ] 行目の [%s]は見付かりません \r\n", no, shown.c_str()));
    return -1;
  }
  if (DDM_GetDefViaUse(ctx) && !ChiFileCheck(ctx, folder.c_str(), line->symbol)) {
    Beep();
    Log(owner, log, Format("定義ＶＩＡに対応していない部品[%s]（アサイン:%s）%s", line->symbol, line->assign, "\r\n"));
    const std::string ask = Format("定義ＶＩＡに対応していない部品[%s]（アサイン:%s）があります \n読み込みを中止しますか？",
                                   line->symbol, line->assign);
    return plat::MessageBox(owner, plat::FromSjis(ask), kCaption, plat::MB_ICONWARNING | plat::MB_YESNO) == plat::IDYES
               ? -3
               : -1;
  }
  // An empty assign is not checked, so any number of parts may come in without one.
  if (line->assign[0] && !PdpSymAssignNameFree(line->assign)) {
    Log(owner, log, Format("[    %u ] 行目のアサイン [%s] は使用されています\r\n", no, line->assign));
    return -2;
  }
  // The rotation sits above the low eight bits and the mirror in bit 0: 90 degrees mirrored is
  // 90000 * 256 + 1 = 23040001. Only the lowest bit of the mirror value counts here.
  const PlaceFlags placement = (PlaceFlags(line->rotation) << 8) | PlaceFlags(line->mirror & 1);
  PartSettings& ps = PART_Settings();
  // These are the shared placement settings. They are overwritten for each line that gets this far
  // and not put back here.
  ps.placeAngle.store(line->rotation / 1000.0, std::memory_order_relaxed);
  ps.placeMirror.store(line->mirror, std::memory_order_relaxed);
  ps.placeFlag2.store(0, std::memory_order_relaxed);
  DataPH* shape = PartIn_LoadShape(ctx, folder.c_str(), line->symbol);
  if (!shape) return -1;
  DataPH* part = PDP_AllocNewDataArea_Sym();
  if (!part) return -1;
  // 0, 1 and 2 are offsets from kPdpSideFront; any other number in the list places the part as 0
  // does.
  const int16_t side = int16_t(kPdpSideFront + (line->side >= 0 && line->side <= 2 ? line->side : 0));
  PDP_MakeQnSymbolData(ctx, part, shape, line->partName, line->assign, line->x, line->y, placement, side);
  SymbolRec* rec = PdpRecords<SymbolRec>(part);
  // Set after PDP_MakeQnSymbolData has filled the record, and added with OR so that the other head
  // bits stay.
  if (run.alignTarget) rec->head |= kAlignTarget;
  PDP_MakeQnSymbolViaData(ctx, part, shape, line->x, line->y, placement);
  int32_t element = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &element, 1);
  rec->elementNo = element;
  DDM_OneSymAndShpEmulationQN(ctx, part);
  PdpSymInvalidate(ctx, SHELL_Port().ViewWindow(), part);
  return 0;
}

// Opens the list and its log, then takes line after line through ReadLine and PartIn_PlaceLine.
// Parts are placed as their lines are read, and nothing here removes them when a later line ends
// the run.
int PartIn_ReadList(DDMContext* ctx, plat::Hwnd owner, const PartInRun& run,
                    const std::function<void(const std::string& logPath)>& showLog) {
  PartInColumns cols{};
  DataPH* cls = PDP_Get_PdpClass();
  if (!PartIn_ColumnDef(cls ? PdpClassListColumns(PdpRecords<PdpClass>(cls)) : nullptr, &cols)) {
    Beep();
    plat::MessageBox(owner, "部品名、シンボル名又は座標のデータ位置の指定がありません。［確認］", kCaption, plat::MB_OK);
    return 0;
  }
  std::FILE* list = std::fopen(plat::ResolveExisting(plat::NativePath(run.listPath)).c_str(), "rb");
  if (!list) {
    Beep();
    plat::MessageBox(owner, "部品リストファイルがオープンできません ［確認］", kCaption, plat::MB_OK | plat::MB_ICONERROR);
    return -1;
  }
  const std::string logPath = PartIn_LogPath(run.listPath);
  // Opened after the list, so a list that can't be opened leaves an earlier log alone. "wb"
  // empties an existing log and keeps the CR LF of the entries as written.
  std::FILE* log = std::fopen(plat::NativePath(logPath).c_str(), "wb");
  if (!log) {
    std::fclose(list);
    Beep();
    plat::MessageBox(owner, "サマリファイルがオープンできません ［確認］", kCaption, plat::MB_OK);
    return 0;
  }
  std::string folder = run.chiFolder;
  // The helper knows double-byte characters; a plain look at the last byte could take a second
  // byte of 0x5C for the backslash. An empty folder stays empty, since a lone backslash would mean
  // the root.
  if (!folder.empty() && !plat::SjisEndsWithBackslash(folder)) folder += '\\';
  const FmtXY origin = GRD_GetGenten(SYS_GetGridBlock(ctx), 0);
  // Collects the results of skipped lines by OR. Only zero or not zero matters: -1 becomes 0xFFFF,
  // and a placed part adds 0.
  uint16_t problems = 0;
  PartInLine line{};
  std::string text;
  for (;;) {
    const int r = ReadLine(owner, list, log, cols, &line, &text, origin.x, origin.y);
    if (r == 0) {
      std::fclose(list);
      // Closed before the question, so that the entries are written out when showLog opens the
      // file.
      std::fclose(log);
      // Runs once, after the last line. Its result chooses the end message only when no line was
      // skipped.
      const int namesOk = DDM_AllShpPinNameCheck(ctx, owner);
      Beep();
      if (problems) {
        const std::string ask = "終了しました。\n\n要確認事項がありますのでログファイル\n[" + plat::DisplayPath(logPath) +
                                "]を参照してください。\n\n ログを表示しますか？";
        if (plat::MessageBox(owner, ask, kCaption, plat::MB_YESNO) == plat::IDYES && showLog) showLog(logPath);
      } else if (namesOk) {
        plat::MessageBox(owner, "正常終了しました ［確認］", kCaption, plat::MB_OK);
      } else {
        plat::MessageBox(owner, "エラーがありました", kCaption, plat::MB_OK | plat::MB_ICONWARNING);
      }
      break;
    }
    // Invalid data or a read failure ends the run at this line; the lines after it are not read.
    if (r < 0) {
      std::fclose(list);
      std::fclose(log);
      Beep();
      if (plat::MessageBox(owner, "エラーがありました 表示しますか？", kCaption, plat::MB_YESNO) == plat::IDYES && showLog)
        showLog(logPath);
      break;
    }
    if (r == 11) {
      problems |= 11;
      continue;
    }
    const int placed = PartIn_PlaceLine(ctx, owner, log, folder, &line, cols, run);
    problems |= uint16_t(placed);
    // The user chose to stop, so no further message follows. After -1 and -2 the loop goes on with
    // the next line.
    if (placed == -3) {
      std::fclose(list);
      std::fclose(log);
      break;
    }
  }
  // Every way out of the loop comes here, so the menu prompt replaces the last reading message of
  // ReadLine.
  Status(plat::ToSjis("メニューを選択して下さい"));
  return 0;
}
