// File writers: separators, and a commit that replaces the file only when it succeeds.
#include "server/FileWriter.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <gtest/gtest.h>

#include "../ide/MsgBoxCapture.h"
#include "server/DirAccess.h"
#include "temp_dir.h"

namespace {

struct SeparatorCase {
    int kind;
    std::string bytes;
};

class SeparatorTest : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(SeparatorTest, LinesEndWithTheKindsSeparator)
{
    // The path is never used, because this test only looks at the buffer and does not commit.
    FileWriter_Local writer("unused");
    writer.SetLineSepKind(GetParam().kind);
    writer.WriteLine("a", 1);
    writer.WriteLine("bc", 2);
    EXPECT_EQ(std::string(writer.Bytes().begin(), writer.Bytes().end()), GetParam().bytes);
}

// Kinds 0, 1 and 3 all give LF; 9 stands for a kind without a separator, so the lines run together
// as "abc".
INSTANTIATE_TEST_SUITE_P(Kinds, SeparatorTest,
                         ::testing::Values(SeparatorCase{0, "a\nbc\n"}, SeparatorCase{1, "a\nbc\n"},
                                           SeparatorCase{2, "a\rbc\r"}, SeparatorCase{3, "a\nbc\n"},
                                           SeparatorCase{4, "a\r\nbc\r\n"},
                                           SeparatorCase{9, "abc"}));

TEST(FileWriterTest, NothingReachesTheDiskBeforeCommit)
{
    TempDir dir;
    const std::string path = dir / "a.txt";
    write_bytes(path, "old\n");
    std::unique_ptr<FileWriter> writer = FileWriter::Open(path, nullptr);
    ASSERT_TRUE(writer);
    // Reserve hands out room for 3 bytes in the buffer, to be filled by the caller. No kind was
    // set, so the separator is LF and the file becomes "new\n".
    std::memcpy(writer->Reserve(3), "new", 3);
    writer->WriteSeparator();
    EXPECT_EQ(read_bytes(path), "old\n");
    writer->Commit();
    EXPECT_EQ(read_bytes(path), "new\n");
}

// A write that cannot complete (here: past the file-size limit) leaves the old file.
TEST(FileWriterTest, FailingCommitKeepsTheOldFileAndThrows)
{
    TempDir dir;
    const std::string path = dir / "a.txt";
    write_bytes(path, "old\n");
    MsgBoxCapture boxes;
    FileWriter_Local writer(path);
    writer.WriteLine(std::string(4096, 'n').c_str(), 4096);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again afterwards. The 4096 bytes are far
    // above 16.
    small.rlim_cur = 16;
    // By default SIGXFSZ ends the process; when it is ignored, the write fails with an error that
    // Commit can report. Limit and signal apply to the whole process, so both are put back before
    // the checks that follow.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(writer.Commit(), FileSaveFailed);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(read_bytes(path), "old\n");
    EXPECT_EQ(directory_entries(dir.path()), std::vector<std::string>{"a.txt"})
        << "no temporary left";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.rfind("File \"" + path + "\" could not be saved:\n", 0), 0u);
}

}  // namespace
