#pragma once
// A design's result as a worker sends it to the client of a sweep spread over
// a cluster: the struct's own bytes, a few hundred each. The workers run the
// same build as the client (the version is checked first), so the layout is one.

#include <string>
#include <string_view>
#include <vector>

#include "design/design_run.h"

namespace hene {

inline constexpr std::size_t kDesignResultBytes = sizeof(DesignResult);

void encodeDesignResult(std::string& out, const DesignResult& result);

// The results of whole records; throws std::invalid_argument for a partial one.
std::vector<DesignResult> decodeDesignResults(std::string_view bytes);

}  // namespace hene
