// Reads that refuse what is not a plain bounded file, saves that keep links, permissions and
// old contents, and what a save killed in the middle leaves: the next save of that file removes
// it, and only it.
#include "core/platform/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "core/platform/save_temporaries.h"

namespace edumac8 {
namespace {

namespace fs = std::filesystem;

struct FileIoTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "edumac8-fileio-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of templ's buffer in place, so every test gets a directory of
    // its own.
    dir = mkdtemp(templ.data());
  }
  void TearDown() override {
    // Owner rights are given back to the top directory first, so remove_all can enter and delete
    // it even when a test left it without write permission.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  mode_t ModeOf(const std::string& name) const {
    struct stat st {};
    // lstat reports the mode of a symbolic link itself rather than the mode of its target.
    lstat(Path(name).c_str(), &st);
    return st.st_mode;
  }
  // Temporary files a save left behind anywhere below the directory.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.path().filename().string().rfind(".edumac8-", 0) == 0) found.push_back(e.path());
    return found;
  }
};

// The umask can only be read by setting it, so it is set to 0 and the old value is put back at
// once.
mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// Runs `body` in a child process and returns its wait status.
template <typename Body>
int InChild(Body body) {
  const pid_t pid = fork();
  // The child leaves with _exit, so none of the test process's exit handlers run, and the int from
  // body becomes its exit status.
  if (pid == 0) _exit(body());
  int status = 0;
  // The raw wait status is returned, and callers decode it with WIFEXITED or WIFSIGNALED.
  waitpid(pid, &status, 0);
  return status;
}

TEST_F(FileIoTest, ReadsOnlyRegularFilesWithinTheBound) {
  Put("small", "abc");
  fs::create_directory(Path("dir"));
  // The link resolves, but to a device, so a read that follows links must still refuse it as not a
  // regular file.
  fs::create_symlink("/dev/zero", Path("zero"));
  fs::create_symlink(Path("small"), Path("link"));
  {
    std::ofstream(Path("huge"));
    // One byte over the bound, so TooLarge must come from the size alone.
    fs::resize_file(Path("huge"), kMaxInputFileBytes + 1);  // sparse: no disk space taken
  }
  struct Case {
    const char* name;
    std::size_t limit;
    Links links;
    const char* bytes;  // null: the read fails with `error`
    ErrorKind error;
  };
  // The limit is inclusive: "small" has 3 bytes, so a limit of 3 reads it and a limit of 2 gives
  // TooLarge. A refused link, a directory, a device and a missing file all report NotFound.
  const Case cases[] = {
      {"small", kMaxInputFileBytes, Links::Follow, "abc", {}},
      {"small", 3, Links::Follow, "abc", {}},
      {"small", 2, Links::Follow, nullptr, ErrorKind::TooLarge},
      {"link", kMaxInputFileBytes, Links::Follow, "abc", {}},
      {"link", kMaxInputFileBytes, Links::Refuse, nullptr, ErrorKind::NotFound},
      {"dir", kMaxInputFileBytes, Links::Follow, nullptr, ErrorKind::NotFound},
      {"zero", kMaxInputFileBytes, Links::Follow, nullptr, ErrorKind::NotFound},
      {"huge", kMaxInputFileBytes, Links::Follow, nullptr, ErrorKind::TooLarge},
      {"missing", kMaxInputFileBytes, Links::Follow, nullptr, ErrorKind::NotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(c.limit));
    const ErrorOr<std::string> read = ReadWholeFile(Path(c.name), c.limit, c.links);
    if (c.bytes) {
      EXPECT_EQ(read, std::string(c.bytes));
    } else {
      ASSERT_FALSE(read);
      // The error carries the path as given, not where a link leads.
      EXPECT_EQ(read.error(), (Error{c.error, Path(c.name)}));
    }
  }
  // A directory and the link to a device both give nullopt rather than a size.
  EXPECT_EQ(RegularFileSize(Path("small")), 3u);
  EXPECT_EQ(RegularFileSize(Path("dir")), std::nullopt);
  EXPECT_EQ(RegularFileSize(Path("zero")), std::nullopt);
}

TEST_F(FileIoTest, AFifoIsRefusedWithoutWaitingForAWriter) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  // The read runs on its own thread, so an open that blocks until a writer comes shows up as a
  // timeout instead of hanging the test.
  auto read = std::async(std::launch::async, [&] { return ReadWholeFile(Path("fifo")); });
  if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    // Let the blocked reader go, so the test ends with a failure instead of hanging.
    std::ofstream writer(Path("fifo"));
    writer.close();
    read.wait();
    FAIL() << "reading a FIFO waited for a writer";
  }
  EXPECT_EQ(read.get().error().kind, ErrorKind::NotFound);
}

TEST_F(FileIoTest, AllocationFailureIsAReadError) {
  {
    std::ofstream(Path("big"));
    // 512u << 20 is 536870912 bytes, which is under the 1 GiB limit passed below, so only memory
    // can make the read fail.
    fs::resize_file(Path("big"), 512u << 20);
  }
  const int status = InChild([&] {
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    // The first field of /proc/self/statm is the process's size in pages. The cap is that size
    // plus 64 MiB, too little for a 512 MiB buffer.
    limit.rlim_cur = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (64u << 20);
    setrlimit(RLIMIT_AS, &limit);
    // Exit 0 means the read returned an error, and 1 means it succeeded. Dying any other way shows
    // as a signal in the check below.
    return ReadWholeFile(Path("big"), 1u << 30) ? 1 : 0;
  });
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FileIoTest, SaveThroughASymbolicLinkReplacesItsTarget) {
  fs::create_directory(Path("real"));
  Put("real/doc.asm", "old");
  // A relative target is resolved from the link's own directory.
  fs::create_symlink("real/doc.asm", Path("doc.asm"));       // relative
  fs::create_symlink(Path("doc.asm"), Path("chain.asm"));    // a link to the link
  // The target does not exist yet, so a save through this link must create real/new.asm.
  fs::create_symlink("real/new.asm", Path("dangling.asm"));  // names a file yet to come
  // The save goes through two levels of links, and afterwards both are still links with only the
  // final target changed.
  ASSERT_TRUE(WriteFileAtomic(Path("chain.asm"), "new"));
  EXPECT_TRUE(fs::is_symlink(Path("doc.asm")));
  EXPECT_TRUE(fs::is_symlink(Path("chain.asm")));
  EXPECT_EQ(Get("real/doc.asm"), "new");
  ASSERT_TRUE(WriteFileAtomic(Path("dangling.asm"), "created"));
  EXPECT_TRUE(fs::is_symlink(Path("dangling.asm")));
  EXPECT_EQ(Get("real/new.asm"), "created");
  fs::create_symlink("loop2", Path("loop1"));
  fs::create_symlink("loop1", Path("loop2"));
  // Links that point at each other never resolve, so the save fails.
  EXPECT_FALSE(WriteFileAtomic(Path("loop1"), "x"));
  // A writer that must not follow links leaves the link and its target alone.
  EXPECT_FALSE(WriteFileAtomicWithMode(Path("doc.asm"), "root's", 0644, Links::Refuse));
  EXPECT_EQ(Get("real/doc.asm"), "new");
  // No temporary is left anywhere in the tree, and that includes after the failed saves.
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(FileIoTest, SaveKeepsThePermissionsAndRefusesReadOnlyFiles) {
  struct Case {
    mode_t before;
    bool saved;
  };
  // 0444 and 0400 lack owner write, so the save is refused even though the directory is writable.
  // Every mode, refused or not, must stay exactly as it was.
  for (const Case& c : {Case{0600, true}, Case{0640, true}, Case{0755, true}, Case{0444, false},
                        Case{0400, false}}) {
    SCOPED_TRACE(c.before);
    Put("f", "old");
    chmod(Path("f").c_str(), c.before);
    EXPECT_EQ(WriteFileAtomic(Path("f"), "new"), c.saved);
    EXPECT_EQ(Get("f"), c.saved ? "new" : "old");
    EXPECT_EQ(ModeOf("f") & 07777, c.before);
    chmod(Path("f").c_str(), 0600);
    fs::remove(Path("f"));
  }
  ASSERT_TRUE(WriteFileAtomic(Path("fresh"), "x"));
  // A new file gets 0666 less the umask, so a umask of 022 gives 0644.
  EXPECT_EQ(ModeOf("fresh") & 07777, 0666 & ~CurrentUmask());
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(FileIoTest, ABackupFollowsTheRulesOfASaveAndKeepsAPrivateTextPrivate) {
  Put("private.asm", "secret");
  chmod(Path("private.asm").c_str(), 0600);
  // A new backup takes the source's mode, so 0600 stays 0600 instead of becoming the umask
  // default.
  ASSERT_TRUE(WriteBackup(Path("private.asm"), Path("private.bak")));
  EXPECT_EQ(Get("private.bak"), "secret");
  EXPECT_EQ(ModeOf("private.bak") & 07777, 0600u);

  Put("shared.asm", "v2");
  chmod(Path("shared.asm").c_str(), 0600);
  fs::create_directory(Path("real"));
  Put("real/shared.bak", "v1");
  chmod(Path("real/shared.bak").c_str(), 0640);
  fs::create_symlink("real/shared.bak", Path("shared.bak"));
  // When the backup exists behind a link, the link stays and the target gets the text. The target
  // keeps its own mode 0640, not the source's 0600.
  ASSERT_TRUE(WriteBackup(Path("shared.asm"), Path("shared.bak")));
  EXPECT_TRUE(fs::is_symlink(Path("shared.bak")));
  EXPECT_EQ(Get("real/shared.bak"), "v2");
  EXPECT_EQ(ModeOf("real/shared.bak") & 07777, 0640u) << "an existing backup keeps its own";

  chmod(Path("real/shared.bak").c_str(), 0444);
  Put("shared.asm", "v3");
  // A read-only backup is refused just as a save would be.
  EXPECT_FALSE(WriteBackup(Path("shared.asm"), Path("shared.bak")));
  EXPECT_EQ(Get("real/shared.bak"), "v2");
  // A missing source makes no backup file at all.
  EXPECT_FALSE(WriteBackup(Path("missing.asm"), Path("missing.bak")));
  EXPECT_FALSE(fs::exists(Path("missing.bak")));
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(FileIoTest, SavesThatCannotSucceedLeaveEverythingAsItWas) {
  fs::create_directory(Path("X.BIN"));
  // A directory in the way fails the save and is left a directory.
  EXPECT_FALSE(WriteFileAtomic(Path("X.BIN"), "image")) << "a directory of that name";
  EXPECT_TRUE(fs::is_directory(Path("X.BIN")));
  // An empty path fails instead of writing anywhere.
  EXPECT_FALSE(WriteFileAtomic("", "x"));
  fs::create_directory(Path("ro"));
  Put("ro/f", "old");
  fs::permissions(Path("ro"), fs::perms::owner_read | fs::perms::owner_exec);
  // When the process can still write to ro, modes do not bind it, and this part is skipped.
  if (access(Path("ro").c_str(), W_OK) != 0) {  // the superuser writes anywhere
    EXPECT_FALSE(WriteFileAtomic(Path("ro/f"), "new"));
    EXPECT_EQ(Get("ro/f"), "old");
  }
  // Write permission is restored so TearDown's remove_all can delete ro/f.
  fs::permissions(Path("ro"), fs::perms::owner_all);
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(FileIoTest, AnyNameTheFileSystemTakesCanBeSaved) {
  const std::string longest(255, 'N');  // NAME_MAX: no room for a suffix on the name
  // A temporary named by appending to this name would not fit, so this save proves temporaries are
  // named some other way.
  ASSERT_TRUE(WriteFileAtomic(Path(longest), "x"));
  EXPECT_EQ(Get(longest), "x");
  // A second save replaces the file already there.
  ASSERT_TRUE(WriteFileAtomic(Path(longest), "y"));
  EXPECT_EQ(Get(longest), "y");
}

TEST_F(FileIoTest, AFileSizeLimitFailsTheSaveInsteadOfKillingTheProgram) {
  Put("f", "old");
  const int status = InChild([&] {
    // With SIGXFSZ ignored, passing the size limit shows up as a failed write instead of a killed
    // process.
    IgnoreFileSizeSignal();
    // With a 1000-byte cap the 5000-byte text cannot fit. The old file must survive and no
    // temporary may remain.
    rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    return WriteFileAtomic(Path("f"), std::string(5000, 'x')) ? 1 : 0;
  });
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Get("f"), "old");
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(FileIoTest, ASetOfFilesIsReplacedWhole) {
  Put("a", "old a");
  Put("b", "old b");
  fs::create_directory(Path("c"));  // the third cannot be written
  const auto failed =
      WriteFilesAtomic({{Path("a"), "new a"}, {Path("b"), "new b"}, {Path("c"), "c"}});
  // The error names the first file that could not be written, the directory c, with kind Write.
  // Neither a nor b changes: the set is replaced all or nothing.
  EXPECT_EQ(failed, (Error{ErrorKind::Write, Path("c")}));
  EXPECT_EQ(Get("a"), "old a");
  EXPECT_EQ(Get("b"), "old b");
  EXPECT_TRUE(Leftovers().empty());
  // nullopt means every file in the set was written.
  EXPECT_EQ(WriteFilesAtomic({{Path("a"), "new a"}, {Path("b"), "new b"}}), std::nullopt);
  EXPECT_EQ(Get("a"), "new a");
  EXPECT_EQ(Get("b"), "new b");
}

TEST_F(FileIoTest, SameFileSeesThroughLinks) {
  Put("x.asm", "x");
  Put("other", "o");
  fs::create_hard_link(Path("x.asm"), Path("hard"));
  fs::create_symlink(Path("x.asm"), Path("soft"));
  EXPECT_TRUE(SameFile(Path("x.asm"), Path("x.asm")));
  // A hard link shares the inode, and a symlink is seen through to its target, so both count as
  // the same file; a missing path never does.
  EXPECT_TRUE(SameFile(Path("x.asm"), Path("hard")));
  EXPECT_TRUE(SameFile(Path("soft"), Path("x.asm")));
  EXPECT_FALSE(SameFile(Path("x.asm"), Path("other")));
  EXPECT_FALSE(SameFile(Path("x.asm"), Path("missing")));
}

// A file's change time set some minutes back, as a save killed long ago left it.
void Age(const std::string& path, int minutesAgo) {
  // times[0] is the access time and times[1] the modification time. Both are set to now minus
  // minutesAgo * 60 seconds, so 9 minutes means 540 seconds back.
  timespec times[2]{};
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= minutesAgo * 60;
  times[1] = times[0];
  // AT_SYMLINK_NOFOLLOW ages a link itself rather than the file it names.
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST_F(FileIoTest, OnlyAFilesOwnUnheldSaveTemporariesAreStale) {
  const std::string mine = TemporaryPrefix("PROG.ASM");
  const std::string other = TemporaryPrefix("OTHER.ASM");
  ASSERT_NE(mine, other);
  // The 9 is the length of ".edumac8-", the start that Leftovers looks for.
  ASSERT_EQ(mine.size(), 9 + 16 + 1u);
  Put("PROG.ASM", "old");
  // These two names have six lowercase letters or digits after the prefix and are aged 9 and 5
  // minutes. They are the only ones expected to be stale.
  for (const char* random : {"aaaaa1", "zz9zz9"}) Put(mine + random, "a killed save's text");
  Age(Path(mine + "aaaaa1"), 9);
  Age(Path(mine + "zz9zz9"), 5);
  // Each kept name fails on its name alone: five or seven characters, upper case, a hyphen,
  // another file's prefix, the bare start, or an editor backup. All are aged 5 minutes.
  const std::string kept[] = {
      mine + "abc12",   mine + "abc1234",  mine + "ABC123", mine + "abc-12",
      other + "abc123", ".edumac8-abc123", "PROG.ASM~",
  };
  for (const std::string& name : kept) {
    Put(name, "not ours to take");
    Age(Path(name), 5);
  }
  // This one is not aged, so it was changed too recently to be judged stale.
  Put(mine + "fresh1", "being written");  // changed this minute, in this process's life
  // A directory and a link whose names and ages would qualify are still not taken.
  fs::create_directory(Path(mine + "adir00"));
  fs::create_symlink(Path("PROG.ASM"), Path(mine + "alink0"));
  for (const char* random : {"adir00", "alink0"}) Age(Path(mine + random), 5);

  EXPECT_EQ(StaleTemporaries(Path("PROG.ASM")),
            (std::vector<std::string>{Path(mine + "aaaaa1"), Path(mine + "zz9zz9")}));
  // Through a link to the file, as a save through it writes beside the file.
  fs::create_directory(Path("elsewhere"));
  fs::create_symlink(Path("PROG.ASM"), Path("elsewhere/LINK.ASM"));
  // A link in another directory finds the temporaries beside its target, not beside the link.
  EXPECT_EQ(StaleTemporaries(Path("elsewhere/LINK.ASM")).size(), 2u);
  if (geteuid() == 0) {  // another user's file under our name is not ours either
    Put(mine + "theirs", "x");
    Age(Path(mine + "theirs"), 5);
    // Only root can give the file to another user id.
    ASSERT_EQ(chown(Path(mine + "theirs").c_str(), 65534, 65534), 0);
    EXPECT_EQ(StaleTemporaries(Path("PROG.ASM")).size(), 2u);
  }

  // The next save of the file takes them; everything else stays.
  ASSERT_TRUE(WriteFileAtomic(Path("PROG.ASM"), "new"));
  EXPECT_EQ(Get("PROG.ASM"), "new");
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(Path(name))) << name;
  for (const char* random : {"fresh1", "adir00", "alink0"})
    EXPECT_TRUE(fs::exists(fs::symlink_status(Path(mine + random)))) << random;
  EXPECT_FALSE(fs::exists(Path(mine + "aaaaa1")));
  EXPECT_FALSE(fs::exists(Path(mine + "zz9zz9")));
  EXPECT_TRUE(StaleTemporaries(Path("PROG.ASM")).empty());
  // The other file's goes with that file's removal.
  EXPECT_EQ(RemoveStaleTemporaries(Path("OTHER.ASM")), 1);
  EXPECT_FALSE(fs::exists(Path(other + "abc123")));
}

TEST_F(FileIoTest, ASaveKilledInTheMiddleIsCleanedOnceItsLockIsGone) {
  Put("BIG.ASM", "old text");
  const int killed = InChild([&] {
    // The default SIGXFSZ action kills the child once the write passes 1000 bytes, leaving a
    // partly written temporary behind.
    signal(SIGXFSZ, SIG_DFL);
    rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    return WriteFileAtomic(Path("BIG.ASM"), std::string(100000, 'n')) ? 1 : 2;
  });
  ASSERT_TRUE(WIFSIGNALED(killed));
  const std::vector<std::string> left = Leftovers();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(fs::path(left[0]).filename().string().rfind(TemporaryPrefix("BIG.ASM"), 0), 0u);
  // Just left: it might be a save that has not yet taken its lock.
  EXPECT_TRUE(StaleTemporaries(Path("BIG.ASM")).empty());
  // Two minutes back is old enough to be stale when nobody holds it, as the end of this test
  // shows.
  Age(left[0], 2);

  // Held by a live process, it stays however old it is.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  // The holder takes an exclusive flock on the temporary and signals through ready. It then blocks
  // reading release until the parent closes its end.
  const pid_t holder = fork();
  if (holder == 0) {
    close(ready[0]);
    close(release[1]);
    const int fd = open(left[0].c_str(), O_RDONLY);
    flock(fd, LOCK_EX);
    char c = 'r';
    [[maybe_unused]] ssize_t n = write(ready[1], &c, 1);
    n = read(release[0], &c, 1);  // until the test closes its end
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  char c;
  // The checks wait until the lock is really held.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_TRUE(StaleTemporaries(Path("BIG.ASM")).empty());
  EXPECT_EQ(RemoveStaleTemporaries(Path("BIG.ASM")), 0);
  // Closing the write end gives the holder end-of-file; its exit drops the lock.
  close(release[1]);
  int status = 0;
  waitpid(holder, &status, 0);
  close(ready[0]);

  // Its holder gone, the next save removes it and the file has the saved text.
  EXPECT_EQ(StaleTemporaries(Path("BIG.ASM")), left);
  ASSERT_TRUE(WriteFileAtomic(Path("BIG.ASM"), "saved"));
  EXPECT_EQ(Get("BIG.ASM"), "saved");
  EXPECT_TRUE(Leftovers().empty());
}

}  // namespace
}  // namespace edumac8
