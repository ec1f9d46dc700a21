// Writes the IDE's manual into the html directory of the product tree: the pages of the help
// topics from topics.txt, a language reference page for every keyword topic made from the
// keyword tables, the contents file (kshelp.cfg), the topic map (kshelp.hmap) and the page
// template. Usage: kshelp_gen topics.txt template.html output-directory
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "keywords.h"
#include "shell/HelpTopics.h"

namespace fs = std::filesystem;

namespace {

// Builds a static HTML manual from a topic list and the keyword tables. ReadTopics parses the list
// into books of pages, KeywordTopics groups the statement and function forms by help topic, and
// WriteManual renders both while it gathers the contents file, the topic map and the index pages.
// Failures travel as exceptions to main, which turns them into an exit code. The topic list is
// read in full before anything is written, so an error in it leaves the output directory
// untouched.
struct Page {
    std::string topic, file, title;
    std::vector<std::string> paragraphs;
};

// Books and their pages keep the order of the topics file, which is also their order in the
// contents and the index.
struct Book {
    std::string title;
    std::vector<Page> pages;
};

// The forms of the language that one keyword topic stands for, each with notes on its use.
using KeywordTopic = std::map<std::string, std::string>;

// Works in one pass over the source, so the '&' of an entity just added is not escaped again: a<b
// becomes a&lt;b.
std::string Escape(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Trim(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    // Text of spaces alone must be caught here, since substr throws when it starts at npos. Tabs
    // are not trimmed.
    return first == std::string::npos ? ""
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<Book> ReadTopics(const std::string &path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<Book> books;
    bool in_paragraph = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        const bool text = !line.empty() && verb != "book" && verb != "page";
        if (verb == "book") {
            books.push_back({Trim(line.substr(4)), {}});
        } else if (verb == "page") {
            // back() needs a book to exist, so a page line ahead of the first book line stops the
            // run with a message.
            if (books.empty())
                throw std::runtime_error("a page before the first book: " + line);
            Page &page = books.back().pages.emplace_back();
            // The topic and file name are single words; the rest of the line is the title, which
            // may hold spaces. "page Key__X intro Getting started" gives the title "Getting
            // started".
            words >> page.topic >> page.file;
            std::getline(words, page.title);
            page.title = Trim(page.title);
        } else if (text && line[0] != '#' && !books.empty() && !books.back().pages.empty()) {
            auto &paragraphs = books.back().pages.back().paragraphs;
            if (in_paragraph)
                paragraphs.back() += "\n" + line;
            else
                paragraphs.push_back(line);
        }
        in_paragraph = text;
    }
    return books;
}

void Write(const fs::path &path, const std::string &text)
{
    // std::ofstream does not create directories, so ide and lang come into being with their first
    // page. A directory that is already there is no error.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// The title is escaped here, but body goes in as markup and must have been escaped by the caller.
// The prefix up leads back to the root: "../" from ide and lang, empty for the main index.
std::string Html(const std::string &title, const std::string &up, const std::string &body)
{
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
           Escape(title) + " - Kestrel IDE</title>\n</head>\n<body>\n<p><a href=\"" + up +
           "index.html\">Contents</a></p>\n<h1>" + Escape(title) + "</h1>\n" + body +
           "</body>\n</html>\n";
}

// A file name for a topic: letters, digits, '_' and '-' as they are, other bytes as -xx.
std::string FileName(const std::string &topic)
{
    std::string name = "key-";
    // Drops the five characters of "Key__"; a shorter topic would make substr throw. The byte is
    // unsigned because isalnum is undefined for negative values, and so that %02x gives exactly
    // two digits.
    for (unsigned char c : topic.substr(5)) {
        if (std::isalnum(c) || c == '_')
            name += static_cast<char>(c);
        else {
            // Room for '-', two hex digits and the terminator: '$' becomes -24. A '-' in the topic
            // takes this path too and becomes -2d, so it cannot be mistaken for the start of an
            // escape.
            char hex[4];
            std::snprintf(hex, sizeof hex, "-%02x", c);
            name += hex;
        }
    }
    return name + ".html";
}

// The topics F1 gives for a keyword: its first word, the whole keyword, and the keyword
// without its channel sign. A word never holds '=' (nor can a key of the map).
std::set<std::string> TopicsOf(const std::string &text)
{
    std::string whole = Trim(text);
    std::erase(whole, '=');
    std::string without_channel = whole;
    // The size test keeps a keyword that is just "#". For "PRINT #" the results are the topics of
    // "PRINT", "PRINT #" and "PRINT" again, and the set drops the repeat.
    if (without_channel.size() > 1 && without_channel.back() == '#')
        without_channel = Trim(without_channel.substr(0, without_channel.size() - 1));
    return {Help_KeywordTopic(whole.substr(0, whole.find(' ')).c_str()),
            Help_KeywordTopic(whole.c_str()), Help_KeywordTopic(without_channel.c_str())};
}

std::string StatementNotes(std::uint32_t flags)
{
    // All bits of the mask must be set, unlike the table below, where one bit of an entry is
    // enough. This note then replaces the others.
    if ((flags & PK_UNSUPPORTED) == PK_UNSUPPORTED)
        return "Not supported by this system.";
    struct Note {
        std::uint32_t flag;
        const char *text;
    };
    const Note table[] = {
        {PK_DECLARATION, "A declaration."},
        {PK_COMMAND, "A command: not allowed in a program line."},
        {PK_NO_IMMEDIATE | PK_PROGRAM_ONLY, "Refused without a line number in command mode."},
        {PK_BLOCK_OPEN, "Opens a block."},
        {PK_BLOCK_CLOSE, "Closes a block."},
    };
    std::string notes;
    // Notes follow the order of the table, joined by single spaces, whatever the order of the flag
    // bits.
    for (const Note &note : table)
        if (flags & note.flag)
            notes += (notes.empty() ? "" : " ") + std::string(note.text);
    return notes;
}

// Gives the call form by the word's list handler, so a word SIN with SL_FN_ONE_ARG becomes
// "SIN(a)". A handler outside the map gives an empty form, which KeywordTopics takes as a sign to
// leave the word out.
std::string FunctionForm(const t_SKEYWORD &word)
{
    const std::map<SListHandler, const char *> arguments = {
        {SL_FN_NO_ARG, ""},          {SL_FN_ONE_ARG, "(a)"},
        {SL_FN_TWO_ARGS, "(a, b)"},  {SL_FN_COUNT_ARGS, "(a1, ..., an)"},
        {SL_NAME_PAREN_EXPR, "(e)"},
    };
    const auto found = arguments.find(word.list);
    return found == arguments.end() ? "" : Trim(word.text) + found->second;
}

std::map<std::string, KeywordTopic> KeywordTopics()
{
    std::map<std::string, KeywordTopic> topics;
    // Files one form under each of its topics, so "PRINT USING" also appears on the page for
    // PRINT. emplace keeps the first notes when a form comes twice, and as statements are added
    // before functions, a statement's notes win.
    auto add = [&](const std::string &text, const std::string &form, const std::string &notes) {
        for (const std::string &topic : TopicsOf(text))
            topics[topic].emplace(form, notes);
    };
    for (const t_PKEYWORD *word = pkeywd; word->token != 0; ++word) {
        const std::string text = Trim(word->text);
        if (text.empty() || word->list == PL_NONE)
            continue;
        // The dots show that something follows the keyword; a statement that is the keyword alone
        // is listed bare.
        const bool operands = word->list != PL_KEYWORD_ONLY;
        add(text, text + (operands ? " ..." : ""), StatementNotes(word->flags));
    }
    for (SkTable table : {SK_FUNCTIONS, SK_MAT_FUNCTIONS, SK_PRINT_FUNCTIONS}) {
        for (const t_SKEYWORD *word = skeywd[table]; word->token != 0; ++word) {
            // Words with a negative ptoken get no entry of their own.
            const std::string form = word->ptoken < 0 ? "" : FunctionForm(*word);
            if (!form.empty())
                add(word->text, form, "A function.");
        }
    }
    return topics;
}

// The keyword's words as the topic holds them ("Key__PRINT_USING": "PRINT USING").
std::string Title(const std::string &topic)
{
    std::string title = topic.substr(5);
    std::replace(title.begin(), title.end(), '_', ' ');
    return title;
}

// The map keeps the forms sorted, and a form without notes gets its <dt> but no <dd>.
std::string KeywordPage(const std::string &topic, const KeywordTopic &keyword)
{
    std::string body = "<p>The forms of the language this word begins or names:</p>\n<dl>\n";
    for (const auto &[form, notes] : keyword)
        body += "<dt><code>" + Escape(form) + "</code></dt>\n" +
                (notes.empty() ? "" : "<dd>" + Escape(notes) + "</dd>\n");
    return Html(Title(topic), "../", body + "</dl>\n");
}

std::string TopicPage(const Page &page)
{
    std::string body;
    // Line breaks inside a paragraph stay in the markup, where a browser shows them as spaces.
    for (const std::string &paragraph : page.paragraphs)
        body += "<p>" + Escape(paragraph) + "</p>\n";
    return Html(page.title, "../", body);
}

void WriteManual(const std::vector<Book> &books, const fs::path &out)
{
    // The contents, map and index texts grow side by side through both loops and are written at
    // the end, once each page they name has been written.
    std::string contents = "# The contents of the Kestrel IDE manual.\nM index.html\n";
    std::string map = "# Help topics and their pages.\nCONTENTS = index.html : target=main\n";
    std::string index;
    for (const Book &book : books) {
        contents += "T 1 " + book.title + "\n";
        index += "<h2>" + Escape(book.title) + "</h2>\n<ul>\n";
        for (const Page &page : book.pages) {
            const std::string file = "ide/" + page.file + ".html";
            Write(out / file, TopicPage(page));
            // The contents file takes the title as it stands; escaping is for the HTML index
            // alone.
            contents += "D 2 " + page.title + "\nU " + file + "\n";
            map += page.topic + " = " + file + " : target=main\n";
            index += "<li><a href=\"" + file + "\">" + Escape(page.title) + "</a></li>\n";
        }
        index += "</ul>\n";
    }
    std::string reference;
    for (const auto &[topic, keyword] : KeywordTopics()) {
        const std::string file = "lang/" + FileName(topic);
        Write(out / file, KeywordPage(topic, keyword));
        map += topic + " = \"" + file + "\" : target=main\n";
        // These links go into lang/index.html, beside the pages themselves, so they leave out the
        // "lang/" that the map needs.
        reference +=
            "<li><a href=\"" + FileName(topic) + "\">" + Escape(Title(topic)) + "</a></li>\n";
    }
    Write(out / "lang/index.html",
          Html("Language reference", "../", "<ul>\n" + reference + "</ul>\n"));
    contents += "D 1 Language reference\nU lang/index.html\n";
    index += "<h2><a href=\"lang/index.html\">Language reference</a></h2>\n";
    Write(out / "index.html", Html("Kestrel IDE", "", index));
    Write(out / "kshelp.cfg", contents);
    Write(out / "kshelp.hmap", map);
}

}  // namespace

int main(int argc, char **argv)
{
    // The program name and its three arguments make four. Wrong usage exits with 2, a failed run
    // with 1.
    if (argc != 4) {
        std::cerr << "usage: kshelp_gen topics.txt template.html output-directory\n";
        return 2;
    }
    try {
        const fs::path out = argv[3];
        WriteManual(ReadTopics(argv[1]), out);
        // Copied after WriteManual, which has created the output directory by then. Without
        // overwrite_existing, a second run into the same directory would throw.
        fs::copy_file(argv[2], out / "kshelp-template.html", fs::copy_options::overwrite_existing);
    } catch (const std::exception &error) {
        std::cerr << "kshelp_gen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
