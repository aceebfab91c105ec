// The program analyse: start-up, command line, main menu loop, shutdown.
#pragma once

#include <cstdint>
#include <string_view>

#include "analyse/shell/command_line.h"

namespace zor::shell {

// The whole program; returns its exit code (0 on every way out but a heap
// overflow, which ends from inside with 1).
int AnalyseMain(int argc, char** argv);

// Carries out one command code of the menu; false for Exit.
bool DispatchCommand(std::int16_t commandCode);

// Where /Superuser gets the ROM sum from (RomChecksum unless a test sets
// another source); nullptr restores the machine's ROM.
void SetRomChecksumSource(RomChecksumSource source);

// Text of the main loop's status line (CP437).
std::string_view MainStatusLine();

}  // namespace zor::shell
