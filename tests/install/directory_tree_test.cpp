// The directory list of the Keil directory dialog.
#include "core/install/directory_tree.h"

#include <gtest/gtest.h>

#include "support/temp_tree.h"

namespace edumac8::install {
namespace {

// Each row is drawn as depth spaces, then + for an open row or - for a closed one, then the name,
// so a whole listing compares as one vector.
std::vector<std::string> Shown(const std::vector<DirectoryRow>& rows) {
  std::vector<std::string> out;
  for (const DirectoryRow& r : rows)
    out.push_back(std::string(r.depth, ' ') + (r.open ? "+" : "-") + r.name);
  return out;
}

TEST(DirectoryTree, ChainToTheCurrentDirectoryThenItsSubdirectories) {
  test::TempTree t;
  t.Mkdir("c/Keil/C51");
  t.Mkdir("c/Keil/arm");
  t.Mkdir("c/Keil/.hidden");
  t.Write("c/Keil/TOOLS.INI", "");
  t.Mkdir("c/Program Files");

  const std::string root = t.Path("c");
  // The root comes first, then the open chain down to the current directory, then its
  // subdirectories. Files and dot-directories are left out, and the order ignores case, so arm
  // comes before C51.
  EXPECT_EQ(Shown(DirectoryTreeRows(root, t.Path("c/Keil/"))),
            (std::vector<std::string>{"+" + root, " +Keil", "  -arm", "  -C51"}));
  const std::vector<DirectoryRow> top = DirectoryTreeRows(root + "/", root);
  EXPECT_EQ(Shown(top), (std::vector<std::string>{"+" + root, " -Keil", " -Program Files"}));
  // Rows carry full paths, not just the names shown.
  EXPECT_EQ(top[2].path, t.Path("c/Program Files"));
  // A directory outside the drive shows the drive itself.
  EXPECT_EQ(Shown(DirectoryTreeRows(t.Path("c/Keil"), root)),
            (std::vector<std::string>{"+" + t.Path("c/Keil"), " -arm", " -C51"}));
}

}  // namespace
}  // namespace edumac8::install
