#pragma once
// The picture formats gnuplot draws for every batch command.
#include <optional>
#include <string_view>

namespace hene {

enum class PlotFormat { Svg, Png };

// From the file name's extension (.svg, .png, any case); empty for others.
std::optional<PlotFormat> plotFormatOf(std::string_view fileName);

}  // namespace hene
