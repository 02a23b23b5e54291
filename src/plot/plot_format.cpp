/*
 * Picks the picture format from the file name's extension, ignoring case; plotFormatFor turns an
 * unknown one into an InputError.
 */
#include "plot/plot_format.h"

#include <cctype>
#include <string>

#include "base/input_error.h"

namespace hene {

std::optional<PlotFormat> plotFormatOf(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  // "a.b.SVG" gives "SVG"; a name ending in a dot gives an empty extension, which matches neither
  // format.
  std::string extension(fileName.substr(dot + 1));
  // tolower is undefined for negative values other than EOF, hence the cast.
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "svg") return PlotFormat::Svg;
  if (extension == "png") return PlotFormat::Png;
  return std::nullopt;
}

PlotFormat plotFormatFor(std::string_view option, const std::string& fileName) {
  const std::optional<PlotFormat> format = plotFormatOf(fileName);
  if (!format) {
    throw InputError(std::string(option) + " " + fileName + ": the file must end in .svg or .png");
  }
  return *format;
}

}  // namespace hene
