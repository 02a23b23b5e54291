#include "physical/bessel_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace hene {

namespace {

constexpr double kStep = Bessel0::kStep;
constexpr int kEntries = Bessel0::kEntries;

// Per entry: J0, J0', J0'', J1, J1', J1'' (the derivatives from Bessel's
// equation, y'' = -y'/x - (1 - m^2/x^2) y, their limits at 0).
struct Table {
  std::vector<double> values;
  std::vector<double> values0;  // J0, J0', J0'' alone
  Table() : values(6 * std::size_t(kEntries + 1)), values0(3 * std::size_t(kEntries + 1)) {
    for (int i = 0; i <= kEntries; ++i) {
      const double x = i * kStep, j0 = ::j0(x), j1 = ::j1(x);
      double* entry = &values[6 * std::size_t(i)];
      entry[0] = j0;
      entry[1] = -j1;
      entry[3] = j1;
      if (i == 0) {
        entry[2] = -0.5;
        entry[4] = 0.5;
        entry[5] = 0;
      } else {
        entry[2] = -j0 + j1 / x;
        entry[4] = j0 - j1 / x;
        entry[5] = -entry[4] / x - (1 - 1 / (x * x)) * j1;
      }
      for (int k = 0; k < 3; ++k) values0[3 * std::size_t(i) + k] = entry[k];
    }
  }
};

const Table& builtTable() {
  static const Table built;
  return built;
}

// Beyond the table Hankel's asymptotic expansion, its first omitted terms
// below 1e-18 there: a tenth of the library's cost, which is most of a
// kernel's on a gap of high Fresnel number.
BesselPair asymptoticBessel(double x) {
  const double inverse = 1 / x, square = inverse * inverse;
  const double p0 = 1 - square * (9.0 / 128 - square * 3675.0 / 32768);
  const double q0 = -inverse * (1.0 / 8 - square * (75.0 / 1024 - square * 59535.0 / 262144));
  const double p1 = 1 + square * (15.0 / 128 - square * 4725.0 / 32768);
  const double q1 = inverse * (3.0 / 8 - square * (105.0 / 1024 - square * 72765.0 / 262144));
  const double amplitude = std::sqrt(2 / (std::numbers::pi * x));
  // cos and sin of x - pi/4; those of x - 3 pi/4 follow.
  const double c = std::cos(x), s = std::sin(x), half = std::numbers::sqrt2 / 2;
  const double cos0 = half * (c + s), sin0 = half * (s - c);
  return {amplitude * (p0 * cos0 - q0 * sin0), amplitude * (p1 * sin0 + q1 * cos0)};
}

// The quintic Hermite interpolant on [0, 1] in t from value, slope and
// curvature (per unit of t) at both ends, as the coefficients of t^0 ... t^5
// (long double, so that the cancellation in the higher ones costs nothing).
void monomials(long double a0, long double a1, long double a2, long double b0, long double b1,
               long double b2, double* c) {
  c[0] = static_cast<double>(a0);
  c[1] = static_cast<double>(a1);
  c[2] = static_cast<double>(a2);
  c[3] = static_cast<double>(-10 * a0 - 6 * a1 - 3 * a2 + 10 * b0 - 4 * b1 + b2);
  c[4] = static_cast<double>(15 * a0 + 8 * a1 + 3 * a2 - 15 * b0 + 7 * b1 - 2 * b2);
  c[5] = static_cast<double>(-6 * a0 - 3 * a1 - a2 + 6 * b0 - 3 * b1 + b2);
}

// The table's J0 intervals in monomial form, then the expansion's beyond it
// at steps of 1/16 (a quintic's error there below 3e-14) out to 8192.
struct Monomials {
  std::vector<double> values, far;
  Monomials() : values(6 * std::size_t(kEntries)), far(6 * std::size_t(FastBessel0::kFarEntries)) {
    const std::vector<double>& table = builtTable().values0;
    const long double h = kStep;
    for (int i = 0; i < kEntries; ++i) {
      const double* a = &table[3 * std::size_t(i)];
      const double* b = a + 3;
      monomials(a[0], h * a[1], h * h / 2 * a[2], b[0], h * b[1], h * h / 2 * b[2],
                &values[6 * std::size_t(i)]);
    }
    const long double g = FastBessel0::kFarStep;
    auto entry = [](double x) {
      const BesselPair bessel = asymptoticBessel(x);
      return std::array<long double, 3>{bessel.j0, -bessel.j1, -bessel.j0 + bessel.j1 / x};
    };
    std::array<long double, 3> a = entry(kEntries * kStep);
    for (int i = 0; i < FastBessel0::kFarEntries; ++i) {
      const std::array<long double, 3> b =
          entry(kEntries * kStep + (i + 1) * FastBessel0::kFarStep);
      monomials(a[0], g * a[1], g * g / 2 * a[2], b[0], g * b[1], g * g / 2 * b[2],
                &far[6 * std::size_t(i)]);
      a = b;
    }
  }
};

}  // namespace

BesselPair tabulatedBessel(double x) {
  const Table& table = builtTable();
  const double position = x / kStep;
  const int i = static_cast<int>(position);
  if (i >= kEntries) return asymptoticBessel(x);
  const double t = position - i, t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
  // Quintic Hermite on [i, i + 1]: value, slope and curvature at both ends.
  const double value0 = 1 - 10 * t3 + 15 * t4 - 6 * t5, value1 = 10 * t3 - 15 * t4 + 6 * t5;
  const double slope0 = (t - 6 * t3 + 8 * t4 - 3 * t5) * kStep;
  const double slope1 = (-4 * t3 + 7 * t4 - 3 * t5) * kStep;
  const double curve0 = (t2 - 3 * t3 + 3 * t4 - t5) / 2 * kStep * kStep;
  const double curve1 = (t3 - 2 * t4 + t5) / 2 * kStep * kStep;
  const double* a = &table.values[6 * std::size_t(i)];
  const double* b = a + 6;
  return {
      value0 * a[0] + slope0 * a[1] + curve0 * a[2] + value1 * b[0] + slope1 * b[1] + curve1 * b[2],
      value0 * a[3] + slope0 * a[4] + curve0 * a[5] + value1 * b[3] + slope1 * b[4] +
          curve1 * b[5]};
}

double tabulatedBessel0(double x) { return Bessel0()(x); }

Bessel0::Bessel0() : values_(builtTable().values0.data()) {}

FastBessel0::FastBessel0() {
  static const Monomials built;
  coefficients_ = built.values.data();
  far_ = built.far.data();
}

void FastBessel0::row(double x, const double* r, int first, int last, double* out) const {
  using Pair = double __attribute__((vector_size(16)));
  int j = first;
  // Four at a time where all four lie in the table: two independent Horner
  // chains interleaved, whose latencies overlap.
  for (; j + 3 < last; j += 4) {
    const double position0 = x * r[j] * 64, position1 = x * r[j + 1] * 64;
    const double position2 = x * r[j + 2] * 64, position3 = x * r[j + 3] * 64;
    const int i0 = static_cast<int>(position0), i1 = static_cast<int>(position1);
    const int i2 = static_cast<int>(position2), i3 = static_cast<int>(position3);
    if (std::max(std::max(i0, i1), std::max(i2, i3)) >= Bessel0::kEntries) break;
    const double* c0 = &coefficients_[6 * std::size_t(i0)];
    const double* c1 = &coefficients_[6 * std::size_t(i1)];
    const double* c2 = &coefficients_[6 * std::size_t(i2)];
    const double* c3 = &coefficients_[6 * std::size_t(i3)];
    const Pair t01 = {position0 - i0, position1 - i1}, t23 = {position2 - i2, position3 - i3};
    Pair value01 = Pair{c0[5], c1[5]}, value23 = Pair{c2[5], c3[5]};
    for (int k = 4; k >= 0; --k) {
      value01 = Pair{c0[k], c1[k]} + t01 * value01;
      value23 = Pair{c2[k], c3[k]} + t23 * value23;
    }
    out[j] = value01[0];
    out[j + 1] = value01[1];
    out[j + 2] = value23[0];
    out[j + 3] = value23[1];
  }
  for (; j + 1 < last; j += 2) {
    const double position0 = x * r[j] * 64, position1 = x * r[j + 1] * 64;
    const int i0 = static_cast<int>(position0), i1 = static_cast<int>(position1);
    if (i0 >= Bessel0::kEntries || i1 >= Bessel0::kEntries) {
      out[j] = (*this)(x * r[j]);
      out[j + 1] = (*this)(x * r[j + 1]);
      continue;
    }
    const double* c0 = &coefficients_[6 * std::size_t(i0)];
    const double* c1 = &coefficients_[6 * std::size_t(i1)];
    const Pair t = {position0 - i0, position1 - i1};
    Pair value = Pair{c0[5], c1[5]};
    for (int k = 4; k >= 0; --k) value = Pair{c0[k], c1[k]} + t * value;
    out[j] = value[0];
    out[j + 1] = value[1];
  }
  for (; j < last; ++j) out[j] = (*this)(x * r[j]);
}

double Bessel0::asymptoticBessel0(double x) { return asymptoticBessel(x).j0; }

}  // namespace hene
