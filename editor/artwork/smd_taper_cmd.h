// The four SMD arc taper commands (figure or signal traces onto line or
// plane pads of placed parts), each in SINGLE mode (pick a trace, then its
// pad) or BOX mode (every trace end in a box that lies in a marked pad), as
// the SMD taper panel chooses. Their handlers are declared in
// artwork_commands.h.
#pragma once
#include <cstdint>

// The messages of the width tests (caption kSmdTaperCaption).
inline constexpr char kSmdTaperCaption[] = "ACテーパーSMD";
inline constexpr char kSmdTaperTooNarrow[] = "テーパー幅の設定が小さいため発生できません";
inline constexpr char kSmdTaperTraceTooWide[] = "ベースライン幅が大きいため発生できません";
