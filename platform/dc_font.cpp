/*
 * Looks a face name up in a small fixed table by exact match and returns unmatched names
 * unchanged.
 */
#include "platform/dc_font.h"

#include <utility>

namespace plat {

std::string FontFamilyFor(std::string_view face) {
  static const std::pair<std::string_view, std::string_view> kFaces[] = {
      {"ＭＳ ゴシック", "IPAGothic"},
  };
  for (const auto& [from, to] : kFaces)
    if (face == from) return std::string(to);
  return std::string(face);
}

}  // namespace plat
