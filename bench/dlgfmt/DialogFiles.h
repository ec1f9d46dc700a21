// Generated dialog files for the benchmarks: one dialog of the given number of objects (the
// dialog and its buttons), in the ASCII and in the IDM format.
#pragma once

#include <string>

inline std::string DialogFiles_Ascii(int objects)
{
    std::string text = "# generated\nDialog Main {\n .w = 80\n";
    for (int i = 1; i < objects; ++i) {
        text += "\n Button B" + std::to_string(i) + " {\n  .x = " + std::to_string(i % 70) +
                "\n  .y = " + std::to_string(i % 20) + "\n  .text = \"OK\"\n }\n";
    }
    return text + "}\n";
}

inline std::string DialogFiles_Idm(int objects)
{
    std::string text = "// generated\nwindow Main\n{\n  .w 80;\n";
    for (int i = 1; i < objects; ++i) {
        text += "  child pushbutton B" + std::to_string(i) + "\n  {\n    .x " +
                std::to_string(i % 70) + ";\n    .y " + std::to_string(i % 20) +
                ";\n    .text \"OK\";\n  }\n";
    }
    return text + "}\n";
}
