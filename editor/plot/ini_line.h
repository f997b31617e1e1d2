// Key and value of a line of the plot and Gerber settings texts ("GB.INI",
// "HP.INI", "dozar.are"): "key:value" followed by the line end.
#pragma once
#include <string>

// The characters before the first ':', with every '%' dropped (the whole line
// so when it has no ':').
std::string IniLineKey(const std::string& line);
// The characters after the first ':' up to the line's last character, which
// is dropped (the line end); empty without a ':'.
std::string IniLineValue(const std::string& line);
