/*
 * Tests that replacing a file is all or nothing: the path holds either the old contents or the
 * complete new ones. Most tests work in a fresh directory and end by listing it, which would
 * reveal a temporary file left behind. They cover commit, discard, refused targets, links, file
 * modes and a process killed in the middle of a write.
 */
#include "atomicfile.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs open, write and commit in one go. A false result leaves errno as the failing call set it,
// and the tests read it straight afterwards.
bool write_all(const std::string &path, const std::string &bytes)
{
    AtomicFile file;
    if (!atomic_open(&file, path.c_str()))
        return false;
    std::fwrite(bytes.data(), 1, bytes.size(), file.out);
    return atomic_commit(&file);
}

TEST(AtomicFile, CommitReplacesTheFileAndKeepsItsMode)
{
    TempDir dir;
    const std::string path = dir / "prog.SFA";
    write_bytes(path, "old contents");
    // 0640 differs from the 0644 that a new file gets under umask 022, so the check below can tell
    // a kept mode from a default one.
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(write_all(path, "new"));
    EXPECT_EQ(read_bytes(path), "new");
    EXPECT_EQ(file_mode(path), 0640u);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"prog.SFA"});
}

TEST(AtomicFile, NewFileGetsTheUsualMode)
{
    TempDir dir;
    // With this mask the usual 0666 becomes 0644. The umask belongs to the whole process, so it is
    // put back for later tests.
    const mode_t old_mask = umask(022);
    ASSERT_TRUE(write_all(dir / "new.SFA", "x"));
    umask(old_mask);
    EXPECT_EQ(file_mode(dir / "new.SFA"), 0644u);
}

// The settings store asks for its own mode, whatever the old file's mode and the umask.
TEST(AtomicFile, GivenModeReplacesTheOldOne)
{
    TempDir dir;
    const std::string path = dir / "settings";
    write_bytes(path, "old");
    chmod(path.c_str(), 0644);
    // An empty mask removes no bits, so the 0600 below can only come from the mode passed in.
    const mode_t old_mask = umask(0);
    ASSERT_TRUE(atomic_write(path.c_str(), "new", 3, 0600));
    umask(old_mask);
    EXPECT_EQ(read_bytes(path), "new");
    EXPECT_EQ(file_mode(path), 0600u);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"settings"});
}

TEST(AtomicFile, DiscardLeavesTheOldFile)
{
    TempDir dir;
    const std::string path = dir / "prog.SFA";
    write_bytes(path, "old");
    AtomicFile file;
    ASSERT_TRUE(atomic_open(&file, path.c_str()));
    std::fputs("half written", file.out);
    atomic_discard(&file);
    EXPECT_EQ(read_bytes(path), "old");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"prog.SFA"});
}

TEST(AtomicFile, FailuresLeaveNothingBehind)
{
    TempDir dir;
    AtomicFile file;
    EXPECT_FALSE(atomic_open(&file, (dir / "missing/prog.SFA").c_str()));
    // The directory "missing" does not exist, so there is nowhere to create the file.
    EXPECT_EQ(errno, ENOENT);

    // Only a regular file is replaced: not a directory, not a device.
    const std::string path = dir / "taken.SFA";
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_FALSE(write_all(path, "data"));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(write_all("/dev/null", "data"));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"taken.SFA"});
}

TEST(AtomicFile, CommitFailureRemovesTheTemporaryFile)
{
    TempDir dir;
    const std::string path = dir / "prog.SFA";
    AtomicFile file;
    ASSERT_TRUE(atomic_open(&file, path.c_str()));
    // The name was free when atomic_open looked, so the conflict appears only at commit, where a
    // file cannot be renamed over a directory.
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);  // something else took the name meanwhile
    EXPECT_FALSE(atomic_commit(&file));
    EXPECT_EQ(errno, EISDIR);
    // The one entry left is the directory just made.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"prog.SFA"});
}

TEST(AtomicFile, LinkKeepsPointingToTheReplacedFile)
{
    TempDir dir;
    write_bytes(dir / "real.SFA", "old");
    // The target is relative and is resolved from the link's own directory, not from the test's
    // working directory.
    ASSERT_EQ(symlink("real.SFA", (dir / "link.SFA").c_str()), 0);
    ASSERT_TRUE(write_all(dir / "link.SFA", "new"));
    EXPECT_EQ(read_bytes(dir / "real.SFA"), "new");
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and report a regular file.
    ASSERT_EQ(lstat((dir / "link.SFA").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A private file takes the place of a link, dangling or not, and leaves its target alone.
TEST(AtomicFile, PrivateFileReplacesALinkInItsPlace)
{
    for (const char *target : {"victim", "missing"}) {
        TempDir dir;
        write_bytes(dir / "victim", "keep");
        ASSERT_EQ(symlink(target, (dir / "page.html").c_str()), 0);
        ASSERT_TRUE(atomic_write((dir / "page.html").c_str(), "new", 3, ATOMIC_PRIVATE));
        EXPECT_EQ(read_bytes(dir / "victim"), "keep") << target;
        EXPECT_EQ(read_bytes(dir / "page.html"), "new") << target;
        EXPECT_EQ(file_mode(dir / "page.html"), 0600u) << target;
        // In the "missing" round this also shows that the link's target was not created.
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"page.html", "victim"})) << target;
    }
}

TEST(AtomicFile, NameAtTheLengthLimitIsReplaced)
{
    TempDir dir;
    // The name already has the maximum length, so a temporary name formed by adding a suffix to it
    // would be refused by the file system.
    const std::string path = dir / std::string(NAME_MAX, 'n');
    write_bytes(path, "old");
    ASSERT_TRUE(write_all(path, "new")) << std::strerror(errno);
    EXPECT_EQ(read_bytes(path), "new");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{std::string(NAME_MAX, 'n')});
}

// A run ended by a signal while the new contents are being written leaves the old file and
// no temporary file.
TEST(AtomicFile, SignalDuringTheWriteLeavesNoTemporaryFile)
{
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        TempDir dir;
        const std::string path = dir / "prog.SFA";
        write_bytes(path, "old");
        const pid_t pid = fork();
        if (pid == 0) {
            // Called only in the child, so the signal handling of the test program stays as it
            // was.
            atomic_remove_on_signals();
            AtomicFile file;
            if (atomic_open(&file, path.c_str()))
                std::fputs("half written", file.out);
            raise(signal_number);
            // Reached only if the signal did not end the process; the parent then sees a normal
            // exit and the check fails. _exit also keeps the child from going on with the
            // remaining tests.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The child must die from the signal itself, not exit with a code after cleaning up.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << signal_number;
        EXPECT_EQ(read_bytes(path), "old");
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"prog.SFA"});
    }
}

}  // namespace
