// Program-wide settings of analyse, read by every part that needs them.
#pragma once

namespace zor::common {

// Feedback tones of the question screen; switched off by /T or /t.
inline bool SoundOn = true;
// Set by /Superuser after the ROM check; adds two items to the Programm menu.
inline bool SuperuserMode = false;

}  // namespace zor::common
