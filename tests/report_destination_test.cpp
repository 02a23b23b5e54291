// Where a whole run's report goes: the default file, a device that is full, a
// print command, and the line on standard error that tells the user.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/cp866.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path golden = HENE_GOLDEN_DIR;
// A dialogue that ends with a printed report.
const std::string reportCase = "case-0004";

using hene::testing::readFile;

std::string toUtf8(const std::string& cp866) {
  std::string out;
  for (const char byte : cp866)
    hene::appendUtf8(out, hene::fromCp866(static_cast<std::uint8_t>(byte)));
  return out;
}

// A fresh directory for the run to write in.
using WorkDirectory = hene::testing::ScratchDirectoryTest;

class RunWithoutReport : public WorkDirectory {};

TEST_F(RunWithoutReport, CreatesNothing) {
  run("printf '\\n' | hene > /dev/null");
  EXPECT_FALSE(fs::exists(dir_ / "hene-report.txt"));
  EXPECT_EQ(errors(), "hene: the keystroke script ended while the program was waiting for input\n");
}

// The golden dialogue that ends with a printed report, run with printer options.
class ReportDestination : public WorkDirectory {
 protected:
  void SetUp() override {
    for (const char* ending : {".keys", ".prn"}) {
      ASSERT_TRUE(fs::exists(golden / (reportCase + ending)))
          << "missing " << (golden / (reportCase + ending)).string();
    }
    WorkDirectory::SetUp();
  }

  // Runs the report dialogue in the work directory; returns the exit status.
  int runReport(const std::string& printerOptions) const {
    return run("hene --script '" + (golden / (reportCase + ".keys")).string() + "' " +
               printerOptions + " > frames.txt");
  }
  std::string frames() const { return readFile(dir_ / "frames.txt"); }
  std::string expectedReport() const { return readFile(golden / (reportCase + ".prn")); }
};

TEST_F(ReportDestination, DefaultFileNeverReplacesAnEarlierReport) {
  ASSERT_EQ(runReport(""), 0) << errors();
  EXPECT_EQ(readFile(dir_ / "hene-report.txt"), toUtf8(expectedReport()));
  EXPECT_EQ(errors(), "hene: report written to hene-report.txt\n");

  ASSERT_EQ(runReport("--printer-encoding cp866"), 0) << errors();
  EXPECT_EQ(readFile(dir_ / "hene-report.txt"), toUtf8(expectedReport()));
  EXPECT_EQ(readFile(dir_ / "hene-report-1.txt"), expectedReport());
  EXPECT_EQ(errors(), "hene: report written to hene-report-1.txt\n");
}

TEST_F(ReportDestination, FullDeviceIsOutOfPaper) {
  EXPECT_EQ(runReport("--printer /dev/full"), 1);
  EXPECT_NE(frames().find("Ошибка 27 в pgm-ctr:"), std::string::npos);
  EXPECT_NE(errors().find("hene: printing the report to /dev/full failed after 0 bytes"),
            std::string::npos)
      << errors();
}

TEST_F(ReportDestination, PipedToACommand) {
  EXPECT_EQ(runReport("--printer '|cat > piped.txt'"), 0) << errors();
  EXPECT_EQ(readFile(dir_ / "piped.txt"), toUtf8(expectedReport()));
  EXPECT_EQ(errors(), "hene: report piped to the command `cat > piped.txt`\n");
}

// Needs the report stage to call PrinterPort::finish() and check its status
// like a sent byte; until then the failure shows only on standard error.
TEST_F(ReportDestination, FailingCommandIsAnInputOutputFault) {
  EXPECT_EQ(runReport("--printer '|cat > /dev/null; echo no printer >&2; exit 2'"), 1);
  EXPECT_NE(frames().find("Ошибка 57 в pgm-ctr:"), std::string::npos);
  EXPECT_NE(errors().find("exited with status 2"), std::string::npos) << errors();
  EXPECT_NE(errors().find("no printer"), std::string::npos) << errors();
}

}  // namespace
