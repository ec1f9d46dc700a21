// IDM files as a user opens, changes and saves them in the dialog editor, and opens again.
#include <gtest/gtest.h>

#include "RoundTrip.h"

namespace {

const RoundTripCase kCases[] = {
    // A window inside an application block is written once, in its block.
    {"application A {\n window X {\n }\n}\nwindow W\n{\n .w 40;\n}\n",
     {"W", NATIVE_WIDTH, 50},
     "application A {\nwindow X\n{\n}\n}\nwindow W\n{\n  .w 50;\n}\n"},
    {"application{window\n}", {}, "application{\nwindow\n{\n}\n}\n"},
    {"application App\n{\n  color Red \"red\";\n  window X\n  {\n    .fgc Red;\n  }\n  cursor "
     "Hand;\n}\n",
     {"X", NATIVE_XLEFT, 3},
     "application App\n{\n  color Red \"red\";\nwindow X\n{\n  .fgc Red;\n  .x 3;\n}\n  cursor "
     "Hand;\n}\n"},
    // Empty lines stay where they were, before objects and between values alike.
    {"\n\nwindow W\n{\n}\n\n\nwindow V\n{\n  .x 1;\n\n  .y 2;\n}\n\n",
     {},
     "\n\nwindow W\n{\n}\n\n\nwindow V\n{\n  .x 1;\n\n  .y 2;\n}\n\n"},
    // Text before a value on its line stays before it, text after a value spread over lines
    // after it.
    {"window W\n{\n  rule; .x 1;\n}\n", {}, "window W\n{\n  rule;\n  .x 1;\n}\n"},
    {"window W\n{\n  .text \"a\nb\"; rule;\n}\n",
     {},
     "window W\n{\n  .text \"a\\012b\";\nrule;\n}\n"},
    // A statement kept as text gives no object, and takes no number from the unnamed ones.
    {"window{window{}Foo;\n}\n", {}, "window\n{\n  child window\n  {\n  }Foo;\n}\n"},
    // Text after an object's end stays after it, outside, when the object's values stood on
    // that line too.
    {"window{.t\"\";}maroon", {}, "window\n{\n  .t \"\";\n}maroon\n"},
    // A statement kept as text ends where its own text does, whatever line the save puts
    // after it.
    {"window{window{Fa!!\n}\nFa!!\nA wA\n.x 1;\n}\n",
     {},
     "window\n{\nFa!!\nFa!!\nA wA\n  .x 1;\n  child window\n  {\n  }\n}\n"},
    // A comment after another on its line is kept once, the one the file's end leaves open
    // closed.
    {"window\no\r/**//*", {}, "window\n{\n}\no\n/**//**/\n"},
    // A name of the form the save leaves out is numbered as the save's load numbers it.
    {"window _Unnamed_3\n{\n}\nwindow\n{\n}\n", {}, "window\n{\n}\nwindow\n{\n}\n"},
    // Fonts a file defines are the same fonts when it is opened again.
    {"window\nfont\n_{}", {}, "window\n{\n}\nfont\n_{}\n"},
    // The blanks before a statement read ahead go with it: they indent it on its line, or part
    // it from the text before it there.
    {"window A\nmodel A\n v", {}, "window A\n{\n}\nmodel A\n v\n"},
    {"window A\nmodel A\n_ w", {}, "window A\n{\n}\nmodel A\n_ w\n"},
    // Values after a child count for the object's size as they do before it.
    {"window A\n{\n  child window B\n  {\n  }\n  .text \"x\";\n}\n",
     {},
     "window A\n{\n  .text \"x\";\n  child window B\n  {\n  }\n}\n"},
};

TEST(IdmRoundTrip, OpenChangeSaveOpenGivesTheSameObjectsAndBytes)
{
    ExpectRoundTrips("dlp-idm", "/d/main.idm", kCases);
}

}  // namespace
