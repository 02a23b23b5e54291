#pragma once
// The memory this process can still take: the least of what the system has
// available, what its control group allows beyond what it uses, and what its
// address-space limit leaves.

#include <cstdint>

namespace hene::python {

std::uint64_t visibleMemory();

}  // namespace hene::python
