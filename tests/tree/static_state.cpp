// The reader of mutable static state (see static_state.h).
//
// NOTES ON THE DESIGN
// (1) The text is read without comments, literals emptied and preprocessor
//     lines blanked, so braces and semicolons are the code's own.
// (2) At namespace scope the text is cut into statements at semicolons; a
//     brace opens a namespace (read inside), a function body (its static
//     locals read) or anything else, a class body or a braced initialiser,
//     that stays part of the statement it is in.
// (3) A statement's declarator part ends at its first "=" or "{" outside
//     parentheses; its constness and names are read there, with templates'
//     angle brackets, parentheses and array bounds taken out.
#include "tests/tree/static_state.h"

#include <algorithm>
#include <regex>

#include "tests/tree/source_text.h"

namespace tree {
namespace {

namespace fs = std::filesystem;

// Preprocessor lines (with their continuations) turned into blanks, the line
// ends kept.
std::string WithoutDirectives(std::string text) {
  bool inDirective = false;
  bool lineStart = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      const bool continued = i > 0 && text[i - 1] == '\\';
      inDirective = inDirective && continued;
      lineStart = true;
      continue;
    }
    if (lineStart && c == '#') inDirective = true;
    if (c != ' ' && c != '\t') lineStart = false;
    if (inDirective) text[i] = ' ';
  }
  return text;
}

size_t MatchingBrace(const std::string& t, size_t open) {
  int depth = 0;
  for (size_t i = open; i < t.size(); ++i) {
    if (t[i] == '{') ++depth;
    if (t[i] == '}' && --depth == 0) return i;
  }
  return t.size();
}

// The text with what is inside (), <> and [] and braces taken out (the
// brackets themselves kept).
std::string Flat(const std::string& s) {
  std::string out;
  int depth = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool arrow = c == '>' && i > 0 && s[i - 1] == '-';
    if ((c == '(' || c == '<' || c == '[' || c == '{') && !arrow) {
      if (depth++ == 0) out += c;
    } else if ((c == ')' || c == '>' || c == ']' || c == '}') && !arrow) {
      if (depth > 0 && --depth == 0) out += c;
    } else if (depth == 0) {
      out += c;
    }
  }
  return out;
}

// The declarator part: up to the first '=' or '{' outside parentheses and
// brackets.
std::string DeclaratorPart(const std::string& s) {
  int depth = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') --depth;
    if (depth == 0 && (c == '=' || c == '{')) return s.substr(0, i);
  }
  return s;
}

bool HasWord(const std::string& s, const char* word) {
  return std::regex_search(s, std::regex(std::string("\\b") + word + "\\b"));
}

// Const when constexpr, or const applies to the object itself: after the
// last '*' for a pointer, anywhere in the specifiers otherwise.
bool IsConst(const std::string& flat) {
  if (HasWord(flat, "constexpr")) return true;
  const size_t star = flat.rfind('*');
  return HasWord(star == std::string::npos ? flat : flat.substr(star + 1), "const");
}

// The names a declarator part declares ("A a, b" -> a, b).
std::vector<std::string> Names(const std::string& flat) {
  std::vector<std::string> names;
  size_t from = 0;
  while (from <= flat.size()) {
    const size_t comma = std::min(flat.find(',', from), flat.size());
    const std::string piece = flat.substr(from, comma - from);
    std::smatch m;
    static const std::regex lastName(R"(([A-Za-z_]\w*)\s*(\[\])?\s*$)");
    if (std::regex_search(piece, m, lastName)) names.push_back(m[1]);
    from = comma + 1;
  }
  return names;
}

int LineAt(const std::string& t, size_t pos) { return int(std::count(t.begin(), t.begin() + long(pos), '\n')) + 1; }

size_t FirstNonBlank(const std::string& t, size_t from, size_t to) {
  while (from < to && std::isspace(static_cast<unsigned char>(t[from]))) ++from;
  return from;
}

class Reader {
 public:
  explicit Reader(std::string text) : t_(std::move(text)) {}

  std::vector<StaticState> Read() {
    Scope(0, t_.size());
    return std::move(out_);
  }

 private:
  void Scope(size_t begin, size_t end) {
    size_t start = begin;
    for (size_t i = begin; i < end; ++i) {
      const char c = t_[i];
      if (c == ';') {
        Statement(start, i);
        start = i + 1;
      } else if (c == '}') {
        start = i + 1;  // a stray close: the scope's own end
      } else if (c == '{') {
        const std::string head = t_.substr(start, i - start);
        const size_t close = MatchingBrace(t_, i);
        static const std::regex namespaceHead(R"(^\s*(inline\s+)?namespace\b|^\s*extern\s*"")");
        static const std::regex typeHead(R"(^\s*(template\s*<.*>\s*)?(struct|class|union|enum)\b)");
        if (std::regex_search(head, namespaceHead)) {
          Scope(i + 1, close);
          start = close + 1;
        } else if (!std::regex_search(head, typeHead) && IsFunctionHead(head)) {
          Body(i + 1, close);
          start = close + 1;
        }
        i = close;
      }
    }
  }

  // A function's head: a parameter list before any '=' (a lambda stored in
  // a variable has its '(' after the '='), or an operator's, whose name may
  // hold the '='.
  static bool IsFunctionHead(const std::string& head) {
    const std::string flat = Flat(head);
    const size_t paren = flat.find('(');
    if (paren == std::string::npos) return false;
    return flat.find('=') > paren || HasWord(flat.substr(0, paren), "operator");
  }

  void Statement(size_t begin, size_t end) {
    const size_t first = FirstNonBlank(t_, begin, end);
    if (first >= end) return;
    const std::string text = t_.substr(first, end - first);
    static const std::regex notAVariable(
        R"(^(using|typedef|template|static_assert|friend|extern|namespace|struct|class|union|enum)\b)");
    std::smatch m;
    if (std::regex_search(text, m, notAVariable)) {
      const std::string word = m[1];
      const bool typeKeyword = word == "struct" || word == "class" || word == "union" || word == "enum";
      // "struct S {...} g;" still defines g.
      if (!typeKeyword || text.find('}') == std::string::npos) return;
      const std::string after = text.substr(text.rfind('}') + 1);
      if (after.find_first_not_of(" \t\r\n") == std::string::npos) return;
      return Declaration(first, after, false);
    }
    Declaration(first, text, false);
  }

  void Declaration(size_t at, const std::string& text, bool local) {
    const std::string flat = Flat(DeclaratorPart(text));
    if (flat.find('(') != std::string::npos) return;  // a function declaration
    if (IsConst(flat)) return;
    for (const std::string& name : Names(flat)) out_.push_back({name, LineAt(t_, at), local});
  }

  // The static locals of a function body: statements that begin with
  // "static" (or "thread_local").
  void Body(size_t begin, size_t end) {
    static const std::regex staticLocal(R"((^|[;{}])\s*((thread_local\s+)?static\s[^;{]*|thread_local\s[^;{]*))");
    const std::string body = t_.substr(begin, end - begin);
    for (auto it = std::sregex_iterator(body.begin(), body.end(), staticLocal); it != std::sregex_iterator(); ++it) {
      const size_t at = begin + size_t(it->position(2));
      // The declaration runs to its ';' (a braced initialiser included).
      size_t stop = at;
      int depth = 0;
      while (stop < end && (t_[stop] != ';' || depth > 0)) {
        if (t_[stop] == '{' || t_[stop] == '(') ++depth;
        if (t_[stop] == '}' || t_[stop] == ')') --depth;
        ++stop;
      }
      Declaration(at, t_.substr(at, stop - at), true);
    }
  }

  std::string t_;
  std::vector<StaticState> out_;
};

}  // namespace

std::vector<StaticState> MutableStaticState(const std::string& source) {
  return Reader(WithoutDirectives(WithoutComments(source, Literals::kEmpty))).Read();
}

std::vector<FileStaticState> EditorFileState(const fs::path& root) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(root / "editor"))
    if (e.is_regular_file() && e.path().extension() == ".cpp") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<FileStaticState> out;
  for (const fs::path& f : files)
    for (const StaticState& s : MutableStaticState(ReadText(f)))
      out.push_back({fs::relative(f, root).generic_string(), s});
  return out;
}

}  // namespace tree
