#include "progfile_test_util.h"
#include "temp_dir.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

using namespace progtest;

namespace {

class ProgWrite : public ChainTest {};

TEST_F(ProgWrite, GoldenImagesOfOneLine)
{
    add_segment(assign_code, assign_symtab);
    for (const Golden &golden : goldens) {
        SCOPED_TRACE(golden.name);
        ProgHdr hdr;
        const Bytes image = build_image(golden.info, &hdr);
        EXPECT_EQ(to_hex(image), golden.hex);
        EXPECT_EQ(hdr.hdr_words, golden.hdr_words);
        EXPECT_EQ(hdr.total_words, golden.total_words);
        EXPECT_EQ(ks__prog_image_size(&hdr),
                  2 * std::size_t(golden.hdr_words + golden.total_words));
    }
    EXPECT_EQ(std::string(goldens[0].hex).size() / 2, 58u);
}

TEST_F(ProgWrite, BuildingLeavesTheProgramUnchanged)
{
    add_segment(assign_code, concat({assign_symtab, const_entry("1234.5")}));
    add_segment(assign_code, concat({const_entry("-0.5"), assign_symtab}), CHARSET_ISO8859_1);
    const auto before = chain_copy();
    build_image(make_info(2, PROG_LITTLE_ENDIAN, "A.06.00", "secret"));
    build_image(make_info(0));
    EXPECT_EQ(chain_copy(), before);
}

// A 10-word line and a 12-word symbol table, as in the sizes the format is checked by.
TEST_F(ProgWrite, SizeExamples)
{
    add_segment({0x000A, 0x040A, 0x051D, 0x08E6, 0x8000, 0x08C8, 0x8003, 0x08C8, 0x8006, 0x08C0},
                assign_symtab);
    const Bytes classic = build_image(make_info(0));
    ASSERT_EQ(classic.size(), 2u * (1 + 3 + 10 + 12));
    EXPECT_EQ(classic[0] << 8 | classic[1], 25);

    const Bytes tagged = build_image(make_info(2));
    ASSERT_EQ(tagged.size(), 102u);
    EXPECT_EQ(to_hex(Bytes(tagged.begin() + 20, tagged.begin() + 24)), "00000066");  // file size
    EXPECT_EQ(to_hex(Bytes(tagged.begin() + 36, tagged.begin() + 40)), "00000048");  // tag 5: 72
}

// ---- Constants ------------------------------------------------------------------------------

struct ConstCase {
    const char *text;
    Words file_form;  // words 1 to 5
};

const ConstCase const_cases[] = {
    {"1234.5", {0x00A6, 0x00C0, 0x1234, 0x5000, 0x0000}},
    {"1E15", {0x0036, 0x03C0, 0x1000, 0x0000, 0x0000}},
    {"0", {0x0026, 0x0000, 0x0000, 0x0000, 0x0000}},
    {"-0.5", {0x0026, 0xFFC1, 0x5000, 0x0000, 0x0000}},
    // Values below 1 count one digit, whatever their digits.
    {"0.125", {0x0026, 0xFFC0, 0x1250, 0x0000, 0x0000}},
    // The exponent-form boundaries.
    {"100000", {0x0036, 0x0140, 0x1000, 0x0000, 0x0000}},
    {"10000", {0x0026, 0x0100, 0x1000, 0x0000, 0x0000}},
    {"0.00001", {0x0036, 0xFEC0, 0x1000, 0x0000, 0x0000}},
    {"0.0001", {0x0026, 0xFF00, 0x1000, 0x0000, 0x0000}},
    {"12345678901", {0x0166, 0x0280, 0x1234, 0x5678, 0x9010}},
    {"123456789012", {0x0196, 0x02C0, 0x1234, 0x5678, 0x9012}},
    {"-1E-13", {0x0036, 0xFCC1, 0x1000, 0x0000, 0x0000}},
    {"-9.99999999999E125", {0x0196, 0x1F41, 0x9999, 0x9999, 0x9999}},
};

TEST_F(ProgWrite, ConstantsAreWrittenInTheirFileForm)
{
    Words symtab;
    for (const ConstCase &c : const_cases)
        symtab = concat({symtab, const_entry(c.text)});
    add_segment(assign_code, symtab);
    const Bytes image = build_image(make_info(0));
    // After the file header word and the segment header: the code, then the table.
    std::size_t at = 2 * (1 + 3 + assign_code.size());
    for (const ConstCase &c : const_cases) {
        SCOPED_TRACE(c.text);
        Words written;
        for (int w = 0; w < SYM_CONST_WORDS; ++w, at += 2)
            written.push_back(word_t(image[at] << 8 | image[at + 1]));
        EXPECT_EQ(written, concat({{0}, c.file_form}));
    }
}

// ---- Checks -----------------------------------------------------------------------------

constexpr const char *not_compatible = "Program is not compatible with file format";

struct WriteErrorCase {
    const char *name;
    std::function<void()> program;
    ProgInfo info;
    int code;
    const char *message;
};

void one_line()
{
    add_segment(assign_code, assign_symtab);
}

ProgInfo with_charset(ProgInfo info, int charset)
{
    info.charset = charset;
    return info;
}

const WriteErrorCase write_error_cases[] = {
    {"format 3", one_line, make_info(3), 999, "Illegal program format"},
    {"format -1", one_line, make_info(-1), 999, "Illegal program format"},
    {"classic, little-endian", one_line, make_info(0, PROG_LITTLE_ENDIAN), 999,
     "Given byte order not supported for this format"},
    {"classic, ISO 8859-1", one_line, with_charset(make_info(1), 1), 999,
     "Given charset not supported for this format"},
    {"classic, an ISO 8859-1 segment",
     [] { add_segment(assign_code, assign_symtab, CHARSET_ISO8859_1); }, make_info(0), 999,
     "Given charset not supported for this format"},
    {"tagged, byte order 3412", one_line, make_info(2, 3412), 999,
     "Given byte order not supported for this format"},
    {"tagged, charset 2", one_line, with_charset(make_info(2), 2), 999,
     "Given charset not supported for this format"},
    {"no segment", [] {}, make_info(2), 46, "You cannot store an empty program"},
    {"empty root, classic", [] { add_segment({}, {}); }, make_info(0), 46,
     "You cannot store an empty program"},
    {"root with symbols only", [] { add_segment({}, assign_symtab); }, make_info(2), 46,
     "You cannot store an empty program"},
    {"classic, secured", one_line, make_info(0, PROG_BIG_ENDIAN, nullptr, "secret"), 999,
     "Password protection is not supported for this format"},
    {"classic revision 1, secured", one_line, make_info(1, PROG_BIG_ENDIAN, nullptr, "secret"), 999,
     "Password protection is not supported for this format"},
    {"classic, unauthorised", [] { add_segment(assign_code, assign_symtab, 0, SEG_SECURED); },
     make_info(0, PROG_BIG_ENDIAN, nullptr, "secret"), 66,
     "You are not authorized to store this program"},
    {"tagged, unauthorised", [] { add_segment(assign_code, assign_symtab, 0, SEG_SECURED); },
     make_info(2, PROG_BIG_ENDIAN, nullptr, "secret"), 66,
     "You are not authorized to store this program"},
    {"classic, segment flag 4", [] { add_segment(assign_code, assign_symtab, 0, 4); }, make_info(0),
     999, not_compatible},
    {"classic, segment header word overflows",
     [] { add_segment(Words(SEG_MAX_CODE), Words(SEG_MAX_SYMTAB - 2)); }, make_info(0), 999,
     not_compatible},
    {"classic, a later segment without symbols",
     [] {
         one_line();
         add_segment(assign_code, {});
     },
     make_info(0), 999, not_compatible},
};

TEST_F(ProgWrite, RefusesWhatTheFormatCannotHold)
{
    for (const WriteErrorCase &c : write_error_cases) {
        SCOPED_TRACE(c.name);
        seg_free_all();
        c.program();
        ProgHdr hdr;
        EXPECT_EQ(ks__prog_init_store(&hdr, &c.info), -1);
        EXPECT_EQ(hdr.error.code, c.code);
        EXPECT_STREQ(hdr.error.message, c.message);
        EXPECT_STREQ(hdr.error.source, "progwrite.cpp");
        EXPECT_GT(hdr.error.line, 0);
    }
}

// Well-formed symbol entries (a 3-word one, then 2-word ones) that fill n words, n >= 2.
Words filler_symtab(int n)
{
    Words words;
    if (n % 2 != 0)
        words = {0x0000, 0x5003, 0x4100};
    while (int(words.size()) < n)
        words.insert(words.end(), {0x0000, 0x5002});
    return words;
}

TEST_F(ProgWrite, LargestClassicSegmentStillFits)
{
    add_segment(Words(SEG_MAX_CODE), filler_symtab(0xFFFF - 3 - SEG_MAX_CODE));
    ProgHdr hdr;
    const Bytes image = build_image(make_info(0), &hdr);
    ASSERT_FALSE(image.empty()) << hdr.error.message;
    EXPECT_EQ(hdr.info.format, 1);  // 65,535 words need the long count
    // Word count 65,535, then the segment header [65535][65279][253].
    EXPECT_EQ(to_hex(Bytes(image.begin(), image.begin() + 12)), "00000000ffffffff"
                                                                "feff00fd");
}

TEST_F(ProgWrite, AuthorisedProgramsMayBeStored)
{
    add_segment(assign_code, assign_symtab, 0, SEG_SECURED | SEG_AUTHORISED);
    ProgInfo info = make_info(2, PROG_BIG_ENDIAN, nullptr, "secret");
    ProgHdr hdr;
    EXPECT_EQ(ks__prog_init_store(&hdr, &info), 0);
    // Protection dropped by the user: the classic layout is fine again.
    ks__prog_set_pswd(&info, nullptr);
    info.format = 0;
    EXPECT_EQ(ks__prog_init_store(&hdr, &info), 0) << hdr.error.message;
}

TEST_F(ProgWrite, DefaultsWithoutAnInformationBlock)
{
    one_line();
    ProgHdr hdr;
    ASSERT_EQ(ks__prog_init_store(&hdr, nullptr), 0);
    EXPECT_EQ(hdr.info.format, 0);
    EXPECT_EQ(hdr.info.byte_order, PROG_BIG_ENDIAN);
    EXPECT_EQ(ks__prog_image_size(&hdr), 58u);
}

TEST_F(ProgWrite, RevisionZeroGrowsALongCountAt32768Words)
{
    const struct {
        int code_words;
        int format;
        const char *head;
    } cases[] = {
        {32764, 0, "7fff7fff7ffc0000"},  // 32,767 words after the header
        {32765, 1, "0000000080008000"},  // 32,768
    };
    for (const auto &c : cases) {
        seg_free_all();
        add_segment(Words(std::size_t(c.code_words)), {});
        ProgHdr hdr;
        const Bytes image = build_image(make_info(0), &hdr);
        ASSERT_FALSE(image.empty());
        EXPECT_EQ(hdr.info.format, c.format);
        EXPECT_EQ(to_hex(Bytes(image.begin(), image.begin() + 8)), c.head);
    }
}

TEST_F(ProgWrite, EmptyRootIsWrittenWhenOtherSegmentsFollow)
{
    add_segment({}, {});
    add_segment(assign_code, assign_symtab);
    ProgHdr hdr;
    const Bytes classic = build_image(make_info(0), &hdr);
    EXPECT_EQ(to_hex(Bytes(classic.begin(), classic.begin() + 8)), "001f000300000000");
    const Bytes tagged = build_image(make_info(2), &hdr);
    // The root: tag 5 (16 bytes) and tag 6 only.
    EXPECT_EQ(to_hex(Bytes(tagged.begin() + 30, tagged.begin() + 46)),
              "05000000000400000010060000000000");
}

TEST_F(ProgWrite, SegmentCharsetRecordOnlyWhereItDiffers)
{
    add_segment(assign_code, assign_symtab, CHARSET_NOT_SET);
    add_segment(assign_code, assign_symtab, CHARSET_ISO8859_1);
    const Bytes image = build_image(make_info(2));
    ASSERT_EQ(image.size(), 30u + 78 + 86);
    EXPECT_EQ(to_hex(Bytes(image.begin() + 30, image.begin() + 40)), "0500000000040000004e");
    const std::size_t second = 30 + 78;
    EXPECT_EQ(to_hex(Bytes(image.begin() + second, image.begin() + second + 18)),
              "050000000004000000560700000000020001");
}

// ---- Passwords and revisions ----------------------------------------------------------------

TEST(ProgInfoSetters, PasswordDigestText)
{
    EXPECT_STREQ(ks__prog_pswd_md5("secret", 6), "5ebe2294ecd0e0f08eab7690d2a6ee69");
    EXPECT_STREQ(ks__prog_pswd_md5("", 0), "d41d8cd98f00b204e9800998ecf8427e");
    ProgInfo info = make_info(2);
    ASSERT_EQ(ks__prog_set_pswd(&info, "5EBE2294ECD0E0F08EAB7690D2A6EE69"), 0);
    EXPECT_EQ(info.secured, 1);
    std::uint8_t digest[PROG_DIGEST_SIZE];
    ks__prog_pswd_digest("secret", 6, digest);
    EXPECT_EQ(std::memcmp(info.digest, digest, sizeof digest), 0);

    for (const char *bad :
         {"", "5ebe2294ecd0e0f08eab7690d2a6ee6", "5ebe2294ecd0e0f08eab7690d2a6ee690",
          "5ebe2294ecd0e0f08eab7690d2a6ee6g", " ebe2294ecd0e0f08eab7690d2a6ee69"}) {
        SCOPED_TRACE(bad);
        ProgInfo copy = info;
        EXPECT_EQ(ks__prog_set_pswd(&copy, bad), -1);
        EXPECT_EQ(std::memcmp(&copy, &info, sizeof info), 0);
    }
    EXPECT_EQ(ks__prog_set_pswd(&info, nullptr), 0);
    EXPECT_EQ(info.secured, 0);
    EXPECT_EQ(std::memcmp(info.digest, ProgInfo{}.digest, PROG_DIGEST_SIZE), 0);
}

TEST(ProgInfoSetters, RevisionKeepsSevenCharacters)
{
    ProgInfo info;
    ks__prog_init_info(&info);
    ks__prog_set_revision(&info, "A.06.00.17");
    EXPECT_EQ(std::string(info.revision, sizeof info.revision), std::string("A.06.00\0", 8));
    ks__prog_set_revision(&info, "B1");
    EXPECT_EQ(std::string(info.revision, sizeof info.revision), std::string("B1\0\0\0\0\0\0", 8));
    ks__prog_set_revision(&info, nullptr);
    EXPECT_EQ(info.revision[0], '\0');
}

// ---- Writing files --------------------------------------------------------------------------

class ProgWriteFile : public ChainTest {
protected:
    void SetUp() override
    {
        ChainTest::SetUp();
        one_line();
        m_info = make_info(2, PROG_BIG_ENDIAN, "A.06.00");
    }
    int write_path(const std::string &path)
    {
        if (ks__prog_init_store(&m_hdr, &m_info) != 0)
            return -2;
        return ks__prog_write_path(&m_hdr, path.c_str());
    }

    std::string image() { return std::string(goldens[3].hex); }

    TempDir m_temp;
    std::string m_dir = m_temp.path();
    ProgInfo m_info;
    ProgHdr m_hdr;
};

TEST_F(ProgWriteFile, StreamGetsTheImageInOnePiece)
{
    std::FILE *out = std::tmpfile();
    ASSERT_EQ(ks__prog_init_store(&m_hdr, &m_info), 0);
    ASSERT_EQ(ks__prog_write_file(&m_hdr, out), 0);
    std::rewind(out);
    Bytes written(200);
    written.resize(std::fread(written.data(), 1, written.size(), out));
    std::fclose(out);
    EXPECT_EQ(to_hex(written), image());
}

TEST_F(ProgWriteFile, FullDeviceIsAWriteFailure)
{
    std::FILE *out = std::fopen("/dev/full", "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(ks__prog_init_store(&m_hdr, &m_info), 0);
    EXPECT_EQ(ks__prog_write_file(&m_hdr, out), -1);
    EXPECT_EQ(errno, ENOSPC);
    std::fclose(out);
    EXPECT_EQ(m_hdr.error.code, 90);
    EXPECT_STREQ(m_hdr.error.message, "write failed");
}

TEST_F(ProgWriteFile, PathGetsANewFileOrReplacesTheOld)
{
    const std::string path = m_dir + "/prog.PROG";
    ASSERT_EQ(write_path(path), 0);
    const std::string written = read_bytes(path);
    EXPECT_EQ(to_hex(Bytes(written.begin(), written.end())), image());
    write_bytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(write_path(path), 0);
    EXPECT_EQ(read_bytes(path).size(), 122u);
    EXPECT_EQ(file_mode(path), 0640u);
    EXPECT_EQ(m_temp.entries(), std::vector<std::string>{"prog.PROG"});
}

TEST_F(ProgWriteFile, SymbolicLinkKeepsPointingAtTheNewFile)
{
    const std::string target = m_dir + "/real.PROG", link = m_dir + "/link.PROG";
    write_bytes(target, "old");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(write_path(link), 0);
    struct stat st;
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_bytes(target).size(), 122u);
}

TEST_F(ProgWriteFile, FailedWritesLeaveTheOldFileAndNoTemporary)
{
    write_bytes(m_dir + "/old.PROG", "old");
    ASSERT_EQ(::mkdir((m_dir + "/sub").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("/dev/full", (m_dir + "/full.PROG").c_str()), 0);
    const std::vector<std::string> before = m_temp.entries();
    for (const std::string &path :
         {m_dir + "/missing/prog.PROG", m_dir + "/sub", m_dir + "/full.PROG"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(write_path(path), -1);
        EXPECT_EQ(m_hdr.error.code, 90);
        EXPECT_EQ(m_temp.entries(), before);
    }
    EXPECT_EQ(read_bytes(m_dir + "/old.PROG"), "old");
}

// The file system refuses the data itself (a file-size limit, as a full disk would): the
// temporary file is removed and the old file stays.
TEST_F(ProgWriteFile, FailedDataWriteLeavesTheOldFile)
{
    const std::string path = m_dir + "/old.PROG";
    write_bytes(path, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ProgHdr child_hdr;
        ks__prog_init_store(&child_hdr, &m_info);
        const int result = ks__prog_write_path(&child_hdr, path.c_str());
        ::_exit(result == -1 && child_hdr.error.code == 90 && errno == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read_bytes(path), "old");
    EXPECT_EQ(m_temp.entries(), std::vector<std::string>{"old.PROG"});
}

}  // namespace
