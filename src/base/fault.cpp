/*
 * Throws a Fault for catchFault, keeping only the number of the place.
 */
#include "base/fault.h"

namespace hene {

void raiseFault(int number, Place where) { throw Fault{number, where.number}; }

}  // namespace hene
