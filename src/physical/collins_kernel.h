#pragma once
// The Collins (Huygens–Fresnel) kernel of a paraxial ABCD system in cylindrical
// coordinates, for one azimuthal order, discretised on Gauss–Legendre nodes of
// a disc: the matrix that maps a field at the nodes of one plane to the nodes
// of the next. Lengths in cm.

#include <Eigen/Dense>

#include <complex>
#include <vector>

namespace hene {

struct Abcd {
  double A = 1, B = 0, C = 0, D = 1;
};

// The system `later` after `earlier`.
Abcd operator*(const Abcd& later, const Abcd& earlier);
Abcd freeSpace(double length);
// A mirror of radius `radius` (cm), concave positive; infinite for a flat one.
Abcd mirror(double radius);

// Nodes and weights of an n-point Gauss–Legendre rule on [0, radius], with
// the barycentric weights that interpolate a smooth function of r through them.
struct RadialRule {
  double radius = 0;
  std::vector<double> r, w, barycentric;
};
RadialRule radialRule(double radius, int points);

// Evaluates at r the polynomial through (rule.r[j], values[j]).
std::complex<double> interpolate(const RadialRule& rule, const Eigen::VectorXcd& values, double r);

// The Nystrom matrix of the kernel of `system` for orders 0 and 1, from the
// nodes of `in` to those of `out`, each side scaled by sqrt(w r): a field
// sampled as sqrt(w_j r_j) u(r_j) maps to sqrt(w_i r_i) u'(r_i), so products
// of these matrices are the discretised cascade and the power is the squared
// norm. B must not vanish. Order 1 is left empty without withOrder1.
struct OrderMatrices {
  Eigen::MatrixXcd order0, order1;
};
OrderMatrices collinsMatrices(const Abcd& system, const RadialRule& in, const RadialRule& out,
                              double lambda, bool withOrder1 = true);

// The same matrices as diag(left) core diag(right), the core real (the Bessel
// functions) and, on one rule, symmetric: half the memory a product reads.
struct KernelFactors {
  Eigen::VectorXcd left0, left1, right;
  Eigen::MatrixXd core0, core1;
};
KernelFactors collinsFactors(const Abcd& system, const RadialRule& in, const RadialRule& out,
                             double lambda, bool withOrder1 = true);

// The order-0 matrix of collinsMatrices applied to each column of `samples`
// without forming it: for kernels used once on a few fields, where building
// and storing the matrix would cost more than the product.
Eigen::MatrixXcd collinsApplied(const Abcd& system, const RadialRule& in, const RadialRule& out,
                                double lambda, const Eigen::MatrixXcd& samples);
// The same with J0 to 5e-14 (FastBessel0) at about half the cost: for sums
// of intensities whose accuracy is far coarser than the kernel's.
Eigen::MatrixXcd collinsAppliedFast(const Abcd& system, const RadialRule& in, const RadialRule& out,
                                    double lambda, const Eigen::MatrixXcd& samples);

// The field's samples u(r_j) as the scaled vector sqrt(w_j r_j) u(r_j) and back.
Eigen::VectorXcd scaled(const RadialRule& rule, const Eigen::VectorXcd& field);
Eigen::VectorXcd unscaled(const RadialRule& rule, const Eigen::VectorXcd& samples);

}  // namespace hene
