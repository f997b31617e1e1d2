// Font faces of design and settings files, as the fonts installed here.
#pragma once
#include <string>
#include <string_view>

namespace plat {

// The family to ask the font system for a face name (UTF-8): the Windows
// Gothic face named by printed headers maps to IPA Gothic; others are asked
// for by their own name.
std::string FontFamilyFor(std::string_view face);

}  // namespace plat
