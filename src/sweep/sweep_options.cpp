#include "sweep/sweep_options.h"

namespace hene {

std::string sweepSynopsis() {
  return "usage: hene sweep --D V --R1 V --R2 V --L V --Lr V --G V [--out FILE]\n"
         "                  [--format csv|jsonl] [--plot FILE] [--jobs N] [--force]\n"
         "       hene sweep --designs FILE [--out FILE] [--format csv|jsonl] [--plot FILE]\n"
         "                  [--jobs N] [--force]\n";
}

}  // namespace hene
