/*
 * Runs ReplacingFile on real files in a scratch folder and judges it by what the folder then
 * holds: the text of the target and the number of entries, where one entry more is the temporary
 * file. The cases cover a commit, destruction without one, a link, a folder, a device and a write
 * that stops part way.
 */
#include "files/replacing_file.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_support.h"

namespace hene {
namespace {

namespace fs = std::filesystem;

class ReplacingFileTest : public testing::ScratchDirectoryTest {
 protected:
  std::string read(const char* name) const {
    std::ifstream in(dir_ / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Names that begin with a dot count too, so the temporary ".t.csv.XXXXXX" is seen.
  std::size_t entries() const {
    return std::size_t(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }
};

TEST_F(ReplacingFileTest, TheTargetChangesOnlyOnCommit) {
  std::ofstream(dir_ / "t.csv") << "earlier";
  ::chmod((dir_ / "t.csv").c_str(), 0600);
  {
    ReplacingFile file((dir_ / "t.csv").string());
    ASSERT_TRUE(file.ok()) << file.reason();
    EXPECT_TRUE(file.write("half"));
    EXPECT_EQ(read("t.csv"), "earlier");
    EXPECT_EQ(entries(), 2u);  // the temporary file beside it
  }                            // not committed: dropped
  EXPECT_EQ(read("t.csv"), "earlier");
  EXPECT_EQ(entries(), 1u);

  ReplacingFile file((dir_ / "t.csv").string());
  EXPECT_TRUE(file.write("whole"));
  EXPECT_TRUE(file.commit());
  EXPECT_EQ(read("t.csv"), "whole");
  EXPECT_EQ(entries(), 1u);
  struct stat info {};
  ASSERT_EQ(::stat((dir_ / "t.csv").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);  // the rights of the file it replaced
}

TEST_F(ReplacingFileTest, ALinkKeepsPointingAtTheReplacedFile) {
  std::ofstream(dir_ / "real.csv") << "earlier";
  fs::create_symlink("real.csv", dir_ / "link.csv");
  ReplacingFile file((dir_ / "link.csv").string());
  EXPECT_TRUE(file.write("new"));
  EXPECT_TRUE(file.commit());
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.csv"));
  EXPECT_EQ(read("real.csv"), "new");
}

TEST_F(ReplacingFileTest, WhatCannotBeReplacedIsToldOrWrittenDirectly) {
  EXPECT_EQ(ReplacingFile(dir_.string()).error(), EISDIR);
  // stat fails here as it does for a new file, so the ENOENT comes from mkostemp, which finds no
  // folder "no" to write in.
  EXPECT_EQ(ReplacingFile((dir_ / "no" / "t.csv").string()).error(), ENOENT);
  ReplacingFile full("/dev/full");  // a device is written as it is
  ASSERT_TRUE(full.ok());
  EXPECT_FALSE(full.write("x"));
  EXPECT_EQ(full.reason(), "No space left on device");
  EXPECT_FALSE(full.commit());
}

TEST_F(ReplacingFileTest, AFailedWriteRemovesTheTemporaryFileAtOnce) {
  // A file size limit stands in for a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  ReplacingFile file((dir_ / "t.csv").string());
  ASSERT_TRUE(file.ok());
  struct rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The first ::write takes 1000 of the 4096 bytes and the second, for the other 3096, fails with
  // EFBIG. The result is kept until the old limit is back, so that the test's own output does not
  // run into it.
  const bool written = file.write(std::string(4096, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(written);
  EXPECT_EQ(file.reason(), "File too large");
  EXPECT_EQ(entries(), 0u);  // while the file is still open in the program
  // error_ is set by now, so this returns before it reaches ::write with the closed descriptor,
  // and the first reason stays.
  EXPECT_FALSE(file.write("more"));
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(file.reason(), "File too large");
  EXPECT_FALSE(fs::exists(dir_ / "t.csv"));
}

}  // namespace
}  // namespace hene
