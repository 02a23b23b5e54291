/*
 * Turns the stored result and trace of one design run into gnuplot input: a text of named data
 * blocks and a script that draws up to four panels from them. blocks() decides from has(), the
 * reach flags and the trace what data there is. dataText() writes that list in order, while the
 * panel functions look blocks up by the start of their name and refer to them by their place in
 * the same list. Data and script therefore have to come from one sheet in one state, with its
 * samples added before either is made. drawDesignSheet() keeps to that order and hands both to
 * gnuplot.
 */
#include "design/design_sheet.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/number_format.h"
#include "design/beam_profile.h"
#include "design/design_fit.h"
#include "design/design_report.h"
#include "design/design_values.h"
#include "plot/plot_script.h"

namespace hene {

namespace {

constexpr int kBeamSteps = 200;
// An even number of steps puts a point on the line centre: i = 120 gives 2.5 * (240 / 240 - 1) =
// 0.
constexpr int kLineSteps = 240;
constexpr double kLineHalfWidth = 2.5;  // normalised offsets: the integration reaches 2
constexpr double kFlatRadius = 500;     // m: the dialogue takes a larger radius as flat

// In the digits of a double, whatever is given: a float reads as its double.
std::string number(double value) { return shortest(value); }

// The blank goes before a value, not after it, so a row ends directly in its newline. dataText()
// counts on that newline when it sets blocks apart.
void appendRow(std::string& out, std::initializer_list<double> values) {
  bool first = true;
  for (const double value : values) {
    if (!first) out.push_back(' ');
    first = false;
    appendShortest(out, value);
  }
  out.push_back('\n');
}

// For text that a person reads; coordinates and ranges in the script go through number() instead,
// so that rounding does not move them.
std::string readable(double value) { return readableNumber(value, 5); }

std::string quote(std::string_view key, double value, std::string_view unit) {
  return std::string(key) + " = " + readable(value) + (unit.empty() ? "" : " " + std::string(unit));
}

// A mirror drawn as an arc, its sag exaggerated so that its side shows: a
// concave mirror turns its edges towards the other mirror.
void appendMirror(std::string& out, double z, double radius, double facing, double halfHeight,
                  double sag) {
  // Only the sign of the bend depends on the radius, not its size: mirrors of 1 m and 100 m get
  // the same arc. Zero or a negative radius bends away from the other mirror, and one above
  // kFlatRadius is a straight line.
  const double bend = radius <= 0 ? -sag : radius > kFlatRadius ? 0 : sag;
  // 21 points from -halfHeight to +halfHeight form a parabola with its vertex at z. With sag 2 and
  // facing 1, the edges lie at z + 2 and the points at half height at z + 0.5. halfHeight must not
  // be 0, since share divides by it.
  for (int i = 0; i <= 20; ++i) {
    const double y = halfHeight * (i / 10.0 - 1);
    const double share = y / halfHeight;
    appendRow(out, {z + facing * bend * share * share, y});
  }
}

}  // namespace

// The sheet keeps copies of both, so it does not depend on how long the caller's objects live.
DesignSheet::DesignSheet(const DesignResult& result, const DesignTrace& trace)
    : result_(result), trace_(trace) {}

// blocks() and scriptText() both ask here, which keeps a panel and its data together. The coupling
// panel depends on the scan alone: a converged curve is drawn on top of a scan, not instead of
// one.
bool DesignSheet::has(Panel panel) const {
  switch (panel) {
    case Beam:
      return result_.reach.discharge;
    case Stability:
      return result_.reach.gParameters;
    case Coupling:
      return !trace_.scan.empty();
    case GainLine:
      return trace_.line.has_value();
    case kPanels:
      break;
  }
  return false;
}

std::vector<DesignSheet::Block> DesignSheet::blocks() const {
  const DesignInputs& in = result_.inputs;
  const DesignState& s = result_.state;
  std::vector<Block> out;
  if (has(Beam)) {
    // D is in cm, so half of it in mm is 5 * D: a bore of 0.2 cm has its wall at 1 mm.
    const double bore = 5 * double(in.D);  // mm, the bore radius
    // A design refused because its mode is too large has not reached the beam stage, yet its waist
    // is worked out and worth showing against the bore. The test of w0sq keeps out a record that
    // still holds 0.
    const bool beamKnown =
        s.w0sq > 0 && (result_.reach.beam || result_.verdict == DesignVerdict::ModeTooLarge);
    double widest = bore;
    if (beamKnown) {
      Block beam{"beam: z cm, w mm", {}};
      for (int i = 0; i <= kBeamSteps; ++i) {
        // The last point takes Lr itself, so the curve ends on the output mirror whatever the
        // division rounds to.
        const double z = i == kBeamSteps ? double(in.Lr) : double(in.Lr) * i / kBeamSteps;
        const double w = 10 * beamRadius(s, z);
        // The widest radius so far, starting from the bore, sets the height of the mirrors below,
        // so they reach past both the beam and the tube wall.
        widest = std::max(widest, w);
        appendRow(beam.text, {z, w});
      }
      out.push_back(beam);
      Block waist{"waist: z cm, w0 mm", {}};
      appendRow(waist.text, {double(s.z1), 10 * std::sqrt(double(s.w0sq))});
      out.push_back(waist);
    }
    // The tube sits midway between the mirrors: Lr = 30 and L = 20 give 5 to 25 cm. A tube longer
    // than the resonator sticks out at both ends, as L = 30 and Lr = 20 give -5 to 25.
    const double start = (double(in.Lr) - in.L) / 2, end = (double(in.Lr) + in.L) / 2;
    if (result_.physical.resonator()) {
      // The physical model's own TEM00 eigenmode where the bore stops it.
      const ResonatorEigenmodes& modes = result_.physical.power.resonator.modes;
      Block eigenmode{"eigenmode at the stops: z cm, w mm", {}};
      appendRow(eigenmode.text, {start, 10 * modes.radiusRear});
      appendRow(eigenmode.text, {end, 10 * modes.radiusOut});
      widest = std::max({widest, 10 * modes.radiusRear, 10 * modes.radiusOut});
      out.push_back(eigenmode);
    }
    Block tube{"tube: z cm, wall mm", {}};
    // One blank line after a wall breaks the drawn line but stays within the block; two would
    // start a new index in gnuplot and shift the blocks that follow.
    for (const double side : {1.0, -1.0}) {
      appendRow(tube.text, {start, side * bore});
      appendRow(tube.text, {end, side * bore});
      tube.text += '\n';
    }
    out.push_back(tube);
    Block mirrors{"mirrors: z cm, y mm", {}};
    const double sag = 0.02 * std::fabs(double(in.Lr));
    // The two mirrors face opposite ways: the edges of a concave rear mirror move to +sag, those
    // of a concave output mirror to Lr - sag.
    appendMirror(mirrors.text, 0, in.R1, 1, 1.25 * widest, sag);
    mirrors.text += '\n';
    appendMirror(mirrors.text, in.Lr, in.R2, -1, 1.25 * widest, sag);
    out.push_back(mirrors);
  }
  if (has(Stability)) {
    // The diagram covers at least -2 to 2 and grows to keep the design inside: g1 = 3 gives a
    // reach of 3.45.
    const double reach =
        std::max(2.0, 1.15 * std::max(std::fabs(double(s.g1)), std::fabs(double(s.g2))));
    Block upper{"stable, g1 > 0: g1, g2 low, g2 high", {}};
    Block lower{"stable, g1 < 0: g1, g2 low, g2 high", {}};
    Block hyperbola{"g1 g2 = 1: g1, g2", {}};
    // At g1 = 0 the product is 0 for whatever g2, so the stable strip there is cut off at the
    // reach. The loop's first point, g1 = 1/reach, has the same upper limit, so the fill joins
    // without a step.
    appendRow(upper.text, {0, 0, reach});
    appendRow(lower.text, {-reach, -1 / reach, 0});
    for (int i = 0; i <= 200; ++i) {
      // Equal ratios rather than equal steps spread the points evenly over both arms of the
      // hyperbola. With reach 2, i = 0, 100 and 200 give g1 = 0.5, 1 and 2. Since g stays at
      // 1/reach or above, 1 / g does not run off the diagram.
      const double g = std::pow(reach, 2.0 * i / 200 - 1);  // 1/reach ... reach
      appendRow(upper.text, {g, 0, 1 / g});
      appendRow(hyperbola.text, {g, 1 / g});
    }
    // Parts the two branches, which would otherwise be joined by a line across the diagram.
    hyperbola.text += '\n';
    // Runs downwards so that g1 still rises from -reach to -1/reach, in line with the rows before
    // and after the loop; the filled area needs its rows in order.
    for (int i = 200; i >= 0; --i) {
      const double g = -std::pow(reach, 2.0 * i / 200 - 1);
      appendRow(lower.text, {g, 1 / g, 0});
      appendRow(hyperbola.text, {g, 1 / g});
    }
    appendRow(lower.text, {0, -reach, 0});
    out.push_back(upper);
    out.push_back(lower);
    out.push_back(hyperbola);
    out.push_back({"design: g1, g2", {}});
    appendRow(out.back().text, {double(s.g1), double(s.g2)});
    Block samples{"tolerance samples: g1, g2", {}};
    for (const auto& [g1, g2] : samples_) appendRow(samples.text, {double(g1), double(g2)});
    // A row of NaN draws nothing but keeps the block a data set of its own. Without a row,
    // gnuplot's index would not count it and later panels would read the wrong block. The other
    // NaN rows below serve the same end.
    if (samples_.empty()) samples.text = "NaN NaN\n";
    out.push_back(samples);
  }
  if (has(Coupling)) {
    // Both scans get a block even when one has no columns, so their places do not depend on the
    // scan.
    for (const bool multimode : {false, true}) {
      Block scan{multimode ? "multimode scan: T2 %, P mW" : "TEM00 scan: T2 %, P mW", {}};
      for (const ScanColumn& column : trace_.scan) {
        if (column.multimode == multimode)
          appendRow(scan.text, {column.transmissionPercent, column.powerMw});
      }
      if (scan.text.empty()) scan.text = "NaN NaN\n";
      out.push_back(scan);
    }
    Block chosen{"chosen: T2 %, P mW", {}};
    // Without the power stage P and T2 are still 0 in the record and would show as a chosen point
    // at the origin.
    if (result_.reach.power) {
      appendRow(chosen.text, {100 * double(s.T2), double(s.P)});
    } else {
      chosen.text = "NaN NaN\n";
    }
    out.push_back(chosen);
    if (trace_.converged) {
      // T2 and P are read in step by one index, so P must hold at least as many values as T2. T2
      // is a fraction here and a percentage in the data: 0.015 becomes 1.5.
      const CouplingCurve& curve = *trace_.converged;
      Block converged{"converged model: T2 %, P mW", {}};
      for (std::size_t i = 0; i < curve.T2.size(); ++i)
        appendRow(converged.text, {100 * curve.T2[i], curve.P[i]});
      out.push_back(converged);
      Block optimum{"converged optimum: T2c %, P mW", {}};
      appendRow(optimum.text, {100 * curve.T2c, curve.Pc});
      out.push_back(optimum);
    }
  }
  if (has(GainLine)) {
    // The word struct is needed: inside this class, plain GainLine means the panel's enumerator,
    // which hides the type of that name.
    const struct GainLine& line = *trace_.line;
    Block gain{"gain: offset MHz, unsaturated 1/m, hole-burnt 1/m, threshold 1/m", {}};
    for (int i = 0; i <= kLineSteps; ++i) {
      const float x = float(kLineHalfWidth * (2.0 * i / kLineSteps - 1));
      const auto unsaturated = unsaturatedGain(line, x);
      const auto burnt = holeBurntGain(line, x);
      // The factor 100 turns 1/cm into 1/m. Where a gain has no value, NaN leaves a gap in its
      // curve while the other columns of the row are still drawn. The threshold is repeated on
      // each row so that it plots as a level line.
      appendRow(gain.text, {offsetMHz(x), unsaturated ? 100 * *unsaturated : NAN,
                            burnt ? 100 * *burnt : NAN, 100 * double(line.thresholdGain)});
    }
    out.push_back(gain);
    Block modes{"modes: offset MHz, intensity (saturation units)", {}};
    // The active modes are a half-open range: activeEnd itself is not included, and equal bounds
    // mean no mode, which the NaN row below then stands for.
    for (int k = line.firstActive; k < line.activeEnd; ++k) {
      appendRow(modes.text, {offsetMHz(line.modeOffset[std::size_t(k)]),
                             double(line.modeIntensity[std::size_t(k)])});
    }
    if (modes.text.empty()) modes.text = "NaN NaN\n";
    out.push_back(modes);
  }
  return out;
}

std::string DesignSheet::dataText() const {
  std::string text;
  bool first = true;
  for (const Block& block : blocks()) {
    // A block's text already ends its last line, so two more newlines make the two blank lines
    // that gnuplot takes as the start of the next index.
    if (!first) text += "\n\n";
    first = false;
    text += "# " + block.name + "\n" + block.text;
  }
  return text;
}

std::string DesignSheet::caption() const {
  const DesignState& s = result_.state;
  std::string text;
  for (const DesignValue& value : designValues()) {
    if (!value.given) continue;
    if (!text.empty()) text += ", ";
    // A unit of "1" marks a pure number and is left out of the text.
    text += quote(value.key, value.read(result_), value.unit == "1" ? "" : value.unit);
  }
  text += "\n";
  // Computed all the same, as the dialogue does, but said.
  if (const std::string_view unbuildable = unbuildableReason(result_.inputs);
      !unbuildable.empty()) {
    text += "not buildable: " + std::string(unbuildable) + " (" +
            quote("L", result_.inputs.L, "cm") + " > " + quote("Lr", result_.inputs.Lr, "cm") +
            "); computed all the same\n";
  }
  // Past a stop the later stages' values mean nothing, so the caption gives the reason and leaves
  // before quoting them.
  if (result_.verdict != DesignVerdict::Accepted) {
    text += "The design stops: " + stopReason(result_);
    return text;
  }
  // With the converged model alone the power stage did not run: its figures stand in.
  const bool dialogue = result_.reach.power;
  const ConvergedPower& converged = result_.converged.power;
  const bool multimode = dialogue ? isMultimode(s) : converged.multimode;
  // Names and figures switch together, so a figure of the converged model carries its trailing c.
  // Transmission and efficiency are fractions, shown as percentages. w0 comes from cm^2: w0sq =
  // 0.0009 gives 0.03 cm, or 300 µm.
  text += quote(dialogue ? "P" : "Pc", dialogue ? s.P : converged.P, "mW") + " at " +
          quote(dialogue ? "T2" : "T2c", 100 * (dialogue ? double(s.T2) : converged.T2), "%") +
          ", " + (multimode ? "multimode (TEM00 + TEM01)" : "TEM00") + ", " +
          quote(dialogue ? "N" : "Nc", dialogue ? s.N : converged.N, "") + " longitudinal modes; " +
          quote("Kmax", s.Kmax, "1/cm") + ", " +
          quote("w0", 1e4 * std::sqrt(double(s.w0sq)), "µm") + ", " + quote("θ", s.theta, "mrad") +
          ", " + quote("Utr", s.Utr, "V") + ", " +
          quote(dialogue ? "efficiency" : "efficiencyc",
                100 * (dialogue ? double(s.efficiency) : result_.converged.efficiency), "%");
  return text;
}

namespace {

// A gnuplot double-quoted string, where a line break may stand as \n.
std::string multilineQuoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '\n') {
      quoted += "\\n";
      continue;
    }
    // Both characters are special in a double-quoted gnuplot string: a bare quote would end it,
    // and a bare backslash would change the character after it.
    if (c == '"' || c == '\\') quoted.push_back('\\');
    quoted.push_back(c);
  }
  return quoted + "\"";
}

// The index in the data of the block whose name starts with `name`.
std::string indexOf(const std::vector<DesignSheet::Block>& blocks, std::string_view name) {
  // The first match wins, so a name must be long enough to tell blocks apart: "converged" alone
  // would find the model's curve and not its optimum. The place in the list is the index because
  // dataText() writes the blocks in this order.
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (std::string_view(blocks[i].name).substr(0, name.size()) == name) return std::to_string(i);
  }
  // A panel drawn from a block the data lacks would show another block's lines.
  throw std::logic_error("the design sheet has no data block " + std::string(name));
}

// Wraps a caption line for the page: at most `width` characters a line.
std::string wrappedForPage(const std::string& text, std::size_t width) {
  std::string out, line;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(" \n", start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The 1 is the blank before the word: at width 10, "power 12" and "mW" would make 11, so "mW"
    // starts a new line. A word longer than the width is not split but gets a line to itself.
    // Sizes are in bytes, so µ and θ count as two.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    // A line break in the text is kept even if the line has room left. The first test matters for
    // the last word, where end is the size of the text and no break follows.
    if (end < text.size() && text[end] == '\n') {
      out += line + "\n";
      line.clear();
    }
    start = end + 1;
  }
  return out + line;
}

}  // namespace

// Settings last from one panel to the next within a page, so a panel function ends by undoing
// those that would disturb the panels after it.
std::string DesignSheet::beamPanel(const std::vector<Block>& blocks) const {
  const DesignInputs& in = result_.inputs;
  const DesignState& s = result_.state;
  std::string p;
  p += "set title 'The beam in the resonator: TEM00 radius w(z), 1/e^2 intensity'\n";
  p += "set xlabel 'z, distance from the rear mirror, cm'\n";
  p += "set ylabel 'radius, mm'\n";
  p += "set key inside bottom center horizontal opaque box font ',8' maxrows 2\n";
  // The offsets are left, right, top and bottom: the large one at the bottom makes room for the
  // key, the one at the top for the radius labels.
  p += "set offsets graph 0.04, graph 0.04, graph 0.12, graph 0.45\n";
  // "first 0" ties the label to the mirror's z while "graph 0.97" keeps it near the top of the
  // frame whatever the radii are.
  p += "set label 1 " + plotQuoted("R1 = " + readable(in.R1) + " m") +
       " at first 0, graph 0.97 left font ',9'\n";
  p += "set label 2 " + plotQuoted("R2 = " + readable(in.R2) + " m") + " at first " +
       number(in.Lr) + ", graph 0.97 right font ',9'\n";
  if (const std::string_view unbuildable = unbuildableReason(in); !unbuildable.empty()) {
    p += "set label 4 " + plotQuoted("not buildable: " + std::string(unbuildable)) +
         " at graph 0.5, graph 0.88 center font ',10' tc rgb '#c0392b' front\n";
  }
  std::vector<std::string> series;
  // Looks for the block itself instead of repeating the condition in blocks(), so the script
  // cannot ask for a beam the data lacks.
  const bool beamKnown = std::any_of(blocks.begin(), blocks.end(),
                                     [](const Block& b) { return b.name.rfind("beam", 0) == 0; });
  if (beamKnown) {
    const std::string beam = indexOf(blocks, "beam");
    p += "set label 3 " +
         plotQuoted("w0 = " + readable(1e4 * std::sqrt(double(s.w0sq))) +
                    " µm at z = " + readable(s.z1) + " cm") +
         " at first " + number(s.z1) + ", first " + number(10 * std::sqrt(double(s.w0sq))) +
         " center offset 0, 1 font ',9' front\n";
    // The data holds only +w; the lower half is drawn from -$2, here as the other edge of the fill
    // and below as a line.
    series.push_back("data index " + beam +
                     " using 1:2:(-$2) with filledcurves lc rgb '#f4a6a6' fs transparent solid "
                     "0.5 title 'TEM00 beam, ±w(z)'");
    series.push_back("data index " + beam + " using 1:2 with lines lw 2 lc rgb '#c0392b' notitle");
    series.push_back("data index " + beam +
                     " using 1:(-$2) with lines lw 2 lc rgb '#c0392b' notitle");
    series.push_back("data index " + indexOf(blocks, "waist") +
                     " using 1:2 with points pt 9 ps 1.2 lc rgb '#1f3f78' title 'waist'");
  } else {
    p += "set label 3 'no TEM00 beam: the resonator does not hold one' at graph 0.5, graph 0.5 "
         "center\n";
  }
  const bool eigenmodeKnown = std::any_of(blocks.begin(), blocks.end(), [](const Block& b) {
    return b.name.rfind("eigenmode", 0) == 0;
  });
  if (eigenmodeKnown) {
    const std::string eigenmode = indexOf(blocks, "eigenmode");
    series.push_back("data index " + eigenmode +
                     " using 1:2 with points pt 7 ps 1.2 lc rgb '#2e7d32' title "
                     "'eigenmode at the stops, ±w (physical model)'");
    series.push_back("data index " + eigenmode +
                     " using 1:(-$2) with points pt 7 ps 1.2 lc rgb '#2e7d32' notitle");
  }
  series.push_back("data index " + indexOf(blocks, "tube") +
                   " using 1:2 with lines lw 3 lc rgb '#555555' title 'tube wall, ±D/2'");
  series.push_back("data index " + indexOf(blocks, "mirrors") +
                   " using 1:2 with lines lw 4 lc rgb '#1f5fa8' title 'mirrors (curvature "
                   "exaggerated)'");
  p += "plot ";
  // Joins the series into one plot command, with a backslash to carry it over the line end. The
  // tube and mirrors are in the list in either case, so the command is not empty.
  for (std::size_t i = 0; i < series.size(); ++i) p += (i ? ", \\\n     " : "") + series[i];
  p += "\nunset label\nset offsets 0, 0, 0, 0\n";
  return p;
}

std::optional<DesignSheet::Window> DesignSheet::cloudWindow() const {
  if (samples_.empty()) return std::nullopt;
  // Starting from the design's own point makes sure that it lies inside the window, even when the
  // samples are all to one side of it.
  Window w{double(result_.state.g1), double(result_.state.g1), double(result_.state.g2),
           double(result_.state.g2)};
  for (const auto& [g1, g2] : samples_) {
    w.g1Low = std::min(w.g1Low, double(g1));
    w.g1High = std::max(w.g1High, double(g1));
    w.g2Low = std::min(w.g2Low, double(g2));
    w.g2High = std::max(w.g2High, double(g2));
  }
  // A cloud that fills an eighth of the diagram's width or more is seen there.
  const double span = std::max(w.g1High - w.g1Low, w.g2High - w.g2Low);
  // Written as "not less" so that a span that is NaN also falls back to the whole diagram.
  if (!(span < kSmallCloud)) return std::nullopt;
  // The smallest pad keeps the window open when the samples coincide with the design: span 0 still
  // gives 0.01 across. A span of 0.1 gets a pad of 0.025 on both sides, 0.15 in all.
  const double pad = std::max(0.25 * span, 0.005);
  const double g1Middle = (w.g1Low + w.g1High) / 2, g2Middle = (w.g2Low + w.g2High) / 2;
  const double half = span / 2 + pad;
  return Window{g1Middle - half, g1Middle + half, g2Middle - half, g2Middle + half};
}

std::string DesignSheet::stabilityPanel(const std::vector<Block>& blocks) const {
  std::string p;
  // A small cloud of tolerance samples is a speck on the whole diagram: the
  // panel zooms to it (and the design), a square window on both g.
  const std::optional<Window> zoom = cloudWindow();
  if (zoom) {
    p += "set title 'Stability diagram, zoomed to the tolerance samples: stable where 0 ≤ "
         "g1·g2 < 1'\n";
    p += "set xrange [" + number(zoom->g1Low) + ":" + number(zoom->g1High) + "]\n";
    p += "set yrange [" + number(zoom->g2Low) + ":" + number(zoom->g2High) + "]\n";
  } else {
    p += "set title 'Stability diagram: stable where 0 ≤ g1·g2 < 1'\n";
  }
  p += "set xlabel 'g1 = 1 − Lr/R1 (rear mirror)'\n";
  p += "set ylabel 'g2 = 1 − Lr/R2 (output mirror)'\n";
  p += "set key inside bottom right opaque box font ',8'\n";
  p += "set xzeroaxis lc rgb '#888888'\nset yzeroaxis lc rgb '#888888'\n";
  // These marks have fixed places on the whole diagram and could fall outside a zoomed window.
  if (!zoom) {
    // The three named resonators follow from g = 1 - Lr/R with equal mirrors: flat ones give 1, R
    // = Lr gives 0 and R = Lr/2 gives -1. The label of the curve sits on it, as 1.6 * 0.625 = 1.
    p += "set label 11 'planar' at first 1, first 1 offset 0.6, 0.6 font ',9' front\n";
    p += "set label 12 'confocal' at first 0, first 0 offset 0.6, 0.6 font ',9' front\n";
    p += "set label 13 'concentric' at first -1, first -1 offset 0.6, -0.9 font ',9' front\n";
    p += "set label 14 'g1·g2 = 1' at first 1.6, first 0.625 offset 0.5, 0.5 font ',9' front\n";
  }
  const std::string upper = indexOf(blocks, "stable, g1 > 0");
  const std::string lower = indexOf(blocks, "stable, g1 < 0");
  // Later series are drawn over earlier ones, so the filled areas come first and the design's
  // point last.
  std::string s = "plot data index " + upper +
                  " using 1:2:3 with filledcurves lc rgb '#cfe3f5' title 'stable', \\\n"
                  "     data index " +
                  lower + " using 1:2:3 with filledcurves lc rgb '#cfe3f5' notitle, \\\n";
  s += "     data index " + indexOf(blocks, "g1 g2 = 1") +
       " using 1:2 with lines lc rgb '#1f5fa8' notitle, \\\n";
  // '+' is gnuplot's built-in source of sample points and needs no data block; constant
  // coordinates put its samples on one spot.
  s += "     '+' using (0):(0) with points pt 6 lc rgb '#444444' notitle, \\\n";
  s += "     '+' using (1):(1) with points pt 6 lc rgb '#444444' notitle, \\\n";
  s += "     '+' using (-1):(-1) with points pt 6 lc rgb '#444444' notitle, \\\n";
  if (!samples_.empty()) {
    // The leading 40 in the colour is its transparency, so places where many samples overlap look
    // darker.
    s += "     data index " + indexOf(blocks, "tolerance samples") +
         " using 1:2 with points pt 7 ps 0.4 lc rgb '#401f3f78' title 'tolerance samples', \\\n";
  }
  s += "     data index " + indexOf(blocks, "design") +
       " using 1:2 with points pt 7 ps 1.5 lc rgb '#c0392b' title " +
       plotQuoted("design (g1 = " + readable(result_.state.g1) +
                  ", g2 = " + readable(result_.state.g2) + ")") +
       "\n";
  // Two samples are enough for the fixed marks, which would otherwise be drawn a hundred times
  // over. The count goes back to 100 after the plot.
  p += "set samples 2\n" + s + "unset label\n";
  p += "unset xzeroaxis\nunset yzeroaxis\nset samples 100\n";
  if (zoom) p += "set xrange [*:*]\nset yrange [*:*]\n";
  return p;
}

std::string DesignSheet::couplingPanel(const std::vector<Block>& blocks) const {
  // The multimode block is there even without multimode columns, so the scan decides whether the
  // series and its key entry appear.
  const bool multimode = std::any_of(trace_.scan.begin(), trace_.scan.end(),
                                     [](const ScanColumn& c) { return c.multimode; });
  std::string p;
  p += "set title 'Coupling: output power against output-mirror transmission'\n";
  p += "set xlabel 'T2, output-mirror transmission, %'\n";
  p += "set ylabel 'P, output power, mW'\n";
  p += "set key inside top right opaque box font ',8'\n";
  // Power starts at 0, and the large offset at the top leaves the key clear of the points.
  p += "set yrange [0:*]\nset offsets graph 0.05, graph 0.05, graph 0.75, 0\n";
  // A doubled quote stands for an apostrophe within a single-quoted gnuplot string.
  p += "plot data index " + indexOf(blocks, "TEM00 scan") +
       " using 1:2 with points pt 7 ps 1 lc rgb '#1f5fa8' title 'the dialogue''s TEM00 scan'";
  if (multimode) {
    // 2.25 is 1.5²: a table value of 4.5 mW is drawn at 2 mW, where it can be compared with the
    // chosen P.
    p += ", \\\n     data index " + indexOf(blocks, "multimode scan") +
         " using 1:($2 / 2.25) with points pt 5 ps 1 lc rgb '#2e8b57' title 'the multimode "
         "re-scan (its table''s P ÷ 1.5², on the scale of P)'";
  }
  if (result_.reach.power) {
    p += ", \\\n     data index " + indexOf(blocks, "chosen") +
         " using 1:2 with points pt 3 ps 2.5 lw 2 lc rgb '#c0392b' title " +
         plotQuoted("chosen: T2 = " + readable(100 * double(result_.state.T2)) +
                    " %, P = " + readable(result_.state.P) + " mW");
  }
  if (trace_.converged) {
    p += ", \\\n     data index " + indexOf(blocks, "converged model") +
         " using 1:2 with lines lw 2 lc rgb '#8e44ad' title " +
         plotQuoted(std::string("converged model, P(T2)") +
                    (trace_.converged->multimode ? ", multimode" : ", TEM00"));
    p += ", \\\n     data index " + indexOf(blocks, "converged optimum") +
         " using 1:2 with points pt 4 ps 2 lw 2 lc rgb '#8e44ad' title " +
         plotQuoted("converged optimum: T2c = " + readable(100 * trace_.converged->T2c) +
                    " %, P = " + readable(trace_.converged->Pc) + " mW");
  }
  p += "\nset offsets 0, 0, 0, 0\nset yrange [*:*]\n";
  return p;
}

std::string DesignSheet::gainPanel(const std::vector<Block>& blocks) const {
  const std::string gain = indexOf(blocks, "gain");
  std::string p;
  p += "set title 'The gain line and its longitudinal modes at the chosen T2'\n";
  p += "set xlabel 'frequency offset from the line centre, MHz'\n";
  p += "set ylabel 'gain, 1/m'\n";
  p += "set y2label 'mode intensity, saturation units'\n";
  const struct GainLine& line = *trace_.line;
  float loudest = 0;
  for (int k = line.firstActive; k < line.activeEnd; ++k)
    loudest = std::max(loudest, line.modeIntensity[std::size_t(k)]);
  p += "set ytics nomirror\nset y2tics\nset yrange [0:*]\n";
  // The strongest mode reaches 1 / 1.6, or about 62 %, of the height, which leaves room for the
  // key. With no positive intensity the upper end is left to gnuplot, as 0 to 0 would be no range.
  p += loudest > 0 ? "set y2range [0:" + number(1.6 * double(loudest)) + "]\n"
                   : "set y2range [0:*]\n";
  p += "set key inside top left opaque box font ',8'\n";
  p += "set offsets 0, 0, graph 0.45, 0\n";
  p += "plot data index " + gain +
       " using 1:2 with lines lw 2 lc rgb '#1f5fa8' title 'unsaturated gain', \\\n";
  p += "     data index " + gain +
       " using 1:3 with lines lw 2 lc rgb '#e67e22' title 'hole-burnt gain (steady state)', "
       "\\\n";
  p += "     data index " + gain +
       " using 1:4 with lines dt 2 lw 2 lc rgb '#444444' title 'threshold', \\\n";
  p += "     data index " + indexOf(blocks, "modes") +
       " using 1:2 axes x1y2 with impulses lw 3 lc rgb '#c0392b' title 'longitudinal modes "
       "(right axis)'\n";
  // The right-hand axis belongs to this panel alone, so it is taken down and the left tics are
  // mirrored again.
  p += "unset y2tics\nunset y2label\nset ytics mirror\nset yrange [*:*]\nset offsets 0, 0, 0, 0\n";
  return p;
}

std::string DesignSheet::scriptText(const std::string& dataPath, const std::string& outputPath,
                                    PlotFormat format) const {
  const std::vector<Block> all = blocks();
  std::string s;
  if (format == PlotFormat::Svg) {
    s += "set terminal svg size 1400,1050 dynamic font 'sans,11' background rgb 'white'\n";
  } else {
    s += "set terminal pngcairo size 1400,1050 font 'sans,10' background rgb 'white'\n";
  }
  s += "set encoding utf8\n";
  s += "set output " + plotQuoted(outputPath) + "\n";
  // Keeps characters such as ^ and _ in titles and labels as they are, instead of setting what
  // follows as superscript or subscript.
  s += "set termoption noenhanced\n";
  s += "set grid back lc rgb '#dddddd'\n";
  s += "data = " + plotQuoted(dataPath) + "\n";
  int panels = 0;
  for (int panel = 0; panel < kPanels; ++panel) panels += has(Panel(panel)) ? 1 : 0;
  // One panel fills the page, two stand side by side, and three or four share a grid of two by
  // two.
  const int rows = panels > 2 ? 2 : 1, columns = panels > 1 ? 2 : 1;
  // The caption is wrapped first because its number of lines sets the lower margin: three lines
  // give bottom = 0.105, the caption at 0.095 and the panels from 0.165 up. this-> is needed as
  // the local variable hides the method.
  const std::string caption = wrappedForPage(this->caption(), 150);
  const long captionLines = 1 + std::count(caption.begin(), caption.end(), '\n');
  const double bottom = 0.03 + 0.025 * double(captionLines);
  s += "set label 100 " + multilineQuoted(caption) + " at screen 0.02, screen " +
       number(bottom - 0.01) + " left font ',10'\n";
  s += "set multiplot layout " + std::to_string(rows) + "," + std::to_string(columns) +
       " title 'hene design sheet' font ',14' margins 0.07, 0.93, " + number(bottom + 0.06) +
       ", 0.92 spacing 0.1, 0.12\n";
  // gnuplot draws the caption's label along with a plot, so one is needed even here. The constant
  // 2 lies outside the range 0 to 1, which leaves the frame empty.
  if (panels == 0) {
    s += "unset border\nunset tics\nunset grid\nset xrange [0:1]\nset yrange [0:1]\n"
         "set title 'the design stops before the resonator'\nplot 2 notitle\n";
  }
  bool captionShown = false;
  auto next = [&](const std::string& panel) {
    s += panel;
    // The label is tied to the page but drawn again with each plot, so it is removed once the
    // first panel has shown it.
    if (!captionShown) {
      s += "unset label 100\n";
      captionShown = true;
    }
  };
  if (has(Beam)) next(beamPanel(all));
  if (has(Stability)) next(stabilityPanel(all));
  if (has(Coupling)) next(couplingPanel(all));
  if (has(GainLine)) next(gainPanel(all));
  s += "unset multiplot\n";
  return s;
}

GnuplotOutcome drawDesignSheet(const DesignResult& result, const DesignTrace& trace,
                               std::vector<std::pair<float, float>> samples, PlotFormat format,
                               ReplacingFile& picture) {
  DesignSheet sheet(result, trace);
  // Must come before both texts: the samples fill a data block and also decide whether the
  // stability panel zooms.
  sheet.addSamples(std::move(samples));
  // The script is made in a callback because it has to name the data and picture files, and
  // runGnuplot supplies those names.
  return runGnuplot(
      [&](const std::string& dataName, const std::string& pictureName) {
        return sheet.scriptText(dataName, pictureName, format);
      },
      sheet.dataText(), picture);
}

}  // namespace hene
