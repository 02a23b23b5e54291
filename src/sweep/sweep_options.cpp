#include "sweep/sweep_options.h"

namespace hene {

std::string sweepSynopsis() {
  return "usage: hene sweep --D V --R1 V --R2 V --L V --Lr V --G V [--out FILE]\n"
         "                  [--plot FILE.svg|.png] [--jobs N] [--force]\n"
         "       hene sweep --designs FILE [--out FILE] [--plot FILE] [--jobs N] [--force]\n";
}

}  // namespace hene
