// The About box: program name, version and the free memory, until Okay.
#pragma once

namespace zor::shell {

void ShowAbout();

}  // namespace zor::shell
