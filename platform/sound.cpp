/*
 * Forwards to the current backend; Delay presents the screen first, so pending output shows during
 * the wait.
 */
#include "platform/sound.h"

namespace zor::platform {

void Sound(unsigned hz) { CurrentBackend().Sound(hz); }
void NoSound() { CurrentBackend().NoSound(); }
void Delay(unsigned ms) {
  CurrentBackend().Present();
  CurrentBackend().Delay(ms);
}
DateTime Now() { return CurrentBackend().Now(); }

}  // namespace zor::platform
