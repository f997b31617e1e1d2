// The main window's placement written back into "QnDozar.are".
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/shell/opening_model.h"
#include "platform/paths.h"
#include "platform/replace_file.h"

// Changes one line of the settings file and keeps the others: it reads all lines, replaces the
// first PLACEMENT entry of the [WINDOW] section or adds one, and returns the result of replacing
// the whole content. A missing file reads as empty and so becomes a section with its entry.
bool PlacementWrite(const WindowPlacement& p) {
  const std::string path = plat::ResolveExisting(plat::ProgramFolder() + "QnDozar.are");
  std::vector<std::string> lines;
  {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
  }
  const std::string entry = "PLACEMENT=" + PlacementEncode(p);
  bool in_section = false, done = false;
  // Stays at the file's end when [WINDOW] is the last section; with the next header at index 3, a
  // new entry goes in at 3.
  size_t section_end = lines.size();
  for (size_t i = 0; i < lines.size() && !done; ++i) {
    if (!lines[i].empty() && lines[i][0] == '[') {
      if (in_section) {
        section_end = i;
        break;
      }
      in_section = lines[i] == "[WINDOW]";
      continue;
    }
    if (in_section && lines[i].rfind("PLACEMENT=", 0) == 0) {
      lines[i] = entry;
      done = true;
    }
  }
  if (!done && in_section) {
    lines.insert(lines.begin() + static_cast<long>(section_end), entry);
  } else if (!done) {
    lines.push_back("[WINDOW]");
    lines.push_back(entry);
  }
  std::string content;
  for (const std::string& l : lines) content += l + "\r\n";
  return plat::os::ReplaceFileContent(path, content);
}
