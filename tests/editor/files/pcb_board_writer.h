// Board files for the import's tests, built from the records of
// editor/files/pcb_format.h: a directory of the sections in the order added,
// each section's bytes after it.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editor/files/pcb_format.h"

namespace pcb_test {

template <typename T>
std::string Bytes(const std::vector<T>& recs) {
  std::string s(recs.size() * sizeof(T), '\0');
  if (!recs.empty()) std::memcpy(s.data(), recs.data(), s.size());
  return s;
}
template <typename T>
std::string Bytes(const T& rec) {
  return Bytes(std::vector<T>{rec});
}

struct Board {
  struct Section {
    PcbDirEntry entry;
    std::string bytes;
  };
  std::vector<Section> sections;

  // A section of fixed-size records.
  template <typename T>
  Board& Add(int32_t id, const std::vector<T>& recs) {
    return Raw(id, int32_t(sizeof(T)), int32_t(recs.size()), Bytes(recs));
  }
  // A section with its directory fields as given.
  Board& Raw(int32_t id, int32_t recSize, int32_t count, const std::string& bytes) {
    sections.push_back({PcbDirEntry{id, recSize, count, 0}, bytes});
    return *this;
  }
  // A section whose offset is given (the bytes go at the end all the same).
  Board& RawAt(int32_t id, int32_t recSize, int32_t count, int32_t offset, const std::string& bytes = {}) {
    sections.push_back({PcbDirEntry{id, recSize, count, offset}, bytes});
    return *this;
  }
  std::string File() const {
    const int32_t entries = int32_t(sections.size()) + 1;
    std::string out(size_t(entries) * sizeof(PcbDirEntry), '\0');
    PcbDirEntry head{0, entries, 0, 0};
    std::memcpy(out.data(), &head, sizeof head);
    for (size_t i = 0; i < sections.size(); ++i) {
      PcbDirEntry e = sections[i].entry;
      if (e.offset == 0) e.offset = int32_t(out.size());
      std::memcpy(out.data() + (i + 1) * sizeof e, &e, sizeof e);
      out += sections[i].bytes;
    }
    return out;
  }
};

inline PcbLineRec Line(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t mode = 8) {
  PcbLineRec r{};
  r.mode = mode;
  r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
  r.dx = x2 - x1, r.dy = y2 - y1;
  r.level = level;
  r.lineNo = 1;
  return r;
}

inline PcbTextRec Text(int16_t level, uint16_t angle, const std::u16string& chars) {
  PcbTextRec r{};
  r.x = 1000, r.y = 2000, r.height = 100000;
  r.level = level;
  r.textLineNo = 1;
  r.angle = angle;
  r.charCount = uint16_t(chars.size());
  for (size_t i = 0; i < chars.size() && i < kPcbTextCodes; ++i) r.chars[i] = chars[i];
  return r;
}

// A plane head for n sides from index 0.
inline PcbPlaneRec PlaneHead(uint16_t level, int32_t sides, uint16_t mode = 8) {
  PcbPlaneRec h{};
  h.mode = mode;
  h.firstPoint = 0;
  h.lastPoint = uint16_t(sides - 1);
  h.level = level;
  h.planeLineNo = 1;
  h.physNet = 5;
  h.headWord = 7;
  h.logNet = 9;
  return h;
}

// The sides of an axis-parallel square contour (counter-clockwise), the last
// one marked as the contour's end.
inline std::vector<PcbLineRec> Square(int16_t level, int32_t x, int32_t y, int32_t size) {
  std::vector<PcbLineRec> s = {Line(level, x, y, x + size, y), Line(level, x + size, y, x + size, y + size),
                               Line(level, x + size, y + size, x, y + size), Line(level, x, y + size, x, y)};
  s.back().mode |= kPcbContourEnd;
  return s;
}

inline PcbShapeRec Shape(const char* name) {
  PcbShapeRec s{};
  std::memcpy(s.name, name, std::min(std::strlen(name), sizeof s.name));  // a full field has no NUL
  s.viaFirst = s.viaLast = s.lineFirst = s.lineLast = kPcbNoIndex;
  s.textFirst = s.textLast = s.planeFirst = s.planeLast = kPcbNoIndex;
  return s;
}

inline PcbPartRec Part(uint16_t shapeOrdinal, uint16_t pinFirst, uint16_t pinLast, const char* assign) {
  PcbPartRec p{};
  p.shapeOrdinal = shapeOrdinal;
  p.pinFirst = pinFirst;
  p.pinLast = pinLast;
  std::strncpy(p.assignName, assign, sizeof p.assignName);
  std::strncpy(p.partName, "R", sizeof p.partName);
  return p;
}

inline PcbViaRec Via(int32_t x, int32_t y, uint16_t viaNo = 1) {
  PcbViaRec v{};
  v.x = x, v.y = y;
  v.viaNo = viaNo;
  return v;
}

}  // namespace pcb_test
