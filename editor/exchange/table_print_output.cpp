// The table output's driver.
#include "editor/exchange/table_print_output.h"

#include <vector>

#include "core/db/pages/time_string.h"
#include "editor/exchange/table_print_files.h"
#include "editor/shell/editor_strings.h"
#include "platform/sjis.h"

namespace {

// Writes the chosen tables one after another, each as a complete text built in memory and passed
// to a TablePrintFile. TablePrint_File puts the frame together and turns the record into layout
// options, while the rows come from TableLayout_Body. The first file that fails ends the run.
const char* const kTitles[kTableKinds] = {"レベル表", "ホール表", "基準サイズ表", "ＶＩＡ表(ﾚｲﾔ)", "定義ＶＩＡ表",
                                          "ＶＩＡレイヤ表", "ライン表", "塗り込みライン表", "文字ライン表",
                                          "ホール表", "基準サイズ表", "ＶＩＡ表(ﾚﾍﾞﾙ)"};

// The closing "＊" of the frame starts here.
constexpr size_t kFrameEnd = 62;

// The longest head of the text that ends on a character boundary within n bytes.
std::string Clip(const std::string& s, size_t n) {
  size_t i = 0;
  while (i < s.size()) {
    const size_t w = plat::SjisIsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
    // Stops before a character that would cross the limit: with n = 38 and 37 bytes taken, a
    // two-byte character is left out whole.
    if (i + w > n) break;
    i += w;
  }
  return s.substr(0, i);
}

}  // namespace

std::string TablePrint_TitleLine(const std::string& title, const std::string& namePart, const std::string& time) {
  // 2 + 60 + 2 bytes make 64, the width of the 32 two-byte stars in the banner.
  std::string line = plat::ToSjis("＊") + std::string(60, ' ') + plat::ToSjis("＊");
  auto put = [&](size_t at, const std::string& s) {
    const std::string c = Clip(s, kFrameEnd - at);
    line.replace(at, c.size(), c);
  };
  // The order matters where texts overlap: a name part longer than 16 bytes reaches byte 40 and is
  // overwritten there by the time.
  put(10, title);
  put(24, namePart);
  put(40, time);
  return line + "\r\n";
}

std::string TablePrint_File(const TablePrintRec& r, DDMContext* dc, int kind, const std::string& time) {
  std::string stars;
  for (int i = 0; i < 32; ++i) stars += plat::ToSjis("＊");
  stars += "\r\n";
  std::string tpw;
  // The ".TPW" name only appears in the title line; no file is created under it here.
  TableFileName(r.base, &tpw, 1000);
  std::string out = stars + TablePrint_TitleLine(plat::ToSjis(kTitles[kind]), PathFileNamePart(tpw), time) + stars;
  int32_t flags[12] = {};
  TablePrint_ColumnFlags(r, kind, flags);
  TableLayoutOptions o;
  o.flags = flags;
  o.separator = r.separator;
  o.decimals = r.decimals - '0';
  out += TableLayout_Body(dc, kind, o);
  return out + "*End of Table\r\n";
}

bool TablePrintOutput(const TablePrintRec& r, DDMContext* dc, plat::Hwnd owner) {
  for (int k = 0; k < kTableKinds; ++k) {
    if (!r.check[k]) continue;
    char time[32] = {};
    GetSystemTime_String(2, sizeof time, time);
    std::string path;
    TableFileName(r.base, &path, k);
    TablePrintFile file(path);
    // Evaluated left to right, so the text is built only once the file is open, and a failing
    // Close is reported as well.
    if (!file.Open() || !file.Write(TablePrint_File(r, dc, k, time)) || !file.Close()) {
      plat::MessageBox(owner, file.ErrorText(), EDT_LoadString(EDS_TBLP_CAPTION), plat::MB_OK);
      return false;
    }
  }
  return true;
}
