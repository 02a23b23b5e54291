#include "physical/edge_wave.h"

#include <cmath>
#include <numbers>

namespace hene {

namespace {

// The tail of the Fresnel integral, the integral of exp(i pi s^2 / 2) from t to
// infinity, for t >= 0.
std::complex<double> fresnelTail(double t) {
  const std::complex<double> i(0, 1), half(0.5, 0.5);
  if (t < 2.5) {
    // The power series of the integral from 0 to t (terms below 1e4: ten digits kept
    // well beyond what the edge needs).
    std::complex<double> term = t, sum = 0;
    const std::complex<double> factor = i * (std::numbers::pi / 2) * t * t;
    for (int n = 0; n < 200 && std::abs(term) > 1e-18 * (1 + std::abs(sum)); ++n) {
      sum += term / double(2 * n + 1);
      term *= factor / double(n + 1);
    }
    return half - sum;
  }
  if (t >= 6) {
    // erfc's asymptotic series: exp(i pi t^2 / 2) i / (pi t) sum (2k-1)!! / (i pi t^2)^k,
    // its terms below 1e-12 by the twelfth.
    const std::complex<double> ratio = 1.0 / (i * std::numbers::pi * t * t);
    std::complex<double> term = 1, sum = 0;
    for (int k = 0; k < 14; ++k) {
      sum += term;
      term *= double(2 * k + 1) * ratio;
    }
    return std::polar(1.0, std::numbers::pi * t * t / 2) * i / (std::numbers::pi * t) * sum;
  }
  // erfc's continued fraction along the line where exp(-w^2) is a phase.
  const std::complex<double> root =
      std::sqrt(std::numbers::pi / 2) * std::polar(1.0, -std::numbers::pi / 4);
  const std::complex<double> w = root * t;
  std::complex<double> fraction = w;
  for (int k = 120; k >= 1; --k) fraction = w + (k / 2.0) / fraction;
  return std::polar(1.0, std::numbers::pi * t * t / 2) / (2.0 * root * fraction);
}

}  // namespace

std::complex<double> edgeWave(double t) {
  const std::complex<double> onePlusI(1, 1);
  if (t >= 0) return 1.0 - fresnelTail(t) / onePlusI;
  return fresnelTail(-t) / onePlusI;
}

}  // namespace hene
