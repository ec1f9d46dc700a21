// Element paths and element records.
#include <gtest/gtest.h>

#include <vector>

#include "../ide/MsgBoxCapture.h"
#include "platform/UserException.h"
#include "server/Debugger.h"
#include "server/SrvQueue.h"

namespace {

std::vector<unsigned char> PathBytes(const DebugElement *element)
{
    SrvQueue queue(nullptr);
    Debug_PutElementPath(queue, element);
    // Copies the bytes out, because the queue holding them ends with this function.
    return {queue.SendPayload(), queue.SendPayload() + queue.SendLength()};
}

TEST(DebugElementPath, TopLevelAndTwoLevelsDeep)
{
    EXPECT_EQ(PathBytes(nullptr), std::vector<unsigned char>({0, 0, 0, 0, 0, 0}));

    DebugElement top;
    top.root_handle = 0x01020304;
    top.index = 2;
    // The handle takes four bytes, high byte first, then come a two-byte count of levels and two
    // bytes for each index: here one level with index 2. A null element gives handle 0 and count
    // 0, hence six zeros.
    EXPECT_EQ(PathBytes(&top), std::vector<unsigned char>({1, 2, 3, 4, 0, 1, 0, 2}));

    DebugElement child;
    child.parent = &top;
    child.index = 5;
    DebugElement leaf;
    leaf.parent = &child;
    leaf.index = 7;
    leaf.root_handle = 0x01020304;
    // The parent links run from the leaf upwards, but the indexes are written from the top down:
    // 2, 5, 7.
    EXPECT_EQ(PathBytes(&leaf), std::vector<unsigned char>({1, 2, 3, 4, 0, 3, 0, 2, 0, 5, 0, 7}));
}

// One element record in a reply: index, name, type, value.
std::unique_ptr<DebugElement> ReadRecord(std::uint8_t type)
{
    SrvQueue queue(nullptr);
    queue.PutInt16(3);
    queue.PutString("X$");
    queue.PutByte(type);
    queue.PutString("abc");
    // Turns what was put into the queue into what Debug_GetElement reads, so the puts above must
    // follow the record's order. The 42 is not in the record; the caller supplies it as the root
    // handle.
    queue.Loopback();
    return Debug_GetElement(queue, 42);
}

TEST(DebugElementRecord, TypeByteGivesTheKind)
{
    struct Case {
        std::uint8_t type;
        DebugElementKind kind;
        const char *name;
    };
    // The high bit makes any kind a container without changing its name: 'X' | 0x80 is still
    // called STRING.
    const Case cases[] = {
        {'D', DebugElementKind::Integer, "DINTEGER"},
        {'I', DebugElementKind::Integer, "INTEGER"},
        {'L', DebugElementKind::Real, "REAL"},
        {'S', DebugElementKind::Real, "SHORT"},
        {'X', DebugElementKind::String, "STRING"},
        {'T', DebugElementKind::Container, "TYPE"},
        {'X' | 0x80, DebugElementKind::Container, "STRING"},
    };
    for (const Case &c : cases) {
        std::unique_ptr<DebugElement> element = ReadRecord(c.type);
        EXPECT_EQ(element->kind, c.kind) << c.type;
        EXPECT_STREQ(DebugElement::TypeName(c.type), c.name);
        EXPECT_EQ(element->index, 3);
        EXPECT_EQ(element->name, "X$");
        EXPECT_EQ(element->value, "abc");
        EXPECT_EQ(element->root_handle, 42);
    }
}

TEST(DebugElementRecord, UnknownTypeIsRefusedWithTheDecodeMessage)
{
    MsgBoxCapture boxes;
    EXPECT_THROW(ReadRecord('Q'), UserException);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("Unable to decode server message"), std::string::npos);
}

}  // namespace
