#pragma once
// The picture formats gnuplot draws for every batch command.
#include <optional>
#include <string>
#include <string_view>

namespace hene {

enum class PlotFormat { Svg, Png };

// From the file name's extension (.svg, .png, any case); empty for others.
std::optional<PlotFormat> plotFormatOf(std::string_view fileName);

// The same for the file an option names; an InputError ("--plot x.pdf: the
// file must end in .svg or .png") for any other name.
PlotFormat plotFormatFor(std::string_view option, const std::string& fileName);

}  // namespace hene
