// Lister control: the operations of list_ctrl, their results and errors, and the two markup
// sets as the lister applies them.
#include "listctrl.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Runs list_ctrl through its reset, character set and markup operations, then reads the effect
// back through list_ctrl itself and through the marker functions the lister uses. The settings
// live outside the fixture and outlast a test, so both SetUp and TearDown reset them. Each test
// then starts from the defaults, whatever the test before it set.
class ListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override { list_ctrl(LIST_RESET, nullptr); }
    void TearDown() override { list_ctrl(LIST_RESET, nullptr); }

    static int charset()
    {
        // The start value -2 matches no character set the tests expect, so a get that reports
        // success but stores nothing still fails the comparison.
        int set = -2;
        EXPECT_EQ(list_ctrl(LIST_GET_CHARSET, &set), 0);
        return set;
    }
};

TEST_F(ListCtrlTest, OperationsAndTheirResults)
{
    int iso = CHARSET_ISO8859_1, roman = CHARSET_ROMAN8, two = 2, minus = -1, got = -2;
    ListMarkup markup{};
    const struct {
        int op;
        void *arg;
        int result;
        int error;    // errno after a failure
        int charset;  // the option afterwards
    } cases[] = {
        {LIST_GET_CHARSET, &got, 0, 0, CHARSET_ROMAN8},  // the default is 0
        {LIST_SET_CHARSET, &iso, 0, 0, CHARSET_ISO8859_1},
        {LIST_SET_CHARSET, &two, -1, EINVAL, CHARSET_ISO8859_1},
        {LIST_SET_CHARSET, &minus, -1, EINVAL, CHARSET_ISO8859_1},
        {LIST_SET_CHARSET, nullptr, -1, EINVAL, CHARSET_ISO8859_1},
        {LIST_SET_CHARSET, &roman, 0, 0, CHARSET_ROMAN8},
        {LIST_SET_CHARSET, &iso, 0, 0, CHARSET_ISO8859_1},
        {LIST_GET_MARKUP, &markup, 0, 0, CHARSET_ISO8859_1},
        {LIST_GET_MARKUP, nullptr, -1, EINVAL, CHARSET_ISO8859_1},
        {LIST_SET_MARKUP, nullptr, -1, EINVAL, CHARSET_ISO8859_1},
        {0x003, &iso, -1, EINVAL, CHARSET_ISO8859_1},
        {0x103, &iso, -1, EINVAL, CHARSET_ISO8859_1},
        {0, &iso, -1, EINVAL, CHARSET_ISO8859_1},
        {LIST_RESET, nullptr, 0, 0, CHARSET_ROMAN8},
    };
    // The rows share one running state, so their order matters. After ISO8859_1 is set, the
    // rejected 2, -1 and null must leave it in place, which the charset column checks.
    for (const auto &c : cases) {
        // Clearing errno first lets a row with error 0 show that a successful call leaves errno
        // alone. The charset is read last because that makes another list_ctrl call.
        errno = 0;
        EXPECT_EQ(list_ctrl(c.op, c.arg), c.result) << std::hex << c.op;
        EXPECT_EQ(errno, c.error) << std::hex << c.op;
        EXPECT_EQ(charset(), c.charset) << std::hex << c.op;
    }
}

TEST_F(ListCtrlTest, MarkupTableIsCopiedBothWays)
{
    ListMarkup got{};
    ASSERT_EQ(list_ctrl(LIST_GET_MARKUP, &got), 0);
    EXPECT_EQ(got.default_close, nullptr);
    ASSERT_EQ(list_ctrl(LIST_SET_MARKUP, const_cast<ListMarkup *>(&list_markup_tags)), 0);
    ASSERT_EQ(list_ctrl(LIST_GET_MARKUP, &got), 0);
    // A byte comparison covers the pointers themselves, so the table must come back with the very
    // same strings, not just equal text.
    EXPECT_EQ(std::memcmp(&got, &list_markup_tags, sizeof got), 0);
    list_ctrl(LIST_RESET, nullptr);
    ASSERT_EQ(list_ctrl(LIST_GET_MARKUP, &got), 0);
    for (const ListMarkupPair &pair : got.cls)
        EXPECT_TRUE(pair.open == nullptr && pair.close == nullptr);
}

// The markers the lister wraps around each class, as "open|close".
std::string markers(int cls)
{
    // Both functions return a string and store its length. Since strlen runs on the result, a
    // class without markers must yield "" and not null.
    int open_length, close_length;
    const char *open = list_markup_open(cls, &open_length);
    const char *close = list_markup_close(cls, &close_length);
    EXPECT_EQ(open_length, int(std::strlen(open)));
    EXPECT_EQ(close_length, int(std::strlen(close)));
    return std::string(open) + "|" + close;
}

TEST_F(ListCtrlTest, TagSetMarksEveryClass)
{
    list_ctrl(LIST_SET_MARKUP, const_cast<ListMarkup *>(&list_markup_tags));
    // Indexed by class number, so a change in the order of the LC_ constants needs the same change
    // here and in the states below.
    const char *expected[LC_CLASS_COUNT] = {
        "<R>|</X>", "<S>|</S>", "<P>|</P>", "<P>|</P>", "<O>|</O>", "<C>|</C>",
        "<V>|</V>", "<L>|</L>", "<N>|</N>", "<S>|</S>", "<E>|</E>",
    };
    for (int c = 0; c < LC_CLASS_COUNT; ++c)
        EXPECT_EQ(markers(c), expected[c]) << c;
}

TEST_F(ListCtrlTest, ColourSetOpensWithEscStateAndClosesWithEscOne)
{
    list_ctrl(LIST_SET_MARKUP, const_cast<ListMarkup *>(&list_markup_colours));
    const char states[LC_CLASS_COUNT] = {5, 13, 9, 10, 11, 12, 14, 7, 8, 6, 4};
    for (int c = 0; c < LC_CLASS_COUNT; ++c) {
        // Class 0 with state 5, for example, gives ESC 05, the bar, then ESC 01.
        const std::string expected = {'\x1b', states[c], '|', '\x1b', '\x01'};
        EXPECT_EQ(markers(c), expected) << c;
    }
}

TEST_F(ListCtrlTest, DefaultCloseOnlyForClassesWithAnOpenString)
{
    // Zeroing leaves the other classes without an open string. LC_ERROR therefore gets no closing
    // marker, although default_close is set.
    ListMarkup m{};
    m.default_close = "]";
    m.cls[LC_STRING] = {"[", nullptr};
    m.cls[LC_LABEL] = {"<", ">"};
    list_ctrl(LIST_SET_MARKUP, &m);
    EXPECT_EQ(markers(LC_STRING), "[|]");
    EXPECT_EQ(markers(LC_LABEL), "<|>");
    EXPECT_EQ(markers(LC_ERROR), "|");
    list_ctrl(LIST_RESET, nullptr);
    EXPECT_EQ(markers(LC_STRING), "|");
}

}  // namespace
