/*
 * Checks the path helpers. The program's home is the directory of the executable, or that
 * directory's parent when it is named bin in any case. A derived file takes the new extension in
 * the case of the source's own extension.
 */
#include "core/platform/paths.h"

#include <gtest/gtest.h>

namespace edumac8 {
namespace {

TEST(Paths, HomeDirectory) {
  EXPECT_EQ(HomeDirOf("/opt/edumac8/edumac8"), "/opt/edumac8/");
  EXPECT_EQ(HomeDirOf("/opt/edumac8/bin/edumac8"), "/opt/edumac8/");
  EXPECT_EQ(HomeDirOf("/opt/My Lab/BIN/edumac8"), "/opt/My Lab/");
  EXPECT_EQ(HomeDirOf("/opt/cabin/edumac8"), "/opt/cabin/");
}

TEST(Paths, DerivedFilesFollowTheSourceExtensionCase) {
  EXPECT_EQ(DerivedPath("/w/Loop.ASM", ".BIN"), "/w/Loop.BIN");
  EXPECT_EQ(DerivedPath("/w/loop.asm", ".LST"), "/w/loop.lst");
  // A dot in a directory name is not an extension, and with none the extension is added exactly as
  // given.
  EXPECT_EQ(DerivedPath("/w.d/loop", ".BIN"), "/w.d/loop.BIN");
  EXPECT_TRUE(HasExtension("a/b.Asm", ".ASM"));
  EXPECT_FALSE(HasExtension("a.asm/b", ".ASM"));
  EXPECT_EQ(FileNameOf("/x/y/Z.ASM"), "Z.ASM");
}

}  // namespace
}  // namespace edumac8
