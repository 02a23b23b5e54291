/*
 * Sends designs through the encoder and decoder and compares both ends by their JSON text, then
 * checks that byte counts which are not a multiple of the record size throw.
 */
#include "design/design_result_wire.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "design/design_json.h"
#include "design/design_test_support.h"

namespace hene {
namespace {

TEST(DesignResultWire, EveryWayADesignEndsComesBackTheSame) {
  // One string collects all records, so the test also covers appending after earlier ones.
  std::string bytes;
  std::vector<std::string> sent;
  for (const PowerModel model : {PowerModel::Dialogue, PowerModel::Both}) {
    for (const design_test::StopCase& stop : design_test::stopCases()) {
      const DesignResult result = runDesign(stop.inputs, nullptr, model);
      encodeDesignResult(bytes, result);
      sent.push_back(designJsonText(result, false));
    }
  }
  ASSERT_EQ(bytes.size(), sent.size() * kDesignResultBytes);
  const std::vector<DesignResult> received = decodeDesignResults(bytes);
  ASSERT_EQ(received.size(), sent.size());
  for (std::size_t k = 0; k < sent.size(); ++k) {
    EXPECT_EQ(designJsonText(received[k], false), sent[k]) << "design " << k;
  }
  // Zero bytes are zero whole records, not an error.
  EXPECT_TRUE(decodeDesignResults("").empty());
}

TEST(DesignResultWire, APartialRecordIsRefused) {
  std::string bytes;
  encodeDesignResult(bytes, runDesign(design_test::stopCases()[0].inputs));
  encodeDesignResult(bytes, runDesign(design_test::stopCases()[1].inputs));
  // One byte, one short of a record, one short of two, and one beyond two.
  for (const std::size_t size : {std::size_t(1), kDesignResultBytes - 1, 2 * kDesignResultBytes - 1,
                                 2 * kDesignResultBytes + 1}) {
    std::string cut = bytes.substr(0, size);
    // Pads only the last size, which exceeds the two records held.
    cut.resize(size, '\0');
    EXPECT_THROW(decodeDesignResults(cut), std::invalid_argument) << size << " bytes";
  }
}

}  // namespace
}  // namespace hene
