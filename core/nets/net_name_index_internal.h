// The key of the name indexes (nets by name, parts by assign name): the name
// before its trailing blanks, at most compareBytes - 1 bytes, with A-Z as
// a-z. Names the lookups take as equal always share it, so an index keyed so
// only narrows the candidates down; each is then checked by the lookup's own
// comparison.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>

#include "core/nets/net_names_internal.h"

inline std::string NameIndexKey(const char* name, size_t bytes, size_t compareBytes) {
  std::string key(name, std::min<size_t>(NetNameTrimmedLength(name, bytes), compareBytes - 1));
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return key;
}
