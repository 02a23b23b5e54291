/*
 * Checks on real files that a descriptor lives exactly as long as its last owner, and that a
 * refused file gives an empty one with a reason.
 */
#include "files/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <utility>

namespace hene {
namespace {

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(InputFileTest, TheDescriptorIsClosedWhenItGoesAndStandardInputNever) {
  std::string reason;
  int fd = -1;
  {
    InputDescriptor file = openInputFile(HENE_SOURCE_DIR "/CMakeLists.txt", reason);
    ASSERT_TRUE(file) << reason;
    // The bare number outlives both owners, so that it can be probed after they are gone.
    fd = file.get();
    EXPECT_TRUE(isOpen(fd));
    const InputDescriptor moved = std::move(file);
    EXPECT_FALSE(file);  // NOLINT(bugprone-use-after-move): the moved-from owns nothing
    EXPECT_EQ(moved.get(), fd);
  }
  EXPECT_FALSE(isOpen(fd));
  {
    const InputDescriptor input = openInputFile("-", reason);
    EXPECT_EQ(input.get(), STDIN_FILENO);
  }
  EXPECT_TRUE(isOpen(STDIN_FILENO));
}

TEST(InputFileTest, AMissingFileOrADirectoryIsToldWithTheSystemsReason) {
  std::string reason;
  EXPECT_FALSE(openInputFile(HENE_SOURCE_DIR "/no such file", reason));
  EXPECT_EQ(reason, "No such file or directory");
  // The reason still holds the previous message here, so this also shows that it is replaced.
  EXPECT_FALSE(openInputFile(HENE_SOURCE_DIR "/src", reason));
  EXPECT_EQ(reason, "Is a directory");
}

}  // namespace
}  // namespace hene
