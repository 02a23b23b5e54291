#pragma once
// A mistake in what the user asked of a sweep: found before any design runs,
// told in one line, exit status 2.

#include <stdexcept>
#include <string>

namespace hene {

class SweepInputError : public std::runtime_error {
 public:
  explicit SweepInputError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace hene
