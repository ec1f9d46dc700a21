// The local half of the file layer: listings, the existence test, whole-file readers with
// their line splitter and refusals, and writers that replace a file only when complete.
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "MsgBoxCapture.h"
#include "files/FileAccess.h"
#include "platform/UserException.h"
#include "temp_dir.h"

namespace {

// Exercises listing, reading and writing of local files against real files in a temporary
// directory for each test. Lists and readers are pulled until they return null, while a writer
// collects its content and touches the target at Commit. Failures are judged by the message boxes
// that MsgBoxCapture records, so it is created before the call that may show one. The address of
// this constant is passed as the owner to the calls that need one.
const int kContext = 0;  // any address identifies the owner

class DirListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One entry for each rule tested: a hidden file, a directory with a subdirectory and one
        // without.
        write_bytes(m_dir / "a.prog", "x");
        write_bytes(m_dir / "b.txt", "yz");
        write_bytes(m_dir / ".hidden", "");
        mkdir((m_dir / "d1").c_str(), 0700);
        mkdir((m_dir / "d1/inner").c_str(), 0700);
        mkdir((m_dir / "d2").c_str(), 0700);
    }
    std::vector<std::string> Names(const std::string &pattern, int mode)
    {
        std::unique_ptr<DirList> list = DirList::Open(m_dir.path(), pattern, mode, &kContext);
        std::vector<std::string> names;
        while (std::unique_ptr<DirEntry> entry = list->Next())
            names.push_back(entry->name);
        // A directory gives its entries in no fixed order, so they are sorted before the
        // comparison.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Null when the name is not listed. The entry is handed to the caller and outlives the list it
    // came from.
    std::unique_ptr<DirEntry> Find(const std::string &name)
    {
        std::unique_ptr<DirList> list = DirList::Open(m_dir.path(), "", DirListMode_All, &kContext);
        while (std::unique_ptr<DirEntry> entry = list->Next()) {
            if (entry->name == name)
                return entry;
        }
        return nullptr;
    }
    TempDir m_dir;
};

TEST_F(DirListTest, ModesAndPatternsSelectEntries)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(Names("", DirListMode_All), (V{"a.prog", "b.txt", "d1", "d2"})) << "hidden left out";
    EXPECT_EQ(Names("", DirListMode_Files), (V{"a.prog", "b.txt"}));
    EXPECT_EQ(Names("", DirListMode_Dirs), (V{"d1", "d2"}));
    // Just the number is checked, since either d1 or d2 may be met first.
    EXPECT_EQ(Names("", DirListMode_FirstDir).size(), 1u);
    EXPECT_EQ(Names("*.prog", DirListMode_All), (V{"a.prog"}));
}

TEST_F(DirListTest, EntriesCarryTheRealModeAndSubdirectoryBit)
{
    const std::unique_ptr<DirEntry> file = Find("b.txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size, 2u);
    EXPECT_TRUE(file->mode & DirEntry_REGULAR);
    EXPECT_GT(file->mtime, 0);
    EXPECT_EQ(file->GetDisplayName(), nullptr);
    const std::unique_ptr<DirEntry> with_sub = Find("d1");
    const std::unique_ptr<DirEntry> without = Find("d2");
    ASSERT_TRUE(with_sub && without);
    EXPECT_TRUE(with_sub->mode & DirEntry_DIRECTORY);
    EXPECT_TRUE(with_sub->mode & DirEntry_HAS_SUBDIRS);
    EXPECT_FALSE(without->mode & DirEntry_HAS_SUBDIRS);
}

TEST_F(DirListTest, MissingDirectoryIsAnEmptyListWithoutABox)
{
    MsgBoxCapture boxes;
    // A list is returned even here, so callers can go straight to Next().
    std::unique_ptr<DirList> list = DirList::Open(m_dir / "none", "", DirListMode_All, &kContext);
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->Next());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DirListTest, FileExistsComparesNamesExactly)
{
    EXPECT_TRUE(DIR_FileExists(m_dir / "a.prog", &kContext));
    EXPECT_FALSE(DIR_FileExists(m_dir / "A.PROG", &kContext));
    // The existence test sees a hidden file that the listing leaves out.
    EXPECT_TRUE(DIR_FileExists(m_dir / ".hidden", &kContext));
    EXPECT_FALSE(DIR_FileExists(m_dir / "d1", &kContext)) << "directories are not files";
}

struct LineCase {
    const char *name;
    std::string bytes;
    std::vector<std::string> lines;
    int kind;
};

class NextLineTest : public ::testing::TestWithParam<LineCase> {};

// The first separator met settles the reported kind, but the other kinds still split: "a\nb\r\nc"
// gives three lines and stays LF. A separator at the very end adds no empty line.
TEST_P(NextLineTest, SplitsAtTheFirstSeparatorKinds)
{
    const LineCase &c = GetParam();
    TempDir dir;
    write_bytes(dir / "f", c.bytes);
    std::unique_ptr<FileReader> reader = FileReader::Open(dir / "f", &kContext);
    ASSERT_TRUE(reader);
    std::vector<std::string> lines;
    // Each line is copied at once, before the next call. An empty line is a valid pointer to "",
    // so the loop ends at null alone.
    while (const char *line = reader->NextLine())
        lines.emplace_back(line);
    EXPECT_EQ(lines, c.lines);
    // Asked after the loop, as the kind is found while the lines are read.
    EXPECT_EQ(reader->LineSeparator(), c.kind);
}

// NUL followed by LF is one separator, while two LFs enclose an empty line. The case with a NUL
// gives its length, as the literal would otherwise end there.
const LineCase kLineCases[] = {
    {"NoLineEnd", "abc", {"abc"}, LineSep_None},
    {"CrLf", "a\r\nb\n", {"a", "b"}, LineSep_CRLF},
    {"Empty", "", {}, LineSep_None},
    {"Lf", "a\n\nb", {"a", "", "b"}, LineSep_LF},
    {"CrAlone", "a\rb\r", {"a", "b"}, LineSep_CR},
    {"NulThenLf", std::string("a\0\nb", 4), {"a", "b"}, LineSep_NUL},
    {"FirstKindStays", "a\nb\r\nc", {"a", "b", "c"}, LineSep_LF},
    {"CrAtTheVeryEnd", "a\r", {"a"}, LineSep_CR},
};
INSTANTIATE_TEST_SUITE_P(Cases, NextLineTest, ::testing::ValuesIn(kLineCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FileReaderTest, ReadsAWholeLocalFile)
{
    TempDir dir;
    // GetData has to return the CR and LF unchanged, unlike NextLine, which cuts them off.
    write_bytes(dir / "a.txt", std::string("one\r\ntwo", 8));
    MsgBoxCapture boxes;
    std::unique_ptr<FileReader> reader = FileReader::Open(dir / "a.txt", &kContext);
    ASSERT_TRUE(reader);
    unsigned char *data = nullptr;
    std::uint32_t size = 0;
    reader->GetData(data, size);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(data), size), "one\r\ntwo");
    EXPECT_EQ(data[size], '\0') << "one byte more than the content";
    EXPECT_TRUE(boxes.shown.empty());
}

struct RefusalCase {
    const char *name;
    const char *file;  // in the temporary directory
};

class FileReaderRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Opening a FIFO for reading normally waits for a writer. None exists here, so a reader that
// opened it that way would hang the test instead of failing it.
TEST_P(FileReaderRefusalTest, ShowsWhyAndGivesNone)
{
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    MsgBoxCapture boxes;
    const std::string path = dir / GetParam().file;
    EXPECT_FALSE(FileReader::Open(path, &kContext));
    // Exactly one box for each refusal, asserted because the first one is read next.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Open File [1]");
    // Compares the start of the text alone; the reason that follows differs from case to case.
    EXPECT_EQ(boxes.shown[0].text.rfind("File \"" + path + "\" could not be opened:\n", 0), 0u);
}

const RefusalCase kRefusalCases[] = {
    {"Missing", "none.txt"},
    {"Directory", "sub"},
    {"FifoNeverBlocks", "fifo"},
};
INSTANTIATE_TEST_SUITE_P(Cases, FileReaderRefusalTest, ::testing::ValuesIn(kRefusalCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct SeparatorCase {
    int kind;
    std::string bytes;
};

class SeparatorTest : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(SeparatorTest, LinesEndWithTheKindsSeparator)
{
    TempDir dir;
    std::unique_ptr<FileWriter> writer = FileWriter::Open(dir / "f", &kContext);
    ASSERT_TRUE(writer);
    // Has to be set before the first line, as WriteLine adds the separator itself.
    writer->line_sep = GetParam().kind;
    writer->WriteLine("a", 1);
    writer->WriteLine("bc", 2);
    writer->Commit();
    EXPECT_EQ(read_bytes(dir / "f"), GetParam().bytes);
}

// Kinds 0, 1 and 3 all end lines with LF, 2 with CR and 4 with both. A kind outside these, 9,
// writes no separator, so the lines run together as "abc".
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
    std::unique_ptr<FileWriter> writer = FileWriter::Open(path, &kContext);
    ASSERT_TRUE(writer);
    // Reserve gives room for three bytes in the writer's content, filled directly by the caller.
    std::memcpy(writer->Reserve(3), "new", 3);
    // No kind was set, so this is the default separator, LF.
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
    std::unique_ptr<FileWriter> writer = FileWriter::Open(path, &kContext);
    // Larger than the 16 bytes allowed below, so the content cannot fit whatever the separator
    // adds.
    writer->WriteLine(std::string(4096, 'n').c_str(), 4096);
    // The limit holds for the whole process, so the old value is kept and put back for the tests
    // that follow.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Lowers the soft limit alone; a process without privileges could not raise a lowered hard
    // limit again.
    small.rlim_cur = 16;
    // By default this signal ends the process. Ignored, it lets the write fail with an error that
    // Commit can report.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(writer->Commit(), UserException);
    // EXPECT_THROW does not leave the test on failure, so the limit and the signal are restored in
    // either case.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(read_bytes(path), "old\n");
    // The complete directory is compared, so a leftover file under any name would show.
    EXPECT_EQ(directory_entries(dir.path()), std::vector<std::string>{"a.txt"})
        << "no temporary left";
    // The user is told once, in a box, and the caller learns of it through the exception.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.rfind("File \"" + path + "\" could not be saved:\n", 0), 0u);
}

}  // namespace
