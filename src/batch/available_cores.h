#pragma once

namespace hene {

// The number of cores this process may run on.
unsigned availableCores();

}  // namespace hene
