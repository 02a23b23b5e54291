/*
 * Drives printers built by makeReportPrinter against real files, FIFOs, device nodes and shell
 * commands, checking returned statuses, the bytes that arrive and the summary text. The fixture's
 * make() points the default report at the scratch directory and sets short limits; sendAll() then
 * feeds a report byte by byte, as send() takes it. A test usually ends with finish() and only then
 * reads the file or summary, because some failures, such as a command's exit status, are known
 * only there. abandon() takes the place of finish() where a report is cut short.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/command_printer_port.h"
#include "platform/path_printer_port.h"
#include "platform/printer_destination.h"
#include "test_support.h"

namespace hene {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testing::readFile;

class ReportPrinterTest : public testing::ScratchDirectoryTest {
 protected:
  // An empty destination selects the default report file in the scratch directory, and an empty
  // encoding leaves the choice to the kind of destination. The 300 ms time-out keeps the tests of
  // stuck devices quick, while commands get a separate, longer limit of 5 s to exit.
  std::unique_ptr<ReportPrinter> make(std::optional<std::string> destination,
                                      std::optional<PrinterEncoding> encoding = std::nullopt) {
    PrinterOptions options;
    options.destination = std::move(destination);
    options.encoding = encoding;
    options.timeOut = 300ms;
    options.commandExit = 5s;
    options.reportDirectory = dir_.string();
    return makeReportPrinter(options);
  }

  // Sends bytes until one fails; returns that status (ok when all went).
  static unsigned sendAll(ReportPrinter& printer, std::string_view bytes) {
    for (const char byte : bytes) {
      // The cast makes the code page bytes unsigned: where char is signed, 0x92 would otherwise be
      // a negative number instead of 146.
      if (const unsigned status = printer.send(static_cast<std::uint8_t>(byte))) return status;
    }
    return printer_status::ok;
  }
};

// "Тест" in code page 866, then CR LF as the console sends them.
const std::string reportBytes = "\x92\xA5\xE1\xE2 1.5\r\n";

TEST_F(ReportPrinterTest, DefaultReportFileIsCreatedOnlyWhenSomethingIsPrinted) {
  {
    // The inner scope destroys this printer before the directory is checked, so neither finish()
    // nor the destructor may leave a file behind when no byte was sent.
    auto printer = make(std::nullopt);
    EXPECT_EQ(printer->finish(), printer_status::ok);
    EXPECT_EQ(printer->summary(), "");
  }
  EXPECT_TRUE(fs::is_empty(dir_));

  auto printer = make(std::nullopt);
  EXPECT_EQ(sendAll(*printer, reportBytes), printer_status::ok);
  EXPECT_EQ(printer->finish(), printer_status::ok);
  const fs::path file = dir_ / "hene-report.txt";
  EXPECT_EQ(readFile(file), "Тест 1.5\r\n");  // UTF-8 by default for a file
  EXPECT_EQ(printer->summary(), "hene: report written to " + file.string());
}

TEST_F(ReportPrinterTest, EarlierReportsAreKept) {
  std::ofstream(dir_ / "hene-report.txt") << "first";
  std::ofstream(dir_ / "hene-report-1.txt") << "second";
  // Two names are taken, so the report must go to the next number, 2. Asking for Cp866 stores the
  // bytes unconverted, which lets the file be compared with reportBytes directly.
  auto printer = make(std::nullopt, PrinterEncoding::Cp866);
  EXPECT_EQ(sendAll(*printer, reportBytes), printer_status::ok);
  EXPECT_EQ(printer->finish(), printer_status::ok);
  EXPECT_EQ(readFile(dir_ / "hene-report.txt"), "first");
  EXPECT_EQ(readFile(dir_ / "hene-report-1.txt"), "second");
  EXPECT_EQ(readFile(dir_ / "hene-report-2.txt"), reportBytes);
}

TEST_F(ReportPrinterTest, EncodingDefaultsByKindOfDestination) {
  EXPECT_EQ(make(std::nullopt)->encoding(), PrinterEncoding::Utf8);
  EXPECT_EQ(make((dir_ / "out.txt").string())->encoding(), PrinterEncoding::Utf8);
  EXPECT_EQ(make("|cat")->encoding(), PrinterEncoding::Utf8);
  EXPECT_EQ(make("/dev/null")->encoding(), PrinterEncoding::Cp866);  // a character device
  // The same device as the line before: an encoding that is asked for wins over the default for
  // the kind of destination.
  EXPECT_EQ(make("/dev/null", PrinterEncoding::Utf8)->encoding(), PrinterEncoding::Utf8);
}

TEST_F(ReportPrinterTest, NamedFileIsReplaced) {
  const fs::path file = dir_ / "report.txt";
  // The old text is longer than the 10 bytes of the report, so overwriting it in place without
  // truncation would leave a visible tail.
  std::ofstream(file) << "old contents that are longer";
  auto printer = make(file.string(), PrinterEncoding::Cp866);
  EXPECT_EQ(sendAll(*printer, reportBytes), printer_status::ok);
  EXPECT_EQ(printer->finish(), printer_status::ok);
  EXPECT_EQ(readFile(file), reportBytes);
}

// A report cut off part-way (a fault, the end of the program) leaves a file as
// it was before: no part of the report, no temporary file.
TEST_F(ReportPrinterTest, AReportCutOffLeavesEveryFileAsItWas) {
  const fs::path named = dir_ / "report.txt";
  std::ofstream(named) << "earlier";
  // One round goes to a named file that already exists, the other to the default report, which
  // does not exist yet.
  for (const std::optional<std::string>& destination :
       {std::optional<std::string>(named.string()), std::optional<std::string>()}) {
    auto printer = make(destination);
    EXPECT_EQ(sendAll(*printer, reportBytes), printer_status::ok);
    // Every byte was accepted, yet abandon() still reports an error. The count in the summary is
    // of bytes sent, 10, and not of the 14 bytes they take in UTF-8.
    EXPECT_EQ(printer->abandon(), printer_status::ioError);
    EXPECT_NE(printer->summary().find("failed after 10 bytes: the program ended before the "
                                      "report was complete"),
              std::string::npos)
        << printer->summary();
  }
  EXPECT_EQ(readFile(named), "earlier");
  // Listing the whole directory also catches a leftover temporary file or a default report,
  // whatever its name.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"report.txt"});
}

// A FIFO whose reader goes away: the next byte is an input/output error with
// the system's reason, never a death by SIGPIPE (the program ignores it).
TEST_F(ReportPrinterTest, FifoWhoseReaderLeavesIsAnIoError) {
  // The signal's disposition belongs to the whole process, so the old one is kept and put back at
  // the end. Under the default action the write to the broken pipe would kill the test program.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  const fs::path fifo = dir_ / "lp";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // O_NONBLOCK lets the read end open at once; a blocking open would wait here for a writer that
  // this same thread has yet to create.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto printer = make(fifo.string());
  // The byte fits in the pipe's buffer, so it counts as sent although nobody reads it. That is why
  // the summary below says 1 byte and not 0.
  EXPECT_EQ(printer->send('A'), printer_status::ok);
  ::close(reader);
  EXPECT_EQ(printer->send('B'), printer_status::ioError);
  printer->finish();
  EXPECT_EQ(printer->summary(),
            "hene: printing the report to " + fifo.string() + " failed after 1 byte: Broken pipe");
  std::signal(SIGPIPE, previous);
}

TEST_F(ReportPrinterTest, FullDeviceIsOutOfPaperAtTheFirstByte) {
  // Opening /dev/full succeeds and writing to it fails with "no space left", which must come out
  // as outOfPaper and not as ioError. Since the first send() reports it, the byte cannot be
  // waiting in a buffer until finish().
  auto printer = make("/dev/full");
  EXPECT_EQ(printer->send('A'), printer_status::outOfPaper);
  EXPECT_EQ(printer->send('B'), printer_status::outOfPaper);  // stays failed
  printer->finish();
  EXPECT_EQ(printer->bytesSent(), 0u);
  EXPECT_NE(printer->summary().find("/dev/full failed after 0 bytes"), std::string::npos)
      << printer->summary();
}

TEST_F(ReportPrinterTest, DestinationThatCannotBeOpenedIsAnIoError) {
  // The parent directory is missing, so the file cannot be created. make() still returns a
  // printer, and the failure shows at the first send().
  auto printer = make((dir_ / "no-such-directory" / "report.txt").string());
  EXPECT_EQ(printer->send('A'), printer_status::ioError);
  EXPECT_NE(printer->summary().find("failed"), std::string::npos);
}

TEST_F(ReportPrinterTest, DeviceThatTakesNothingTimesOut) {
  const fs::path fifo = dir_ / "printer";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    // Nobody reads at all.
    auto printer = make(fifo.string());
    // A FIFO without a reader cannot be opened for writing: a blocking open waits and a
    // non-blocking one fails. The time-out therefore has to cover the opening as well as the
    // writes.
    EXPECT_EQ(printer->send('A'), printer_status::timeOut);
  }
  // A reader that stops reading: the pipe fills, then the time-out comes.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ::fcntl(reader, F_SETPIPE_SZ, 4096);
  auto printer = make(fifo.string(), PrinterEncoding::Cp866);
  // 200,000 bytes are far more than the pipe holds, even at the usual 64 KiB should the request
  // for 4096 be refused. In Cp866 each x stays one byte.
  const unsigned status = sendAll(*printer, std::string(200'000, 'x'));
  EXPECT_EQ(status, printer_status::timeOut);
  // The lower bound shows that the pipe was filled before the time-out, the upper one that sending
  // stopped part-way.
  EXPECT_GE(printer->bytesSent(), 4096u);
  EXPECT_LT(printer->bytesSent(), 200'000u);
  ::close(reader);
}

TEST_F(ReportPrinterTest, CommandGetsTheBytesAndItsOutputIsKept) {
  const fs::path file = dir_ / "piped.txt";
  // Only echo writes to the command's standard output; cat's copy of the report is redirected to
  // the file. The two checks below thus tell the kept output from the report itself.
  auto printer = make("|echo queued; cat > '" + file.string() + "'");
  EXPECT_EQ(sendAll(*printer, reportBytes), printer_status::ok);
  EXPECT_EQ(printer->finish(), printer_status::ok);
  EXPECT_EQ(readFile(file), "Тест 1.5\r\n");
  EXPECT_EQ(printer->commandOutput(), "queued\n");
  EXPECT_EQ(printer->summary(),
            "hene: report piped to the command `echo queued; cat > '" + file.string() + "'`");
}

TEST_F(ReportPrinterTest, FailingCommandIsAnIoErrorAtFinish) {
  const struct {
    const char* command;
    const char* reason;
  } cases[] = {
      {"|cat > /dev/null; exit 3", "exited with status 3"},
      {"|hene-no-such-command-anywhere", "not found"},
      {"|cat > /dev/null; kill -9 $$", "signal 9"},
  };
  for (const auto& c : cases) {
    auto printer = make(c.command);
    // Sending succeeds even for the command that does not exist: the shell starts, and its failure
    // is seen only when finish() collects the exit status.
    EXPECT_EQ(sendAll(*printer, reportBytes), printer_status::ok) << c.command;
    EXPECT_EQ(printer->finish(), printer_status::ioError) << c.command;
    EXPECT_NE(printer->summary().find(c.reason), std::string::npos) << printer->summary();
  }
}

// Whether a command took the report is its exit status alone: one that stops
// reading early (the writes then meet a closed pipe) and exits with 0 has it.
TEST_F(ReportPrinterTest, CommandThatStopsReadingIsJudgedByItsExitStatus) {
  for (const int exit : {0, 3}) {
    auto printer = make("|head -c 10 > /dev/null; exit " + std::to_string(exit));
    // head takes 10 bytes of a million, far more than a pipe buffers, so later writes are certain
    // to meet the closed end. They must still return ok, leaving the verdict to finish().
    EXPECT_EQ(sendAll(*printer, std::string(1'000'000, 'x')), printer_status::ok);
    EXPECT_EQ(printer->finish(), exit == 0 ? printer_status::ok : printer_status::ioError);
    EXPECT_EQ(printer->summary(),
              exit == 0 ? "hene: report piped to the command `head -c 10 > /dev/null; exit 0`"
                        : "hene: printing the report to the command `head -c 10 > /dev/null; "
                          "exit 3` failed: it exited with status 3");
  }
}

}  // namespace
}  // namespace hene
