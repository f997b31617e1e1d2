/*
 * Reads, writes, sorts and searches a table of part name, symbol name and comment, kept in a text
 * file as lines of the form [part/symbol/comment]. The table is one heap block with its rows at
 * the end, so reading grows it by a row for each line, and the caller must take the returned
 * pointer. One line that does not parse rejects the whole file. Rows with a nonzero flag stay in
 * the table and take part in sorting, but are neither written nor found by a search.
 */
#include "editor/parts/plb_table.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "core/base/heap/heap.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "platform/text_file.h"

namespace {

constexpr size_t kLineBytes = 1000;  // 999 characters a line, the rest a further line

// Bytes of the CP932 character at s (a lead byte and its trail count two).
size_t CharBytes(const char* s) {
  // A lead byte right before the line's end counts as one, so a scan cannot step over the
  // terminator.
  return plat::SjisIsLeadByte(static_cast<unsigned char>(s[0])) && s[1] != 0 && s[1] != '\n' ? 2 : 1;
}

bool LineEnd(char c) { return c == 0 || c == '\n'; }

// Invalid means the closing character never came, Missing an empty name, and TooLong more bytes
// than allowed.
enum class Field { Ok, Invalid, Missing, TooLong };

// The bytes from *s up to 'stop' (by character, so a trail byte equal to it
// is no stop), tabs left out when dropTabs; *s moves past the stop.
Field Scan(const char** s, char stop, bool dropTabs, size_t max, std::string* out) {
  out->clear();
  const char* p = *s;
  while (!LineEnd(*p) && *p != stop) {
    const size_t n = CharBytes(p);
    if (!(dropTabs && *p == '\t')) out->append(p, n);
    p += n;
  }
  if (*p != stop) return Field::Invalid;
  *s = p + 1;
  // Only the names, scanned with dropTabs, must have content; the comment may be empty. A name of
  // blanks alone passes too.
  if (dropTabs && out->empty()) return Field::Missing;
  return out->size() > max ? Field::TooLong : Field::Ok;
}

void Say(plat::Hwnd owner, const char* format, long line) {
  char text[128];
  std::snprintf(text, sizeof text, format, line);
  plat::MessageBox(owner, text, "部品表", plat::MB_OK | plat::MB_ICONERROR);
}

// Field outcome; false when the line is no row (said when it has a message).
bool Check(plat::Hwnd owner, Field f, long line, const char* missing, const char* tooLong) {
  // An Invalid field is refused without a message.
  if (f == Field::Missing && missing) Say(owner, missing, line);
  if (f == Field::TooLong) Say(owner, tooLong, line);
  return f == Field::Ok;
}

// The line as a row, or false.
bool ParseLine(plat::Hwnd owner, const char* line, long number, PlbRow* row) {
  // Text before '[' and after ']' is ignored: "x[ R1/SYM/note]" gives the part "R1", the symbol
  // "SYM" and the comment "note". The checks stop at the first field that fails, so a line brings
  // up one message at most.
  const char* p = line;
  while (!LineEnd(*p) && *p != '[') p += CharBytes(p);
  if (*p != '[') return false;
  ++p;
  std::string part, symbol, comment;
  if (!Check(owner, Scan(&p, '/', true, kPlbNameMax, &part), number, "%ld行目の部品名がありません。",
             "%ld行目の部品名が長すぎます。") ||
      !Check(owner, Scan(&p, '/', true, kPlbNameMax, &symbol), number, "%ld行目のシンボル名がありません。",
             "%ld行目のシンボル名が長すぎます。") ||
      !Check(owner, Scan(&p, ']', false, kPlbCommentMax, &comment), number, nullptr,
             "%ld行目のコメントが長すぎます。"))
    return false;
  *row = PlbRow{};
  // Leading blanks go only after the length check, so they count towards the limit; a name of
  // blanks alone becomes empty.
  part.erase(0, part.find_first_not_of(' ') == std::string::npos ? part.size() : part.find_first_not_of(' '));
  symbol.erase(0, symbol.find_first_not_of(' ') == std::string::npos ? symbol.size() : symbol.find_first_not_of(' '));
  std::memcpy(row->partName, part.data(), part.size());
  std::memcpy(row->symbolName, symbol.data(), symbol.size());
  std::memcpy(row->comment, comment.data(), comment.size());
  return true;
}

// The field without its trailing blanks, or one blank when nothing is left.
std::string Written(const char* field, size_t bytes) {
  // The single blank keeps an empty name readable, since Scan would report a field with nothing in
  // it as missing.
  std::string s(field, strnlen(field, bytes));
  s.erase(s.find_last_not_of(' ') + 1);
  return s.empty() ? " " : s;
}

const char* Key(const PlbRow& r, int32_t key) {
  return key == 0 ? r.partName : key == 1 ? r.symbolName : r.comment;
}

int Compare(const PlbRow& a, const PlbRow& b, int32_t key) {
  // Comments compare byte by byte with case, while names ignore it.
  if (key == 2) return std::strncmp(a.comment, b.comment, kPlbCommentBytes);
  return plat::SjisCompareNoCaseN(Key(a, key), Key(b, key), kPlbNameBytes);
}

bool Holds(const char* field, size_t bytes, const char* text) {
  return std::string(field, strnlen(field, bytes)).find(text) != std::string::npos;
}

}  // namespace

char* PlbRowPartName(PlbRow* row) { return row->partName; }
char* PlbRowSymbolName(PlbRow* row) { return row->symbolName; }

// PlbTable already contains the first row, so a count of 0 or 1 needs no extra room and 3 adds two
// rows.
size_t PlbTableBytes(int32_t n) { return sizeof(PlbTable) + size_t(n > 1 ? n - 1 : 0) * sizeof(PlbRow); }

PlbTable* PlbFileRead(plat::Hwnd owner, const char* path) {
  plat::TextReader in;
  // Null is returned for a file that cannot be opened, for a bad line and for a file without lines
  // alike.
  if (!path || in.Open(plat::NativePath(path)) != 0) return nullptr;
  PlbTable* table = nullptr;
  char line[kLineBytes];
  for (long number = 1; in.GetLine(line, sizeof line); ++number) {
    PlbRow row;
    const bool ok = ParseLine(owner, line, number, &row);
    PlbTable* grown = !ok ? nullptr
                      : table ? static_cast<PlbTable*>(MemReAlloc(owner, table, PlbTableBytes(table->count + 1), "PlbFileRead"))
                              : static_cast<PlbTable*>(MemAlloc(owner, PlbTableBytes(1), "PlbFileRead"));
    // Reached for a bad line as well as for failed memory; the rows read so far are released.
    if (!grown) {
      if (table) MemFree(owner, table, "PlbFileRead");
      return nullptr;
    }
    table = grown;
    table->rows[table->count++] = row;
  }
  return table;
}

PlbTable* PlbFileWrite(plat::Hwnd, const char* path, PlbTable* table) {
  plat::TextWriter out;
  if (!path || !table || out.Open(plat::NativePath(path)) != 0) return nullptr;
  for (int32_t i = 0; i < table->count; ++i) {
    const PlbRow& r = table->rows[i];
    if (r.flag != 0) continue;
    out.Write("[" + Written(r.partName, kPlbNameBytes) + "/" + Written(r.symbolName, kPlbNameBytes) + "/" +
              Written(r.comment, kPlbCommentBytes) + "]\n");
  }
  out.Close();
  return table;
}

// Exchanges rows in place, taking time that grows with the square of the count. Rows with equal
// keys may change their order: B1, B2, A with B1 and B2 equal becomes A, B2, B1.
PlbTable* PlbTableSort(plat::Hwnd, PlbTable* table, int32_t key) {
  if (!table) return nullptr;
  for (int32_t i = 0; i + 1 < table->count; ++i)
    for (int32_t j = i + 1; j < table->count; ++j)
      if (Compare(table->rows[i], table->rows[j], key) > 0) std::swap(table->rows[i], table->rows[j]);
  return table;
}

int32_t PlbTableSearch(const std::vector<const PlbRow*>& items, int32_t selected, const char* text) {
  const int32_t n = static_cast<int32_t>(items.size());
  if (!text) return -1;
  auto matches = [&](int32_t i) {
    const PlbRow* r = items[size_t(i)];
    return r && r->flag == 0 &&
           (Holds(r->partName, kPlbNameBytes, text) || Holds(r->symbolName, kPlbNameBytes, text) ||
            Holds(r->comment, kPlbCommentBytes, text));
  };
  // Starts after the selected row and wraps round to the one before it: with five items and 2
  // selected it tries 3, 4, 0, 1. The selected row itself is not tried, and with -1 this first
  // loop covers everything.
  for (int32_t i = selected + 1; i < n; ++i)
    if (matches(i)) return i;
  for (int32_t i = 0; i < selected && i < n; ++i)
    if (matches(i)) return i;
  return -1;
}
