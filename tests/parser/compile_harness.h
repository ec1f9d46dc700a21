// Compiles single source lines the way the line driver does: scan the head, parse, flush,
// and append the line and its new symbols to the segment. Shared by the grammar and code
// generator tests and the grammar fuzz target.
#pragma once

#include "cg_line.h"
#include "cg_symtab.h"
#include "grammar.h"
#include "keywords.h"
#include "progseg.h"
#include "scanner.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct CompiledLine {
    bool ok = false;
    std::vector<word_t> words;    // the line's words as flushed
    std::vector<word_t> symbols;  // symbol-table words the line added
    std::string message;          // the error message, when not ok
    int column = -1;
    bool new_segment = false;  // the line opened a segment of its own

    bool operator==(const CompiledLine &) const = default;
};

// Frees the whole segment chain.
inline void harness_free_chain()
{
    while (seg_chain != nullptr) {
        Segment *seg = seg_chain;
        seg_chain = seg->next;
        seg_release(seg);
    }
}

// Compiles text into seg (mode: SCAN_PROGRAM_LINE or SCAN_COMMAND_LINE). On success the
// line is appended to the segment, or to a new segment when it opened one.
inline CompiledLine compile_line(Segment *seg, const std::string &text,
                                 int mode = SCAN_PROGRAM_LINE)
{
    pkeywd_init();
    skeywd_init();
    CompiledLine out;
    cg_reset_line();
    cg_set_segment(seg);
    try {
        const int head = scan_statement(mode, text.data(), int(text.size()));
        if (head == SCAN_EMPTY || head == SCAN_NUMBER_ONLY) {
            out.message = head == SCAN_EMPTY ? "EMPTY" : "SYNTAX ERROR";
            return out;
        }
        if (parse() != 0) {
            out.message = cg_error_message();
            out.column = cg_error_column();
            return out;
        }
        if (cg_segment() == nullptr) {
            out.new_segment = true;
            Segment *fresh = seg_alloc();
            cg_set_segment(fresh);
        }
        cg_flush(mode >= SCAN_STATEMENT);
    } catch (const CgLineError &) {
        out.message = cg_error_message();
        out.column = cg_error_column();
        return out;
    }
    Segment *target = cg_segment();
    out.words.assign(cg_line_words(), cg_line_words() + cg_line_word_count());
    out.symbols.assign(cg_new_symbol_words(), cg_new_symbol_words() + cg_new_symbol_word_count());
    if (seg_insert_code(target, target->codesz, out.words.data(), int(out.words.size())) != 0 ||
        seg_append_symtab(target, out.symbols.data(), int(out.symbols.size())) != 0) {
        out.message = "insert failed";
        return out;
    }
    out.ok = true;
    return out;
}

// Compiles the lines in turn into a fresh segment chain, each SUB or DEF FN header's segment
// taking the lines after it, and frees the chain.
inline std::vector<CompiledLine> compile_program(const std::vector<std::string> &lines,
                                                 int mode = SCAN_PROGRAM_LINE)
{
    harness_free_chain();
    Segment *current = seg_alloc();
    std::vector<CompiledLine> results;
    for (const std::string &text : lines) {
        if (current == nullptr)
            break;
        results.push_back(compile_line(current, text, mode));
        if (results.back().new_segment)
            current = cg_segment();
    }
    harness_free_chain();
    return results;
}

// The non-empty lines of a file of tests/parser/data.
inline std::vector<std::string> fixture_lines(const char *name)
{
    const char *root = std::getenv("KEST_SOURCE_DIR");
    const std::string path = std::string(root ? root : ".") + "/tests/parser/data/" + name;
    std::vector<std::string> lines;
    if (FILE *f = std::fopen(path.c_str(), "r")) {
        char buf[600];
        while (std::fgets(buf, sizeof buf, f)) {
            std::string line(buf);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            if (!line.empty())
                lines.push_back(line);
        }
        std::fclose(f);
    }
    return lines;
}

// Words as "000a 040d ..." for readable failures.
inline std::string hex_words(const std::vector<word_t> &words)
{
    std::string text;
    char buf[8];
    for (word_t w : words) {
        std::snprintf(buf, sizeof buf, "%04x ", unsigned(w));
        text += buf;
    }
    if (!text.empty())
        text.pop_back();
    return text;
}
