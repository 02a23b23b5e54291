#pragma once

namespace hene {

// False for a bore diameter the discharge search is not even tried for: a
// negative one, and ones so far from any tube (below 1e-4 cm, above 1e4 cm)
// that the gain formula could overflow on the way. 0 passes: the start point
// divides by it, and that fault is the program's answer to an empty entry.
bool isSearchableDiameter(float D);

}  // namespace hene
