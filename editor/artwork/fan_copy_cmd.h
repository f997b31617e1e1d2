// The fan copies (CMD_FanCopyAll and CMD_FanCopyByKind in
// artwork_commands.h): the selection copied count times, each copy turned
// by one more step about a centre the user gives; the last copy can be
// taken back to copy the same selection about another centre.
#pragma once
