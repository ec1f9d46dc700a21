// Whole-file readers: the line splitter and the refusals of the local reader.
#include "server/FileReader.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ide/MsgBoxCapture.h"
#include "temp_dir.h"

namespace {

struct LineCase {
    const char *name;
    std::string bytes;
    std::vector<std::string> lines;
    LineSepKind kind;
};

class NextLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(NextLineTest, SplitsAtTheFirstSeparatorKinds)
{
    const LineCase &c = GetParam();
    std::vector<char> data(c.bytes.begin(), c.bytes.end());
    // The reader is given the size without this byte: for "abc" the buffer has 4 bytes and the
    // size is 3. The last line must still come back as "abc", without the x.
    data.push_back('x');  // the extra byte, not yet a terminator
    FileReader reader;
    reader.Attach(data.data(), c.bytes.size());
    std::vector<std::string> lines;
    // Only null ends the loop; an empty line is a valid pointer to an empty string, as in
    // "a\n\nb", which gives three lines.
    while (const char *line = reader.NextLine())
        lines.emplace_back(line);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(reader.GetLineSepKind(), c.kind);
}

// A separator at the end adds no empty line, and the kind reported is that of the first separator:
// "a\nb\r\nc" stays LF although its CRLF also splits as one. The NUL case needs the explicit
// length 4, or the string would stop at the NUL.
const LineCase line_cases[] = {
    {"NoLineEnd", "abc", {"abc"}, LINESEP_NONE},
    {"CrLf", "a\r\nb\n", {"a", "b"}, LINESEP_CRLF},
    {"Empty", "", {}, LINESEP_NONE},
    {"Lf", "a\n\nb", {"a", "", "b"}, LINESEP_LF},
    {"CrAlone", "a\rb\r", {"a", "b"}, LINESEP_CR},
    {"NulThenLf", std::string("a\0\nb", 4), {"a", "b"}, LINESEP_NUL},
    {"FirstKindStays", "a\nb\r\nc", {"a", "b", "c"}, LINESEP_LF},
    {"CrAtTheVeryEnd", "a\r", {"a"}, LINESEP_CR},
};
INSTANTIATE_TEST_SUITE_P(Cases, NextLineTest, ::testing::ValuesIn(line_cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FileReaderTest, ReadsAWholeLocalFile)
{
    TempDir dir;
    write_bytes(dir / "a.txt", std::string("one\r\ntwo", 8));
    MsgBoxCapture boxes;
    std::unique_ptr<FileReader> reader = FileReader::Open(dir / "a.txt", nullptr);
    ASSERT_TRUE(reader);
    char *data = nullptr;
    std::size_t size = 0;
    // GetData returns the raw content with its separators, 3 + 2 + 3 = 8 bytes here.
    reader->GetData(&data, &size);
    EXPECT_EQ(std::string(data, size), "one\r\ntwo");
    EXPECT_EQ(data[size], '\0') << "one byte more than the content";
    EXPECT_TRUE(boxes.shown.empty());
}

struct RefusalCase {
    const char *name;
    const char *file;  // in the temporary directory
    const char *caption;
};

class FileReaderRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FileReaderRefusalTest, ShowsWhyAndGivesNone)
{
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0700), 0);
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a reader
    // that did not guard against this would hang the test.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    MsgBoxCapture boxes;
    const std::string path = dir / GetParam().file;
    EXPECT_FALSE(FileReader::Open(path, nullptr));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, GetParam().caption);
    // rfind with position 0 tests for a prefix; the reason after the line break is left open.
    EXPECT_EQ(boxes.shown[0].text.rfind("File \"" + path + "\" could not be opened:\n", 0), 0u);
}

const RefusalCase refusal_cases[] = {
    {"Missing", "none.txt", "Open File [1]"},
    {"Directory", "sub", "Open File [1]"},
    {"FifoNeverBlocks", "fifo", "Open File [1]"},
};
INSTANTIATE_TEST_SUITE_P(Cases, FileReaderRefusalTest, ::testing::ValuesIn(refusal_cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FileReaderTest, RemotePathWithoutConnectionShowsAnOpenFileBox)
{
    MsgBoxCapture boxes;
    EXPECT_FALSE(FileReader::Open("srv://usr/prog/a.prog", nullptr));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Open File");
}

}  // namespace
