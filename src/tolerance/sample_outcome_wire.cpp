/*
 * Packs a sample's outcome into a fixed-size binary record and unpacks a run of such records.
 * Encoding appends to the caller's string, so records can be laid end to end. Decoding checks the
 * total length first and each flags byte as it comes, and an exception leaves the caller with no
 * partial list.
 */
#include "tolerance/sample_outcome_wire.h"

#include <cstring>
#include <stdexcept>

namespace hene {

namespace {

enum Flag : unsigned char { kLases = 1, kSingle = 2, kMargin = 4 };

void appendDouble(std::string& out, double value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

double readDouble(const char* at) {
  double value = 0;
  // Copied rather than cast: the doubles start one byte into a record, so they need not be
  // aligned.
  std::memcpy(&value, at, sizeof value);
  return value;
}

}  // namespace

void encodeSampleOutcome(std::string& out, const SampleOutcome& outcome) {
  out += char((outcome.lases ? kLases : 0) | (outcome.single ? kSingle : 0) |
              (outcome.margin ? kMargin : 0));
  appendDouble(out, outcome.clearance);
  // A missing margin still fills its slot, which keeps records the same length; kMargin tells it
  // from a real margin of 0.
  appendDouble(out, outcome.margin.value_or(0));
  appendDouble(out, outcome.P);
}

std::vector<SampleOutcome> decodeSampleOutcomes(std::string_view bytes) {
  if (bytes.size() % kSampleOutcomeBytes != 0) {
    throw std::invalid_argument("not a whole number of samples");
  }
  std::vector<SampleOutcome> outcomes;
  outcomes.reserve(bytes.size() / kSampleOutcomeBytes);
  for (std::size_t at = 0; at < bytes.size(); at += kSampleOutcomeBytes) {
    const auto flags = static_cast<unsigned char>(bytes[at]);
    if ((flags & ~(kLases | kSingle | kMargin)) != 0) {
      throw std::invalid_argument("sample " + std::to_string(at / kSampleOutcomeBytes + 1) +
                                  ": flags no outcome has");
    }
    const char* values = bytes.data() + at + 1;
    SampleOutcome outcome;
    outcome.lases = (flags & kLases) != 0;
    outcome.single = (flags & kSingle) != 0;
    outcome.clearance = readDouble(values);
    if ((flags & kMargin) != 0) outcome.margin = readDouble(values + sizeof(double));
    outcome.P = readDouble(values + 2 * sizeof(double));
    outcomes.push_back(outcome);
  }
  return outcomes;
}

}  // namespace hene
