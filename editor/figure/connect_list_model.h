// The connection list of the net-check panel (dialog 267): one line for each
// part pin the last net check reached, "assign-pin".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/common/net_check_pads.h"

inline constexpr int kConnectListDialog = 267;
inline constexpr int kConnectListBox = 1646;
// The list's text store: at most this many texts of up to 99 bytes.
inline constexpr size_t kConnectListMaxTexts = 500;
inline constexpr size_t kConnectListTextBytes = 100;

// The lines (CP932) for the pad entries of the open design: for an entry with
// a pin page, the assign name of the part with the page's symbol number
// (spaces removed), '-' and the pin's name, or "(なし)" for a pin without
// one. Entries without a pin page, or whose part cannot be found, give no
// line; a text already listed is not listed again.
std::vector<std::string> ConnectListLines(const NetCheckPadEntry* entries, int32_t count);
