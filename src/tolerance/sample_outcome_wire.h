#pragma once
// A sample's outcome as a worker sends it to the client of a tolerance study
// spread over a cluster: 25 bytes, its flags (lases 1, single 2, margin 4),
// then clearance, margin (0 without one) and power as doubles of the machine.

#include <string>
#include <string_view>
#include <vector>

#include "tolerance/tolerance_study.h"

namespace hene {

inline constexpr std::size_t kSampleOutcomeBytes = 1 + 3 * sizeof(double);

void encodeSampleOutcome(std::string& out, const SampleOutcome& outcome);

// The outcomes of whole records; throws std::invalid_argument for a partial
// record or flags no encoding writes.
std::vector<SampleOutcome> decodeSampleOutcomes(std::string_view bytes);

}  // namespace hene
