// The text list output. The sort is stable on the padded keys, so texts of
// equal keys keep their level and page order.
#include "editor/parts/text_list.h"

#include <algorithm>
#include <cstring>

#include "platform/sjis.h"

namespace {

constexpr const char* kCaption = "文字リスト出力";
constexpr size_t kKeyWidth = 61;

}  // namespace

// Has one entry more than kTextLevelFlags because levels count from 1 and index the array
// directly; entry 0 belongs to no level. The static array starts at zero, so each level is listed
// until it is excluded.
int32_t* TextList_LevelFlags() {
  static int32_t flags[kTextLevelFlags + 1] = {};
  return flags;
}

std::string TextList_PadKey(const std::string& text) {
  size_t cut = 0;
  while (cut < text.size()) {
    const size_t step = plat::SjisIsLeadByte(static_cast<unsigned char>(text[cut])) ? 2 : 1;
    // A two-byte character that would cross the limit is left out whole: with 60 bytes taken, a
    // step of 2 would make 62, so the cut stays at 60.
    if (cut + step > kKeyWidth) break;
    cut += step;
  }
  std::string key = text.substr(0, cut);
  size_t digit = key.size();
  for (size_t i = 0; i < key.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(key[i]);
    if (c >= '0' && c <= '9') {
      digit = i;
      break;
    }
    if (plat::SjisIsLeadByte(c)) ++i;  // a trail byte is never a digit to look at
  }
  // R2 becomes R, 59 blanks and 2; R10 becomes R, 58 blanks and 10. They first differ at byte 59,
  // blank against 1, so R2 is the smaller. The cut keeps the size within 61, so the unsigned
  // difference cannot wrap.
  key.insert(digit, kKeyWidth - key.size(), ' ');
  return key;
}

void TextList_Sort(std::vector<TextOnLevel>& list, int sort) {
  // Any other value, kTextListUnsorted included, keeps the order of the collection.
  if (sort != kTextListAscending && sort != kTextListDescending) return;
  std::vector<std::pair<std::string, TextOnLevel>> keyed;
  keyed.reserve(list.size());
  for (const TextOnLevel& e : list) keyed.push_back({TextList_PadKey(TextReport_String(*e.text)), e});
  if (sort == kTextListAscending)
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  else
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
}

int pDT_TextListWriteFile(plat::Hwnd owner, const std::string& storedPath, const std::vector<TextOnLevel>& list) {
  std::FILE* f = TextReport_Create(storedPath);
  if (!f) {
    plat::MessageBox(owner, "(pDT_TextListWriteFile)：CreateFileエラー", kCaption, plat::MB_OK);
    return 0;
  }
  bool ok = true;
  for (const TextOnLevel& e : list) {
    const std::string line = " " + TextReport_Values(*e.text, e.level) + "\r\n";
    // The write stands before the && so that it still runs after an earlier line failed; ok keeps
    // the failure.
    ok = std::fwrite(line.data(), 1, line.size(), f) == line.size() && ok;
  }
  // Closing writes out what is still buffered, so a write error may show only here.
  ok = std::fclose(f) == 0 && ok;
  return ok ? 1 : 0;
}

int pDT_TextListofile(plat::Hwnd owner, const std::string& storedPath, const int32_t* excluded, int sort) {
  if (storedPath.empty()) {
    plat::MessageBox(owner, "ファイル名が空白です。処理を中止します。", kCaption, plat::MB_OK);
    return 0;
  }
  if (TextReport_Exists(storedPath) &&
      plat::MessageBox(owner, "上書きしてもよろしいですか？", kCaption, plat::MB_OKCANCEL) != plat::IDOK)
    return 1;
  // Collected before the file is created, so an empty list leaves an existing file as it was.
  std::vector<TextOnLevel> list = TextReport_Collect(excluded);
  if (list.empty()) {
    plat::MessageBeep(plat::MB_ICONASTERISK);
    plat::MessageBox(owner, "対象となる文字がありません。", kCaption, plat::MB_OK);
    return 1;
  }
  TextList_Sort(list, sort);
  if (!pDT_TextListWriteFile(owner, storedPath, list)) {
    plat::MessageBox(owner, "(pDT_TextListofile)  出力ファイルのオープンに失敗しました。処理を中断します。", kCaption,
                     plat::MB_OK);
    return 0;
  }
  plat::MessageBeep(plat::MB_ICONASTERISK);
  plat::MessageBox(owner, "ファイル出力処理が終了しました。", kCaption, plat::MB_OK);
  return 1;
}
