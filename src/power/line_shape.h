#pragma once
// The two numerical line-shape sums of the output-power stage: the unsaturated
// Voigt-type profile and the gain with the holes burnt by the mode table.
// Offsets are in the normalised units x = 2 sqrt(ln 2) (nu - nu0) / dnuD.

#include <cstddef>
#include <vector>

namespace hene {

class PowerObserver;

// The abscissae t_j of the integration over velocity groups, from -2 + h/2 in
// steps h = 4/n, n = 4/voigtA (stored single precision, in general not whole),
// for j = 0 ... floor(n): floor(n) + 1 points, not symmetric about zero. The
// Gaussian weights exp(-t_j^2) depend on t_j only, so they are kept with it.
struct IntegrationGrid {
  float voigtA = 0;
  double aSquared = 0;        // voigtA^2, unstored inside every formula
  std::vector<float> t;       // abscissae, stored single
  std::vector<float> weight;  // exp(-(t^2)), stored single
};

// voigtA = 0 is a division by zero (fault 11); a negative voigtA gives a grid
// without points.
IntegrationGrid makeIntegrationGrid(float voigtA);

// The raw unsaturated sum S(x) (multiply by gainNorm for a gain per cm).
float lineShapeSum(const IntegrationGrid& grid, float x);

// The hole-burnt gain per cm at x. Every one of the modeCount entries burns its
// two holes at +-offset with its last stored intensity, dropped entries too.
// Advances progressCount by one per grid point and tells the observer once,
// after the last (or after each point, in a sum that faults).
float saturatedGain(const IntegrationGrid& grid, float gainNorm, int modeCount,
                    const float* modeOffset, const float* modeIntensity, float x,
                    float& progressCount, PowerObserver& observer);

// The shape of the two holes of every mode at every grid point,
// 1/(a^2 + (f_m - t_j)^2) + 1/(a^2 + (t_j + f_m)^2). It depends on the grid and
// the offsets only, not on the intensities, so the relaxation computes it once
// per mode table instead of at every call. Mode by mode, the grid points of a
// mode side by side, each row padded with zeros to a whole number of lanes:
// one loop runs over all the points of a mode at once.
class HoleShapes {
 public:
  static constexpr std::size_t lanes = 4;
  // The length of a row for `points` grid points.
  static std::size_t stride(std::size_t points) { return (points + lanes - 1) / lanes * lanes; }

  // Recomputed only when the grid or the offsets differ from the last call.
  // values[m * stride(points) + j].
  const double* forTable(const IntegrationGrid& grid, int modeCount, const float* modeOffset);
  // Room for the saturation sums of one call, `length` floats.
  float* sums(std::size_t length) {
    if (sums_.size() < length) sums_.resize(length);
    return sums_.data();
  }

 private:
  std::vector<float> offsets_;
  std::vector<float> t_;
  double aSquared_ = 0;
  std::vector<double> values_;
  std::vector<float> sums_;
};

// The same sum with the hole shapes taken from `holes` (the same values, so
// the same result bit for bit).
float saturatedGain(const IntegrationGrid& grid, HoleShapes& holes, float gainNorm, int modeCount,
                    const float* modeOffset, const float* modeIntensity, float x,
                    float& progressCount, PowerObserver& observer);

}  // namespace hene
