// What the keyboard box keeps from box to box in the parameter block: the input
// history, the two registered-string lists and the numbering template.
// Only the library calls these (tests include this header).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keyin/quillet_param.h"

namespace quillet {

// Puts text in front of the history; older texts move back and what no longer
// fits in the area is lost whole (a cut string is erased, not kept in part), so
// the area always ends with an empty string. Returns the number of strings now
// held, 0 for an empty text (nothing changes then). Does not touch
// historyCount; the box stores the result there.
int AddHistoryEntry(QuilletParam* param, std::string_view text);

// The n-th history string (0 the newest); none when n is not below the history
// count or the area holds fewer complete strings.
std::optional<std::string> GetHistoryEntry(const QuilletParam* param, int n);

// Every history string, newest first.
std::vector<std::string> HistoryEntries(const QuilletParam* param);

// Entries of registered list 1 or 2, newest first (the stored count, bounded by
// the list's 50 places).
std::vector<std::string> RegisteredEntries(const QuilletParam* param, int list);

// Puts text (at most 255 bytes) in front of list 1 or 2; the others move back
// one place. A full list drops its oldest entry, so a list never grows past its
// 50 places.
void PushRegisteredEntry(QuilletParam* param, int list, std::string_view text);

// Number of '*' in a CP932 text.
int CountStars(std::string_view text);

// The template with its '*' replaced by the counter ("%ld"), after which the
// counter grows by one; a template without '*' comes back unchanged and the
// counter stays.
std::string NextNumberedText(QuilletParam* param);

}  // namespace quillet
