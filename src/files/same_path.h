#pragma once
// Whether two paths the user gave name the same file: the same file on disk
// when both exist (whatever the spelling, links included), the same place
// otherwise.

#include <string>

namespace hene {

bool samePath(const std::string& a, const std::string& b);

}  // namespace hene
