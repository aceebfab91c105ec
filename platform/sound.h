// PC speaker, delays and the system clock, through the backend: real on the
// terminal, virtual and recorded in tests.
#pragma once

#include "platform/backend.h"

namespace zor::platform {

void Sound(unsigned hz);
void NoSound();
void Delay(unsigned ms);
DateTime Now();

}  // namespace zor::platform
