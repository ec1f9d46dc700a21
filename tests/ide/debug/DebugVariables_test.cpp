// Element paths and element records.
#include <gtest/gtest.h>

#include <vector>

#include "MsgBoxCapture.h"
#include "debug/Debugger.h"
#include "platform/UserException.h"
#include "server/SrvQueue.h"

namespace {

std::vector<unsigned char> PathBytes(const Variable *element)
{
    // The queue has no connection; the path is just written into its buffer and never sent.
    SrvQueue queue(nullptr);
    Debug_PutElementPath(queue, element);
    // The vector copies the bytes while the queue still exists, since the payload pointer belongs
    // to the queue.
    return {queue.SendPayload(), queue.SendPayload() + queue.SendLength()};
}

TEST(DebugElementPath, TopLevelAndTwoLevelsDeep)
{
    // Without an element the path is a root handle of zero in four bytes and a level count of zero
    // in two. This is how the top level itself is addressed.
    EXPECT_EQ(PathBytes(nullptr), std::vector<unsigned char>({0, 0, 0, 0, 0, 0}));

    std::unique_ptr<Variable> top = Variable::Make('T', "R", "");
    top->root_handle = 0x01020304;
    top->index = 2;
    // The handle goes out high byte first as 1 2 3 4, then the level count 0 1, then the element's
    // index 0 2.
    EXPECT_EQ(PathBytes(top.get()), std::vector<unsigned char>({1, 2, 3, 4, 0, 1, 0, 2}));

    Variable *child = top->AddChild(Variable::Make('T', "S", ""));
    child->index = 5;
    Variable *leaf = child->AddChild(Variable::Make('I', "N", "0"));
    leaf->index = 7;
    // Three levels, counted from the top: indexes 2, 5 and 7 follow the count 0 3. The handle is
    // taken from the top-level element, as child and leaf were given none here.
    EXPECT_EQ(PathBytes(leaf), std::vector<unsigned char>({1, 2, 3, 4, 0, 3, 0, 2, 0, 5, 0, 7}));
}

// One element record in a reply: index, name, type, value.
std::unique_ptr<Variable> ReadRecord(std::uint8_t type, const char *value = "12")
{
    SrvQueue queue(nullptr);
    queue.PutInt16(3);
    queue.PutString("X$");
    queue.PutByte(type);
    queue.PutString(value);
    // Turns what was just written into the data to be read, so a record can be decoded without a
    // server.
    queue.Loopback();
    return Debug_GetElement(queue, 42);
}

TEST(DebugElementRecord, TypeByteGivesTheKind)
{
    struct Case {
        std::uint8_t type;
        bool container;
        const char *name;
    };
    // The high bit marks an array: 'X' with 0x80 is a container but keeps the type name STRING.
    // 'T' is a container without that bit.
    const Case cases[] = {
        {'D', false, "DINTEGER"},     {'I', false, "INTEGER"}, {'L', false, "REAL"},
        {'S', false, "SHORT"},        {'X', false, "STRING"},  {'T', true, "TYPE"},
        {'X' | 0x80, true, "STRING"},
    };
    for (const Case &c : cases) {
        std::unique_ptr<Variable> element = ReadRecord(c.type);
        EXPECT_EQ(element->IsContainer(), c.container) << c.type;
        EXPECT_STREQ(element->TypeName(), c.name);
        EXPECT_EQ(element->index, 3);
        EXPECT_EQ(element->Name(), "X$");
        EXPECT_EQ(element->ValueText(), "12");
        // The handle is not part of the record; it is the 42 that ReadRecord passed to
        // Debug_GetElement.
        EXPECT_EQ(element->root_handle, 42);
    }
}

TEST(DebugElementRecord, UnknownTypeIsRefusedWithTheDecodeMessage)
{
    MsgBoxCapture boxes;
    // The type is unknown, so no element can be built. The reader shows one box and throws, and
    // the caller gets no half-read record.
    EXPECT_THROW(ReadRecord('Q'), UserException);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("Unable to decode server message"), std::string::npos);
}

}  // namespace
