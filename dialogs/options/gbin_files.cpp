// The Gerber input dialog's parameter file and folder listing.
#include "dialogs/options/gbin_files.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "dialogs/options/option_files.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// Keeps one Gerber input setting in a text file and lists the files a folder offers for input.
// Saving and loading both walk the same field table, so a value is known by its position alone,
// and the end line shows that the count came out right. Loading works on a copy that reaches the
// caller after the end line is met. The listing tests an entry's kind, permission, name and then
// content, and sorts what is left without regard to case.
constexpr const char* kHead = "// %Y/%m/%d %H:%M";
constexpr std::string_view kEnd = "//END";

// The numbered values of a setting in file order.
struct Field {
  // kRot marks a 32-bit field whose file value is cut to 16 bits on loading; on saving it is
  // written like k32.
  enum Kind { k16, k32, kRot, kText } kind;
  size_t offset;
  size_t size;  // texts: the field's bytes
};
#define N16(f) Field{Field::k16, offsetof(GbInSet, f), 0}
#define N32(f) Field{Field::k32, offsetof(GbInSet, f), 0}
#define TXT(f) Field{Field::kText, offsetof(GbInSet, f), sizeof(GbInSet::f)}
// The order here is the file format: swapping or inserting an entry shifts the later values of
// files already saved.
const Field kFields[] = {
    N16(charCode),  N16(coordMode),     N16(unit),      N16(intDigits),  N16(decDigits),
    N16(zeroSuppress), N16(mirror),     Field{Field::kRot, offsetof(GbInSet, rotation), 0},
    N32(scale),     N32(offsetX),       N32(offsetY),   N16(viaOmit),    N16(eobStar),
    N16(eobDollar), N16(eobCR),         N16(eobLF),     N16(eobOther),   TXT(eobOtherText),
    N16(lineCodeSel), TXT(lineCodeText), TXT(apertureCode), TXT(flashCode), TXT(lineOpenCode),
    TXT(lineCloseCode),
};
#undef N16
#undef N32
#undef TXT
static_assert(std::size(kFields) == 24);

// Handles the numeric kinds only; a text field has to be branched off by the caller, as both loops
// over kFields do.
int32_t Get(const GbInSet& s, const Field& f) {
  const char* at = reinterpret_cast<const char*>(&s) + f.offset;
  if (f.kind == Field::k16) {
    int16_t v;
    std::memcpy(&v, at, sizeof v);
    return v;
  }
  int32_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

void Put(GbInSet* s, const Field& f, int32_t v) {
  char* at = reinterpret_cast<char*>(s) + f.offset;
  if (f.kind == Field::k16) {
    const int16_t v16 = OptionLow16(v);
    std::memcpy(at, &v16, sizeof v16);
  } else {
    // The rotation is read as a 16-bit value widened with its sign.
    const int32_t v32 = f.kind == Field::kRot ? OptionLow16(v) : v;
    std::memcpy(at, &v32, sizeof v32);
  }
}

// The next value line: comment lines (the time line among them) are passed over.
std::string Next(OptionFileReader& r) {
  for (;;) {
    std::string line = r.Line();
    // The end line begins with "//" too, so it needs its own test or it would be skipped as a
    // comment.
    if (line.rfind("//", 0) != 0 || line == kEnd) return line;
  }
}

// Matches without recursion by going back to the last "*" and letting it take one byte more. With
// "abcb" and "*b", the star first takes "a" and "b" matches, but "c" is left over; the star then
// grows to "abc" and the final "b" matches.
bool MatchFrom(std::string_view name, std::string_view pattern) {
  size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], name[n])))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The casts matter because tolower is undefined for negative values, and Shift-JIS lead bytes are
// negative where char is signed.
bool LessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// Whether the file is a summary the photoplot runs write beside their files
// (Gerber output in either language, Gerber input): their names may match
// the Gerber pattern, their heads tell them apart.
bool IsRunSummary(const std::filesystem::path& file) {
  static const std::string kHeads[] = {
      plat::ToSjis("処理ファイル名 ["),
      "                    ZU-VOREV Gerber output summary file",
      plat::ToSjis("***** ガーバーイン 実行結果 *****"),
  };
  char head[80] = {};
  std::ifstream in(file, std::ios::binary);
  in.read(head, sizeof head);
  // A file that cannot be opened or is shorter than a head gives fewer bytes, matches none of the
  // heads and stays in the list.
  const std::string_view got(head, static_cast<size_t>(in.gcount()));
  for (const std::string& h : kHeads)
    if (got.substr(0, h.size()) == h) return true;
  return false;
}

}  // namespace

bool GbInSaveParamFile(const GbInSet& set, const std::string& storedPath) {
  OptionFileWriter w;
  w.Line(OptionTimeLine(kHead));
  for (const Field& f : kFields) {
    if (f.kind == Field::kText) {
      const char* text = reinterpret_cast<const char*>(&set) + f.offset;
      // strnlen bounds the text by its field, which may be filled to the last byte without a
      // terminator.
      w.Line(std::string_view(text, strnlen(text, f.size)));
    } else {
      w.Number(Get(set, f));
    }
  }
  w.Line(kEnd);
  return w.Save(storedPath) == OptionFileWriter::kSaved;
}

GbInLoadResult GbInLoadParamFile(GbInSet* set, const std::string& storedPath, bool quiet) {
  OptionFileReader r;
  if (r.Open(storedPath, quiet) != 0) return kGbInNotOpened;
  // Starting from the caller's setting keeps the members that have no entry in kFields, such as
  // the file name and level.
  GbInSet s = *set;
  for (const Field& f : kFields) {
    const std::string line = Next(r);
    if (f.kind == Field::kText) OptionCopyText(reinterpret_cast<char*>(&s) + f.offset, f.size, line);
    else Put(&s, f, OptionNumber(line));
  }
  // With one value too few, "//END" has already been used up as the last value, so this test fails
  // and the load is refused.
  if (Next(r) != kEnd) {
    if (r.CheckSection() == 0) r.ReportBadFormat();
    return kGbInLoadFailed;
  }
  *set = s;
  return kGbInLoaded;
}

bool GbInNameMatches(const std::string& name, const std::string& pattern) { return MatchFrom(name, pattern); }

std::vector<std::string> GbInListFolder(const std::string& storedFolder, const std::string& filter) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  const fs::path folder(plat::NativePath(storedFolder));
  // The error_code forms do not throw: a folder that cannot be opened gives an empty list.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::file_status st = it->status(ec);
    // A failed status skips just this entry, since increment sets ec anew before the loop tests
    // it.
    if (ec || !fs::is_regular_file(st)) continue;
    if ((st.permissions() & fs::perms::owner_write) == fs::perms::none) continue;  // read-write files only
    std::string sjis;
    if (!plat::TryToSjis(it->path().filename().string(), &sjis)) continue;
    // The name is tested first, so files outside the pattern are not opened to read their heads.
    if (MatchFrom(sjis, filter) && !IsRunSummary(it->path())) names.push_back(sjis);
  }
  std::sort(names.begin(), names.end(), LessNoCase);
  return names;
}

}  // namespace zev
