// The help project file: the manuals' contents tree (books and pages with their URLs) and the
// manual's start document, read from lines of text. The file may come from anywhere, so a
// malformed line ends the reading with its line number and keeps the items read before it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class ContentType { TopBook = 0, Book = 1, Page = 2 };

struct ContentItem {
    std::string name;
    std::string url;
    ContentType type = ContentType::Page;
    int parent = -1;  // index of the parent item, -1 for a top-level item
    int depth = 0;    // 0 for a top-level item

    int Image() const;
    int ExpandedImage() const;
};

struct HelpContents {
    std::vector<ContentItem> items;  // in file order; a parent always comes before its children
    std::string startDocument;       // from the "M" line, empty when there is none
    int errorLine = 0;               // the first malformed line, 0 when all lines were good
};

HelpContents HelpContents_Parse(std::string_view text);

// The text of the box that reports a malformed line.
std::string HelpContents_SyntaxMessage(const std::string &file, int line);
