// The dialogue's edges with the world around it: a printer or a standard
// output whose reader goes away, a script that cannot be read or comes slowly,
// print commands that take the report or fail. The program must report each
// with the system's reason and its own exit status, never die of a signal.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path golden = HENE_GOLDEN_DIR;
const std::string reportKeys = (golden / "typical-report.keys").string();

using hene::testing::readFile;

class DialogueEdges : public hene::testing::ScratchDirectoryTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(reportKeys)) << reportKeys;
    ScratchDirectoryTest::SetUp();
  }
  std::string file(const std::string& name) const { return readFile(dir_ / name); }
};

TEST_F(DialogueEdges, APrinterWhoseReaderGoesAwayIsFault57NotADeath) {
  // The reader takes one byte and leaves; the next write usually meets no
  // reader (unless the pipe took the whole report first: then it was sent).
  // Either way the program ends by itself, never by SIGPIPE.
  const int status = run("mkfifo lp && { head -c1 lp > /dev/null & } && hene --script '" +
                         reportKeys + "' --printer ./lp > frames.txt");
  ASSERT_TRUE(status == 0 || status == 1) << status << ": " << errors();
  if (status == 0) {
    EXPECT_EQ(errors(), "hene: report written to ./lp\n");
    return;
  }
  EXPECT_NE(file("frames.txt").find("Ошибка 57 в pgm-ctr:"), std::string::npos);
  EXPECT_NE(errors().find("hene: printing the report to ./lp failed after"), std::string::npos)
      << errors();
  EXPECT_NE(errors().find("Broken pipe"), std::string::npos) << errors();
}

TEST_F(DialogueEdges, LostStandardOutputIsStatusFiveWithTheReason) {
  const std::string hene = "hene --script '" + reportKeys + "'";
  struct Case {
    std::string line;  // leaves hene's status in status.txt
    const char* reason;
  };
  for (const Case& c :
       {Case{hene + " > /dev/full; echo $? > status.txt", "No space left on device"},
        Case{hene + " >&-; echo $? > status.txt", "Bad file descriptor"}}) {
    run(c.line);
    EXPECT_EQ(file("status.txt"), "5\n") << c.line << ": " << errors();
    EXPECT_EQ(errors(),
              "hene: cannot write the screens to standard output: " + std::string(c.reason) + "\n")
        << c.line;
  }
  // A pipe whose reader has gone before the first frame.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(ends[1], STDOUT_FILENO);
    const int errors = ::open((dir_ / "errors.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(errors, STDERR_FILENO);
    ::execl(HENE_BINARY, HENE_BINARY, "--script", reportKeys.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(ends[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 5) << status;
  EXPECT_EQ(errors(), "hene: cannot write the screens to standard output: Broken pipe\n");

  EXPECT_EQ(run("hene --help > /dev/full"), 5);
  EXPECT_EQ(errors(), "hene: cannot write to standard output: No space left on device\n");
}

TEST_F(DialogueEdges, AnUnreadableScriptIsStatusTwoBeforeTheTitle) {
  fs::create_directory(dir_ / "keys");
  for (const std::string script : {"--script keys", "--script - < keys", "--script no-such"}) {
    EXPECT_EQ(run("hene " + script + " > frames.txt"), 2) << script;
    EXPECT_EQ(file("frames.txt"), "") << script;
    EXPECT_NE(errors().find("hene: cannot read the keystroke script"), std::string::npos)
        << script << ": " << errors();
  }
  EXPECT_NE(errors().find(": No such file or directory"), std::string::npos) << errors();
  std::ofstream(dir_ / "keys.txt") << "\n";
  EXPECT_EQ(run("hene --script keys.txt --printer ./keys.txt > frames.txt"), 2);
  EXPECT_EQ(errors(),
            "hene: --printer ./keys.txt is the keystroke script: the report would replace it\n");
  EXPECT_EQ(file("keys.txt"), "\n");
  run("hene --script keys");
  EXPECT_EQ(errors(), "hene: cannot read the keystroke script keys: Is a directory\n");
}

TEST_F(DialogueEdges, APrintCommandDecidesByItsExitStatusAlone) {
  // `true` reads nothing: whether a write meets a closed pipe first or the
  // command's exit is seen first must not matter.
  for (int attempt = 0; attempt < 8; ++attempt) {
    ASSERT_EQ(run("hene --script '" + reportKeys + "' --printer '|true' > /dev/null"), 0)
        << "attempt " << attempt << ": " << errors();
    EXPECT_EQ(errors(), "hene: report piped to the command `true`\n");
  }
  for (int attempt = 0; attempt < 4; ++attempt) {
    EXPECT_EQ(run("hene --script '" + reportKeys + "' --printer '|no-such-command' > frames.txt"),
              1);
    EXPECT_NE(file("frames.txt").find("Ошибка 57 в pgm-ctr:"), std::string::npos);
    EXPECT_NE(errors().find("hene: printing the report to the command `no-such-command` failed: "
                            "the command was not found (status 127 of the shell)\n"),
              std::string::npos)
        << errors();
  }
}

// A driver types the next line only after it has seen the screen the program
// waits at: each frame must reach it then, whatever the script is.
class ScriptDriver {
 public:
  // `viaStdin`: the script is standard input (/dev/stdin); otherwise a FIFO.
  ScriptDriver(const fs::path& work, bool viaStdin) {
    int keys[2], frames[2];
    if (::pipe(frames) != 0) return;
    std::string script = "/dev/stdin";
    if (viaStdin) {
      if (::pipe(keys) != 0) return;
    } else {
      script = (work / "keys.fifo").string();
      if (::mkfifo(script.c_str(), 0600) != 0) return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (viaStdin) posix_spawn_file_actions_adddup2(&actions, keys[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, frames[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string report = "--printer=" + (work / "report.txt").string();
    char* argv[] = {const_cast<char*>(HENE_BINARY), const_cast<char*>("--script"), script.data(),
                    const_cast<char*>(report.c_str()), nullptr};
    const bool spawned = ::posix_spawn(&pid_, HENE_BINARY, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(frames[1]);
    framesFd_ = frames[0];
    if (viaStdin) {
      ::close(keys[0]);
      keysFd_ = keys[1];
    } else {
      keysFd_ = ::open(script.c_str(), O_WRONLY | O_CLOEXEC);
    }
    if (!spawned) pid_ = -1;
  }
  ~ScriptDriver() {
    if (keysFd_ >= 0) ::close(keysFd_);
    if (framesFd_ >= 0) ::close(framesFd_);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0 && keysFd_ >= 0; }

  // True when the text arrives within the time, the script still open.
  bool waitFor(const std::string& text, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (frames_.find(text) == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      pollfd wanted{framesFd_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&wanted, 1, int(left.count())) <= 0) return false;
      char buffer[4096];
      const ssize_t got = ::read(framesFd_, buffer, sizeof buffer);
      if (got <= 0) return false;
      frames_.append(buffer, std::size_t(got));
    }
    return true;
  }
  void type(const std::string& keys) {
    ASSERT_EQ(::write(keysFd_, keys.data(), keys.size()), ssize_t(keys.size()));
  }

 private:
  pid_t pid_ = -1;
  int keysFd_ = -1, framesFd_ = -1;
  std::string frames_;
};

TEST_F(DialogueEdges, EveryFrameReachesADriverWhileTheProgramWaits) {
  using namespace std::chrono_literals;
  for (const bool viaStdin : {true, false}) {
    ScriptDriver driver(dir_, viaStdin);
    ASSERT_TRUE(driver.started());
    EXPECT_TRUE(driver.waitFor("=== screen 1: input ===", 5s)) << "stdin " << viaStdin;
    driver.type("\n");
    EXPECT_TRUE(driver.waitFor("=== screen 2: input ===", 5s)) << "stdin " << viaStdin;
    driver.type("0.15\n");
    EXPECT_TRUE(driver.waitFor("=== screen 3: input ===", 10s)) << "stdin " << viaStdin;
  }
}

// Every exit status either command can end with is explained in --help, the
// README and the man page.
TEST_F(DialogueEdges, EveryExitStatusIsDocumented) {
  ASSERT_EQ(run("hene --help > help.txt && hene sweep --help > sweep-help.txt"), 0);
  const std::string readme = readFile(fs::path(HENE_SOURCE_DIR) / "README.md");
  const std::string manual = readFile(fs::path(HENE_SOURCE_DIR) / "doc/hene.1");
  const std::string sweepTable = readme.substr(readme.find("Exit status of `hene sweep`"));
  const std::string sweepManual = manual.substr(manual.find(".B hene sweep:"));
  for (const int status : {0, 1, 2, 3, 4, 5, 6}) {
    const std::string number = std::to_string(status);
    EXPECT_NE(file("help.txt").find("\n  " + number + "  "), std::string::npos) << status;
    EXPECT_NE(readme.find("\n| " + number + " | "), std::string::npos) << status;
    EXPECT_NE(manual.find("\n.B " + number + "\n"), std::string::npos) << status;
    if (status == 4) continue;  // the sweep needs no terminal
    EXPECT_NE(file("sweep-help.txt").find("\n  " + number + "  "), std::string::npos) << status;
    EXPECT_NE(sweepTable.find("\n| " + number + " | "), std::string::npos) << status;
    EXPECT_NE(sweepManual.find("\n.B " + number + "\n"), std::string::npos) << status;
  }
}

}  // namespace
