#pragma once
// A gap–mirror–gap segment between two passes of the tube with its stop cut on
// both sides, for a gap of high Fresnel number: the tube after the whole
// segment without the second cut (one Collins kernel of the tube's own Fresnel
// number) less what the second cut takes away, the field the gap sends just
// outside the stop as the tube would have carried it back in. Only the stop's
// edge zone, a few of the gap's Fresnel zones wide, takes part in the second
// term, so neither term's cost grows with the gap's Fresnel number.

#include <Eigen/Dense>

#include <array>
#include <memory>
#include <vector>

#include "physical/collins_kernel.h"

namespace hene {

// Whether a gap's B is positive and its Fresnel number high enough that the
// edge zone is a small part of the stop.
bool spillApplies(const Abcd& gap, double stop, double lambda);

// What the gap sends outside the stop as the tube carries it back in, per unit
// of the field arriving over the stop's edge zone, built on one rule's nodes
// and kept from one node count to the next.
struct StopSpill {
  RadialRule rule;   // the nodes the carried field is on
  RadialRule local;  // the arriving field's own nodes over the edge zone
  // Per order, the carried field u(r) at the rule's nodes from the arriving
  // one at the local nodes, as basis times weights to its numerical rank
  // (what is dropped is below 1e-15 of the whole): the edge zone's field
  // reaches the far stop through few of the tube's degrees of freedom.
  std::array<Eigen::MatrixXcd, 2> basis, weights;
};
std::shared_ptr<const StopSpill> stopSpill(const Abcd& gap, const Abcd& tube, double stop,
                                           double lambda, const RadialRule& rule);

// The second term as U V (n x r, r x n, r the carried field's rank) on the
// rule's scaled samples, orders 0 and 1: tube * cut * gap * cut =
// collinsMatrices(tube * gap) - U V.
struct SpillCorrection {
  Eigen::MatrixXcd U, V;
};
std::array<SpillCorrection, 2> spillCorrections(const StopSpill& spill, const RadialRule& rule);

}  // namespace hene
