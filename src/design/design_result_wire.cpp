/*
 * Appends designs to a string as raw bytes, back to back without header or separator, and splits
 * such a string again by record size alone.
 */
#include "design/design_result_wire.h"

#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace hene {

static_assert(std::is_trivially_copyable_v<DesignResult>);

void encodeDesignResult(std::string& out, const DesignResult& result) {
  out.append(reinterpret_cast<const char*>(&result), sizeof result);
}

std::vector<DesignResult> decodeDesignResults(std::string_view bytes) {
  if (bytes.size() % kDesignResultBytes != 0) {
    throw std::invalid_argument("not a whole number of designs");
  }
  std::vector<DesignResult> results(bytes.size() / kDesignResultBytes);
  // An empty vector's data() may be null, which memcpy must not receive even for zero bytes.
  if (!results.empty()) std::memcpy(results.data(), bytes.data(), bytes.size());
  return results;
}

}  // namespace hene
