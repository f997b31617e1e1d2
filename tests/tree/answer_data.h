// What an answer to a waiting command carries: its data word is an address
// the command reads as the type it expects, never a number dressed as one.
// A number cast to a pointer on the way in (or a pointer read back as a
// number) compiles, and the command then reads whatever lies at that address.
#pragma once
#include <filesystem>
#include <vector>

#include "tests/tree/include_rules.h"

namespace tree {

// Every answer under root whose data word is cast to or from a number
// ("file:line").
std::vector<Violation> FindNumbersAsAnswerData(const std::filesystem::path& root);

}  // namespace tree
