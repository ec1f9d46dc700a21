// File writers: separators, and a commit that replaces the file only when it succeeds.
#include "server/FileWriter.h"

#include <sys/stat.h>
#include <unistd.h>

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
    FileWriter_Local writer("unused");
    writer.SetLineSepKind(GetParam().kind);
    writer.WriteLine("a", 1);
    writer.WriteLine("bc", 2);
    EXPECT_EQ(std::string(writer.Bytes().begin(), writer.Bytes().end()), GetParam().bytes);
}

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
    std::memcpy(writer->Reserve(3), "new", 3);
    writer->WriteSeparator();
    EXPECT_EQ(read_bytes(path), "old\n");
    writer->Commit();
    EXPECT_EQ(read_bytes(path), "new\n");
}

TEST(FileWriterTest, FailingCommitKeepsTheOldFileAndThrows)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only directories";
    TempDir dir;
    const std::string sub = dir / "ro";
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    const std::string path = sub + "/a.txt";
    write_bytes(path, "old\n");
    ASSERT_EQ(chmod(sub.c_str(), 0500), 0);
    MsgBoxCapture boxes;
    FileWriter_Local writer(path);
    writer.WriteLine("new", 3);
    EXPECT_THROW(writer.Commit(), FileSaveFailed);
    chmod(sub.c_str(), 0700);
    EXPECT_EQ(read_bytes(path), "old\n");
    EXPECT_EQ(directory_entries(sub), std::vector<std::string>{"a.txt"}) << "no temporary left";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Save File [1]");
    EXPECT_EQ(boxes.shown[0].text.rfind("File \"" + path + "\" could not be saved:\n", 0), 0u);
}

}  // namespace
