// Free heap figures as the PC's memory manager gave them, and the stop when
// the heap is exhausted. On Linux the figures say what this process can
// still get: the kernel's available memory, limited by the process's address
// space and data limits and by the memory limit of its cgroup.
#pragma once

#include <cstddef>

namespace zor::platform {

// All the memory the process can still allocate, in bytes (never 0).
std::size_t TotalFreeMemory();

// The largest single block the process can still allocate, in bytes: the
// same figure bounded by what one allocation may be (never 0).
std::size_t LargestFreeBlock();

// Ends the program with exit code 1 and the last words
// CR LF "Speicherüberlauf - Programm angehalten" CR LF.
[[noreturn]] void HeapOverflowStop();

}  // namespace zor::platform
