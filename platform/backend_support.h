// What backends need beyond backend.h; not for the programs.
#pragma once

namespace zor::platform {

void SetMonochromeAdapter(bool mono);

}  // namespace zor::platform
