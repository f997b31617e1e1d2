// The mutable static state the editor's sources may keep, each with why
// (tests/tree/command_state_test.cpp checks the sources against it).
#pragma once
#include <span>

namespace tree {

struct AllowedState {
  const char* file;  // relative to the root
  const char* name;
  const char* why;
};

std::span<const AllowedState> EditorStateAllowed();

}  // namespace tree
