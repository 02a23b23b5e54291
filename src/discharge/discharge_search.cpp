/*
 * Finds the discharge of largest gain by climbing along p, delta and Ir in turn, pass after pass,
 * until a pass brings no further gain. One Search object serves one run and carries the point, the
 * signed steps and the evaluation count from each line search to the next.
 */
#include "discharge/discharge_search.h"

#include "base/checked.h"

namespace hene {

constexpr FaultPlaces place{21};  // this file's number in the fault report (README)

namespace {

class Search {
 public:
  Search(float D, DischargePoint start, SearchSteps steps, long maxEvaluations,
         GainFunction gainFunction)
      : D_(D),
        point_(start),
        steps_(steps),
        maxEvaluations_(maxEvaluations),
        gainFunction_(gainFunction) {}

  SearchResult run(PassObserver& observer) {
    float Kmax = 0;
    int passes = 0;
    for (;;) {
      ++passes;
      float bestGain = gain();
      observer.passStarted(state(passes, bestGain, Kmax));
      if (!lineSearch(point_.p, steps_.p, bestGain) ||
          !lineSearch(point_.delta, steps_.delta, bestGain) ||
          !lineSearch(point_.Ir, steps_.Ir, bestGain)) {
        return result(SearchEnd::TooLong, Kmax, passes);
      }
      observer.passEnded(state(passes, bestGain, Kmax));
      // Trial points may stray outside the physical range on the way; the
      // point a pass ends at may not.
      if (!isPhysical(point_)) return result(SearchEnd::Unphysical, Kmax, passes);
      if (Kmax < bestGain) {
        Kmax = bestGain;
      } else if (double(Kmax) - bestGain > divide(Kmax, 1000, place(1))) {
        steps_.p = store(divide(steps_.p, 10, place(3)), place(2));
        steps_.delta = store(divide(steps_.delta, 10, place(5)), place(4));
        steps_.Ir = store(divide(steps_.Ir, 10, place(7)), place(6));
      } else {
        // Kmax can still be 0 here only when the pass ended at a gain of exactly 0.
        return result(Kmax > 0 ? SearchEnd::Converged : SearchEnd::Unphysical, Kmax, passes);
      }
      // Checked after the verdict, so a pass that converges on its last evaluation still counts.
      if (evaluations_ >= maxEvaluations_) return result(SearchEnd::TooLong, Kmax, passes);
    }
  }

 private:
  float gain() {
    ++evaluations_;
    return gainFunction_(D_, point_.p, point_.delta, point_.Ir);
  }

  // Climbs along one coordinate; false when the evaluation budget ran out.
  bool lineSearch(float& coordinate, float& step, float& bestGain) {
    coordinate = store(double(coordinate) + step, place(8));
    float trialGain = gain();
    // Standing on a peak at 1.50 with step 0.05: 1.55 is worse, the step turns to -0.05, the loop
    // returns to 1.50, tries 1.45, fails, and the last line goes back to 1.50. The step stays
    // flipped for the next pass.
    if (bestGain > trialGain) step = -step;
    do {
      // On this exit the coordinate stays at the last trial, with no step back.
      if (evaluations_ >= maxEvaluations_) return false;
      bestGain = trialGain;
      coordinate = store(double(coordinate) + step, place(9));
      trialGain = gain();
    } while (bestGain < trialGain);
    coordinate = store(double(coordinate) - step, place(10));
    return true;
  }

  PassState state(int pass, float bestGain, float Kmax) const {
    return PassState{pass, point_, steps_, bestGain, Kmax, evaluations_};
  }

  SearchResult result(SearchEnd end, float Kmax, int passes) const {
    return SearchResult{end, point_, Kmax, steps_, passes, evaluations_};
  }

  float D_;
  // The live trial point: lineSearch() moves its members by reference and gain() reads them, so a
  // coordinate must be changed before gain() is called.
  DischargePoint point_;
  SearchSteps steps_;
  long maxEvaluations_;
  GainFunction gainFunction_;
  long evaluations_ = 0;
};

}  // namespace

DischargePoint startPoint(float D) {
  return DischargePoint{store(divide(0.35, D, place(12)), place(11)), store(0.16, place(13)),
                        store(12.0 * D, place(14))};
}

SearchResult searchDischarge(float D, DischargePoint start, SearchSteps steps,
                             PassObserver& observer, SearchLimits limits, GainFunction gain) {
  return Search(D, start, steps, limits.maxEvaluations, gain).run(observer);
}

// A NaN in any of the three fails too, as every comparison with it is false.
bool isPhysical(const DischargePoint& point) {
  return point.p > 0 && point.delta >= 0 && point.delta <= 1 && point.Ir > 0;
}

}  // namespace hene
