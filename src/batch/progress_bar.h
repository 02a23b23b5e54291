#pragma once
// The progress bar of a long sweep on a terminal: the count, the rate and the
// time left, redrawn in place on one line.

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace hene {

// The line itself (no carriage return), `width` characters at most.
std::string progressLine(std::uint64_t done, std::uint64_t total, double elapsedSeconds,
                         int width = 79);

class ProgressBar {
 public:
  using Clock = std::chrono::steady_clock;

  ProgressBar(std::ostream& out, std::uint64_t total)
      : out_(out), total_(total), start_(Clock::now()) {}

  // Redraws at most ten times a second, and always for the last design.
  void update(std::uint64_t done);
  // Leaves the last state on its line and ends the line.
  void finish();
  // The same when the work was done in `used` of the steps counted on (a
  // search that converged before its budget): the line shows them as the
  // whole, with the time taken.
  void finishAt(std::uint64_t used);

 private:
  void draw(std::uint64_t done);

  std::ostream& out_;
  std::uint64_t total_;
  Clock::time_point start_;
  Clock::time_point lastDraw_{};
  std::uint64_t lastDone_ = 0;
  std::uint64_t drawnDone_ = 0;
  std::uint64_t drawnTotal_ = 0;
  bool drawn_ = false;
};

}  // namespace hene
