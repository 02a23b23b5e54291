// The outputs of the batch commands under the names and limits a shell gives
// them: a standard stream named as a file, a file size limit, the longest
// names, and a signal while gnuplot draws.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using hene::testing::readFile;

const std::string sweep = "hene sweep --D 0.2 --R1 5 --R2 5 --L 100 --G 1 --Lr 20:40:10";
const std::string optimize =
    "hene optimize --D 0.2 --R1 0.5:5 --R2 5 --L 100 --Lr 20:300 --G 1 --seed 3 --model converged";

using hene::testing::listing;

class OutputNames : public hene::testing::ScratchDirectoryTest {
 protected:
  std::string table() {
    EXPECT_EQ(run(sweep + " > plain.csv"), 0) << errors();
    return readFile(dir_ / "plain.csv");
  }
};

TEST_F(OutputNames, AStandardStreamNamedAsAFileIsWrittenThroughAsTheShellSetItUp) {
  const std::string rows = table();
  ASSERT_NE(rows, "");
  struct Case {
    std::string line;
    const char* file;
  };
  for (const Case& c : {
           Case{sweep + " --out /dev/stdout >> log.csv", "log.csv"},
           Case{sweep + " --out /dev/fd/1 >> log.csv", "log.csv"},
           Case{sweep + " --out /proc/self/fd/3 3>> log.csv", "log.csv"},
           // The very file standard output is on, by its own name.
           Case{sweep + " --out log.csv >> log.csv", "log.csv"},
       }) {
    std::ofstream(dir_ / c.file) << "earlier\n";
    EXPECT_EQ(run(c.line), 0) << c.line << ": " << errors();
    EXPECT_EQ(readFile(dir_ / c.file), "earlier\n" + rows) << c.line;
    EXPECT_EQ(listing(dir_), "log.csv\nplain.csv\n") << c.line;
  }

  // The trace on standard error, with the summary the program writes there.
  std::ofstream(dir_ / "err.log") << "earlier\n";
  ASSERT_EQ(run(optimize + " --max-evals 40 --trace /dev/stderr 2>> err.log > best.csv"), 0);
  const std::string log = readFile(dir_ / "err.log");
  EXPECT_EQ(log.rfind("earlier\nD,R1,R2,L,Lr,G,", 0), 0u) << log;
  // The last row of the trace (its evaluation and seed, then the search's cells), the summary.
  const std::size_t summary = log.find("\nhene optimize: best P ");
  ASSERT_NE(summary, std::string::npos) << log;
  EXPECT_NE(log.rfind(",3,", summary), std::string::npos) << log;

  // Standard input opened for reading cannot take it: told before any work.
  EXPECT_EQ(run(sweep + " --out /dev/stdin < plain.csv"), 2);
  EXPECT_NE(errors().find("cannot write /dev/stdin: Bad file descriptor"), std::string::npos)
      << errors();
  EXPECT_EQ(readFile(dir_ / "plain.csv"), rows);
}

TEST_F(OutputNames, AFileSizeLimitIsAFailedWriteThatLeavesNoTemporaryFile) {
  std::ofstream(dir_ / "t.csv") << "earlier\n";
  struct Case {
    std::string line;
    const char* told;
  };
  for (const Case& c : {
           Case{optimize + " --trace t.csv", "hene optimize: cannot write t.csv: File too large\n"},
           // The trace fails and is gone at once; the result is still written.
           Case{optimize + " --trace t.csv --out best.csv",
                "hene optimize: cannot write t.csv: File too large\n"},
           Case{"hene sweep --D 0.2 --R1 5 --R2 5 --L 100 --G 1 --Lr 20:400:0.5 --out t.csv",
                "hene sweep: cannot write the table to t.csv: File too large; "},
       }) {
    EXPECT_EQ(run("ulimit -f 50 && " + c.line), 1) << c.line;
    EXPECT_EQ(errors().rfind(c.told, 0), 0u) << c.line << ": " << errors();
    EXPECT_EQ(readFile(dir_ / "t.csv"), "earlier\n");
    if (c.line.find("best.csv") != std::string::npos) {
      EXPECT_EQ(readFile(dir_ / "best.csv").rfind("D,R1,R2,L,Lr,G,", 0), 0u);
      fs::remove(dir_ / "best.csv");
    }
    EXPECT_EQ(listing(dir_), "t.csv\n") << c.line;
  }
}

TEST_F(OutputNames, EveryNameTheFolderTakesCanBeWritten) {
  const std::string rows = table();
  fs::remove(dir_ / "plain.csv");
  for (const std::size_t length : {248u, 251u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".csv";
    std::ofstream(dir_ / name) << "earlier\n";
    EXPECT_EQ(run(sweep + " --out " + name), 0) << length << ": " << errors();
    EXPECT_EQ(readFile(dir_ / name), rows) << length;
    EXPECT_EQ(listing(dir_), name + "\n") << length;
    fs::remove(dir_ / name);
  }
  // One byte more is no name: told before any work.
  EXPECT_EQ(run(sweep + " --out " + std::string(252, 'n') + ".csv"), 2);
  EXPECT_NE(errors().find(".csv: File name too long\nusage: hene sweep"), std::string::npos)
      << errors();
  EXPECT_EQ(listing(dir_), "");
}

// A stand-in for gnuplot that tells its process number and draws nothing for
// a long time, so that the signal surely comes while it runs.
class SignalWhilePlotting : public OutputNames {
 protected:
  void SetUp() override {
    OutputNames::SetUp();
    fs::create_directory(dir_ / "bin");
    fs::create_directory(dir_ / "tmp");
    std::ofstream(dir_ / "bin" / "gnuplot")
        << "#!/bin/sh\necho $$ > '" << (dir_ / "gnuplot.pid").string() << "'\nexec sleep 60\n";
    fs::permissions(dir_ / "bin" / "gnuplot", fs::perms::owner_all);
  }

  // hene sweep ... --plot map.png, its own process group, until the stand-in runs.
  pid_t startPlotting(pid_t& gnuplot) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::setpgid(0, 0);
      const std::string path = (dir_ / "bin").string() + ":" + std::getenv("PATH");
      ::setenv("PATH", path.c_str(), 1);
      ::setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
      if (::chdir(dir_.c_str()) != 0 || !std::freopen("table.csv", "w", stdout)) _exit(126);
      ::execl(HENE_BINARY, HENE_BINARY, "sweep", "--D", "0.2", "--R1", "5", "--R2", "5", "--L",
              "100", "--G", "1", "--Lr", "20:40:10", "--plot", "map.png",
              static_cast<char*>(nullptr));
      _exit(127);
    }
    gnuplot = 0;
    for (int i = 0; i < 1000 && gnuplot <= 0; ++i) {
      std::this_thread::sleep_for(10ms);
      std::ifstream(dir_ / "gnuplot.pid") >> gnuplot;
    }
    return child;
  }

  static bool gone(pid_t pid) {
    for (int i = 0; i < 300; ++i) {
      if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
      std::this_thread::sleep_for(10ms);
    }
    ::kill(pid, SIGKILL);
    return false;
  }
};

TEST_F(SignalWhilePlotting, LeavesNoFolderAndNoChildBehind) {
  for (const bool wholeGroup : {false, true}) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
      pid_t gnuplot = 0;
      const pid_t child = startPlotting(gnuplot);
      ASSERT_GT(child, 0);
      ASSERT_GT(gnuplot, 0) << "the stand-in for gnuplot never ran";
      // Ctrl-C in a shell signals the whole group; kill signals hene alone.
      ::kill(wholeGroup ? -child : child, signal);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
      EXPECT_TRUE(gone(gnuplot)) << "gnuplot outlived hene, signal " << signal;
      EXPECT_EQ(listing(dir_ / "tmp"), "") << signal;
      EXPECT_EQ(listing(dir_), "bin\ngnuplot.pid\ntable.csv\ntmp\n") << signal;
      fs::remove(dir_ / "gnuplot.pid");
    }
  }
}

}  // namespace
