/*
 * Throws a Fault carrying the number and the source line held in `where`.
 */
#include "console/fault.h"

namespace hene {

void raiseFault(int number, std::source_location where) {
  throw Fault{number, static_cast<int>(where.line())};
}

}  // namespace hene
