/*
 * Builds small FORM files byte by byte, imports them through file type 1 of dlp-ascii and checks
 * the resulting objects or the error. Record encodes one screen line, and FormFile puts the
 * header, tables, record entries and data together. Import runs the load, returns the object and
 * symbol part of the dump and leaves the messages in m_errors. Overridden header words and edited
 * bytes give the files that must be refused. One test goes through the editor's document host
 * instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CanonicalFiles.h"
#include "DlgDocHost.h"
#include "DlpModules.h"
#include "DlpTestHost.h"

namespace {

using ByteVector = std::vector<uint8_t>;

// A screen position counted from 1: {1, 7} ends up as y = 1 and x = 7.
struct Entry {
    uint8_t line;
    uint8_t column;
};

// Writes the high byte first and drops what lies above 16 bits: 300 is 0x012C and becomes 01 2C.
void PutWord(std::string &out, unsigned word)
{
    out += static_cast<char>(word >> 8 & 0xFF);
    out += static_cast<char>(word & 0xFF);
}

// Fills up with zero bytes to the next multiple of 256: 18 bytes become 256, while an empty string
// or an exact multiple stays as it is.
void PadBlock(std::string &out)
{
    out.resize((out.size() + 255) / 256 * 256, '\0');
}

// A FORM file of the line records and the three tables; header words can be overridden.
struct FormFile {
    std::vector<ByteVector> records;
    std::vector<Entry> a, b, c;

    std::string Bytes(std::vector<std::pair<int, unsigned>> overrides = {}) const
    {
        std::string data;
        std::vector<unsigned> offsets;
        for (const auto &record : records) {
            // Offsets count 16-bit words, so a record of odd length gets a zero byte below;
            // otherwise the next one would start in the middle of a word.
            offsets.push_back(static_cast<unsigned>(data.size() / 2));
            data.append(record.begin(), record.end());
            if (data.size() % 2)
                data += '\0';
        }
        // The ends are running totals that start at 6. One entry in a, one in b and none in c give
        // 7, 8 and 8.
        const unsigned a_end = 6 + static_cast<unsigned>(a.size());
        const unsigned b_end = a_end + static_cast<unsigned>(b.size());
        const unsigned c_end = b_end + static_cast<unsigned>(c.size());
        // For NameScreen the words are 6, 17, 9, 0, 7, 8, 8. Two records give 3 * 2 = 6, their 26
        // and 8 bytes make 17 words, and 9 is the seven header words plus two table entries of one
        // word each.
        unsigned words[7] = {static_cast<unsigned>(3 * records.size()),
                             static_cast<unsigned>(data.size() / 2),
                             7 + c_end - 6,
                             0,
                             a_end,
                             b_end,
                             c_end};
        // Overrides come after the true values are worked out and touch only the header, so the
        // rest of the file no longer agrees with it.
        for (const auto &[word, value] : overrides)
            words[word] = value;
        std::string out;
        for (unsigned word : words)
            PutWord(out, word);
        for (const auto *table : {&a, &b, &c}) {
            for (const Entry &entry : *table) {
                out += static_cast<char>(entry.line);
                out += static_cast<char>(entry.column);
            }
        }
        // Each part starts on a 256-byte boundary. In NameScreen the 18 bytes of header and tables
        // fill the first block, the 12 bytes of record entries the second, and the data begins at
        // 512.
        PadBlock(out);
        // Each record has an entry of three words, which is why the first header word is three
        // times the number of records.
        for (unsigned offset : offsets) {
            PutWord(out, offset);
            PutWord(out, 0);
            PutWord(out, 0);
        }
        PadBlock(out);
        return out + data;
    }
};

// A record: FC FE, then groups of control bytes, FD, characters, FC; then FF.
ByteVector Record(std::vector<std::pair<ByteVector, std::string>> groups)
{
    // One group of 0x84 with the characters OK gives FC FE 84 FD 4F 4B FC FF.
    ByteVector out{0xFC, 0xFE};
    for (const auto &[controls, chars] : groups) {
        out.insert(out.end(), controls.begin(), controls.end());
        out.push_back(0xFD);
        out.insert(out.end(), chars.begin(), chars.end());
        out.push_back(0xFC);
    }
    out.push_back(0xFF);
    return out;
}

const uint8_t text = 0x84;
const uint8_t input = 0x86;
const uint8_t output = 0x85;

class FormImport : public ::testing::Test {
protected:
    std::string Import(const std::string &bytes, int expected = 0)
    {
        DlpTestHost host(m_modules.Type("dlp-ascii", 1), m_modules.Dir());
        EXPECT_EQ(host.Load(m_modules.Write("screen.form", bytes)), expected);
        m_errors = host.Errors();
        const std::string dump = host.Dump();
        // Leaves out what comes before the first object and from the font lines on; the + 1 keeps
        // the line break in front of them. A dump without objects gives an empty string, which the
        // refused files rely on.
        const std::size_t first = dump.find("object");
        return first == std::string::npos ? ""
                                          : dump.substr(first, dump.find("\nfont ") + 1 - first);
    }

    DlpModules m_modules;
    std::vector<std::string> m_errors;
};

// \"Name: \" fills columns 1 to 6, so the input field starts at column 7, as the table entries
// say, and its ten underscores give the width.
FormFile NameScreen()
{
    return {
        {Record({{{text}, "Name: "}, {{input}, std::string(10, '_')}}), Record({{{text}, "OK"}})},
        {{1, 7}},
        {{1, 7}},
        {}};
}

TEST_F(FormImport, TwoLineScreenBuildsTheDialog)
{
    // The dialog is two cells larger than its contents each way: the field ends at column 16,
    // giving w = 18, and two lines give h = 4.
    EXPECT_EQ(Import(NameScreen().Bytes()), std::string("object Untitled1 class=Dialog\n"
                                                        "  w = 18\n"
                                                        "  h = 4\n"
                                                        "object Untitled1.St_1 class=StaticText\n"
                                                        "  x = 1\n"
                                                        "  y = 1\n"
                                                        "  text = \"Name: \"\n"
                                                        "object Untitled1.St_2 class=StaticText\n"
                                                        "  x = 1\n"
                                                        "  y = 2\n"
                                                        "  text = \"OK\"\n"
                                                        "object Untitled1.If_1 class=EditText\n"
                                                        "  x = 7\n"
                                                        "  y = 1\n"
                                                        "  w = 10\n"
                                                        "  maxchars = 10\n"
                                                        "  fgc = 1\n") +
                                                kAsciiColourSymbols);
    EXPECT_TRUE(m_errors.empty());
}

// Through the editor's load context the import is a new, modified document that saves as
// an ASCII file.
TEST_F(FormImport, ImportInTheEditorGivesAModifiedAsciiDocument)
{
    DlgDocHost host(*PluginID::Find("dlp-ascii"), 1);
    host.AddFile("/d/screen.form", NameScreen().Bytes());
    ASSERT_TRUE(host.Open("/d/screen.form"));
    EXPECT_EQ(host.Messages(), std::vector<std::string>{});
    EXPECT_TRUE(host.Doc().IsModified());
    // The file is opened with type 1 but the document ends up with type 0, so a later save writes
    // ASCII.
    EXPECT_EQ(host.Doc().FileType(), &m_modules.Type("dlp-ascii", 0));
    const std::string dump = host.Dump();
    for (const char *object :
         {"  Untitled1 class=Dialog", "    St_2 class=StaticText", "    If_1 class=EditText"})
        EXPECT_NE(dump.find(object), std::string::npos) << object << "\n" << dump;
}

TEST_F(FormImport, CellsBecomeText)
{
    // A double quote turns into a single quote, line graphics (mode 1) into '.', a control
    // character into a blank; 0xC5 is QX Roman-8 for e acute.
    const FormFile form{
        {Record({{{text}, "Say \"hi\""}, {{0x01}, "qq"}, {{0x00}, "\x01\xC5"}})}, {}, {}, {}};
    const std::string dump = Import(form.Bytes());
    EXPECT_NE(dump.find("text = \"Say 'hi'.. \xE9\""), std::string::npos) << dump;
}

TEST_F(FormImport, OutputFieldsAreNumberedAmongThoseKept)
{
    // The line holds ab in columns 1 and 2, xxx in 3 to 5, c in 6 and yy in 7 and 8. The entry at
    // column 1 meets plain text and gives no field, and the numbering does not count it, so the
    // field at column 3 is Of_1.
    const FormFile form{
        {Record({{{text}, "ab"}, {{output}, "xxx"}, {{text}, "c"}, {{output}, "yy"}})},
        {},
        {},
        {{1, 1}, {1, 3}, {1, 7}}};
    const std::string dump = Import(form.Bytes());
    EXPECT_NE(
        dump.find("object Untitled1.Of_1 class=EditText\n  x = 3\n  y = 1\n  w = 3\n  fgc = 1\n"
                  "object Untitled1.Of_2 class=EditText\n  x = 7\n  y = 1\n  w = 2\n"),
        std::string::npos)
        << dump;
    EXPECT_EQ(dump.find("Of_3"), std::string::npos);
}

TEST_F(FormImport, DamagedFilesAreRefused)
{
    const FormFile good = NameScreen();
    std::string short_data = good.Bytes();
    // The header still announces 17 words of data, but the last two are gone.
    short_data.resize(short_data.size() - 4);
    std::string bad_start = good.Bytes();
    // 512 is where the data starts, so this overwrites the FC that opens the first record.
    bad_start[512] = 0;
    std::string no_end = good.Bytes();
    // The last record is 8 bytes long and needs no padding, so the last byte of the file is its
    // closing FF.
    no_end.back() = static_cast<char>(0xFC);
    FormFile a4b3 = good;
    a4b3.a = {{1, 1}, {1, 2}, {1, 3}, {1, 4}};
    a4b3.b = {{1, 7}, {1, 8}, {1, 9}};
    // Thirteen zero bytes are one short of the seven header words. Among the overrides, 5 puts a
    // table end below the starting value of 6, 2 puts the last end before the others, 300
    // announces a hundred records where there are two, and 60000 far more data than the file
    // holds.
    const std::string cases[] = {
        "",
        std::string(13, '\0'),
        short_data,
        bad_start,
        no_end,
        a4b3.Bytes(),
        good.Bytes({{4, 5}}),
        good.Bytes({{6, 2}}),
        good.Bytes({{2, 1}}),
        good.Bytes({{0, 300}}),
        good.Bytes({{1, 60000}}),
    };
    for (const std::string &bytes : cases) {
        // Import also replaces m_errors, so the next check sees the messages of this case alone.
        EXPECT_EQ(Import(bytes, -1), "");
        EXPECT_EQ(m_errors,
                  std::vector<std::string>{"screen.form, line 1: This is not a FORM file."})
            << bytes.size();
    }
}

}  // namespace
