#pragma once
// The memory this process can still take: the least of what the system has
// available, what its control group allows beyond what it uses, and what its
// address-space limit leaves.

#include <cstdint>

namespace hene::python {

std::uint64_t visibleMemory();

// What `threads` threads take of it beside their work: a stack each, and
// under an address-space limit the arena glibc's malloc reserves for each.
// A thread that finds no room for them ends the process (glibc aborts).
std::uint64_t threadsOverhead(unsigned threads);

}  // namespace hene::python
