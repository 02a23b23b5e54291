/*
 * Draws a progress line over itself on a terminal. progressLine makes the text from the counts and
 * the time alone; ProgressBar keeps the clock and what was drawn last, and decides when a new line
 * is worth drawing. update comes as work is done, then finish or finishAt once.
 */
#include "batch/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hene {

namespace {

std::string duration(double seconds) {
  const long whole = long(std::llround(std::max(0.0, seconds)));
  char text[32];
  // 3725 seconds give 1, 62 % 60 = 2 and 5: "1:02:05".
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  }
  return text;
}

}  // namespace

std::string progressLine(std::uint64_t done, std::uint64_t total, double elapsedSeconds,
                         int width) {
  // Work of no steps counts as complete, which also avoids 0 / 0.
  const double fraction = total == 0 ? 1.0 : double(done) / double(total);
  char counts[96];
  std::snprintf(counts, sizeof counts, " %llu/%llu %3d%%", (unsigned long long)done,
                (unsigned long long)total, int(std::floor(fraction * 100)));
  std::string tail = counts;
  if (elapsedSeconds > 0 && done > 0) {
    const double rate = double(done) / elapsedSeconds;
    char rateText[48];
    std::snprintf(rateText, sizeof rateText, rate >= 100 ? " %.0f designs/s" : " %.1f designs/s",
                  rate);
    tail += rateText;
    // 500 of 1000 done in 2 s is a rate of 250, so the 500 left take 2 s more.
    tail += done < total ? " left " + duration(double(total - done) / rate)
                         : " took " + duration(elapsedSeconds);
  }
  // The bar gets what the text and the two brackets leave, down to nothing on a narrow line.
  const int barWidth = std::max(0, width - int(tail.size()) - 2);
  std::string line = "[";
  const int filled = int(std::floor(fraction * barWidth));
  line.append(std::size_t(filled), '#');
  line.append(std::size_t(barWidth - filled), '.');
  line += "]";
  line += tail;
  // With no room for a bar the text itself may be too long and is cut.
  if (int(line.size()) > width) line.resize(std::size_t(std::max(0, width)));
  return line;
}

void ProgressBar::update(std::uint64_t done) {
  lastDone_ = done;
  const Clock::time_point now = Clock::now();
  // The first and the last count get past this limit.
  if (done < total_ && drawn_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  lastDraw_ = now;
  draw(done);
}

void ProgressBar::draw(std::uint64_t done) {
  const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
  // The escape sequence clears what a longer earlier line left to the right.
  out_ << '\r' << progressLine(done, total_, elapsed) << "\033[K" << std::flush;
  drawn_ = true;
  drawnDone_ = done;
  drawnTotal_ = total_;
}

void ProgressBar::finishAt(std::uint64_t used) {
  total_ = used;
  lastDone_ = used;
  finish();
}

void ProgressBar::finish() {
  // A search that ended early changed the whole: the last line drawn may
  // show the same count against the old one.
  if (!drawn_ || drawnDone_ != lastDone_ || drawnTotal_ != total_) draw(lastDone_);
  out_ << '\n' << std::flush;
}

}  // namespace hene
