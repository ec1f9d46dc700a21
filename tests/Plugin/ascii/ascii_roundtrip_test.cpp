// ASCII dialog files as a user opens, changes and saves them in the dialog editor, and opens
// again.
#include <gtest/gtest.h>

#include "RoundTrip.h"

namespace {

// A statement kept as text on the line of another one stays apart from it, and in its order.
const RoundTripCase kCases[] = {
    {"Dialog Main {\n .w = 40 x = 1\n}\n",
     {"Main", NATIVE_WIDTH, 50},
     "\nDialog Main {\n .w = 50 x = 1\n}\n"},
    {"Dialog n{\rx=1.y=0\r}", {}, "\nDialog n {\nx = 1\n .y = 0\n}\n"},
    {"Dialog n {\n .x = 1 include \"?none.dlg\"\n}\n",
     {},
     "\nDialog n {\n .x = 1 include \"?none.dlg\"\n}\n"},
    {"Dialog n{a=1 .y=a a=2\n}\n", {}, "\nDialog n { a = 1 a = 2\n .y = a\n}\n"},
    {"Dialog n {\n}  x = 1\n", {}, "\nDialog n {\n} x = 1\n"},
    // Values after a child count for the object's size as they do before it.
    {"Dialog n {\n Button b {\n }\n .text = \"wide text\"\n}\n",
     {},
     "\nDialog n {\n .text = \"wide text\"\n\n Button b {\n }\n}\n"},
    // A statement kept after a value on its line, on a line of its own when saved.
    {"Dialog n{\nl=1.y=2 e=\"\"}", {}, "\nDialog n {\nl = 1\ne = \"\"\n .y = 2\n}\n"},
    // A statement kept after a child's head on the parent's head line stays after the child's
    // head, after the statement it names.
    {"Dialog n{l=4 text n{y=l\r}}", {}, "\nDialog n {\nl = 4\n\n Text n { y = l\n }\n}\n"},
    // A statement between two dialogs on one line stays between them, where the name it
    // defines anew takes effect: the first definition of a name wins.
    {"Dialog W{y=\"\"}y=2 Dialog n{}", {}, "\nDialog W {\ny = \"\"\n}\ny = 2\n\nDialog n {\n}\n"},
};

TEST(AsciiRoundTrip, OpenChangeSaveOpenGivesTheSameObjectsAndBytes)
{
    ExpectRoundTrips("dlp-ascii", "/d/main.dlg", kCases);
}

}  // namespace
