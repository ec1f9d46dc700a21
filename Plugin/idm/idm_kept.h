// The text an IDM load keeps for the save to put back: every line the reader hands the
// editor passes here, kept source text and blank lines as well as the lines of objects' heads
// and ends and of values, so that where kept text stands among them is decided in one place.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "ks_plugin.h"

namespace idm {

// The lines the editor is given: the save writes every object head, object end and value on
// a line of its own, with the text kept after it on its line. So the second of these on one
// source line is given a line of its own, and kept text stays before or after it as it stood.
// Messages name the source line.
class EditorLines {
public:
    int32_t Item(int32_t source)
    {
        m_added += source == m_last ? 1 : 0;
        m_last = source;
        return source + m_added;
    }
    int32_t Kept(int32_t source)
    {
        m_last = source;
        return source + m_added;
    }

private:
    int32_t m_added = 0;  // lines added before the current one
    int32_t m_last = 0;   // the source line of the last item or kept line
};

// The kept text of one open file. While it lives, messages of the editor's calls name the
// source line.
class KeptText {
public:
    // text_end: where the white space that ends the file begins.
    KeptText(pload *ctx, const char *text_end);
    ~KeptText();
    KeptText(const KeptText &) = delete;
    KeptText &operator=(const KeptText &) = delete;

    // Hands the source text of one line, from..to, to the editor without the white space at
    // its end; the file's last text closed as it would be read back with more text after it.
    // 0, or -1 after the message.
    int Keep(const char *from, const char *to, int32_t line);
    // An empty source line, kept as a line of its own.
    int Blank(int32_t line) { return Hand(line, "", false); }
    // Runs an editor call that records an object's head or end or a value of the statement
    // on the context's current line.
    template <typename Call>
    auto Item(Call call)
    {
        const int32_t source = m_ctx->line;
        m_ctx->line = m_lines.Item(source);
        m_call_line = source;
        const auto result = call();
        m_call_line = 0;
        m_ctx->line = source;
        return result;
    }
    void Report(const char *text);

    // What the file's end leaves open, for the closing of its last kept text.
    void SetCommentOpen(bool open) { m_comment_open = open; }
    void SetStatementEnd(std::string end) { m_statement_end = std::move(end); }
    void SetLastLineComment(const char *at) { m_last_line_comment = at; }

private:
    int Hand(int32_t line, const std::string &text, bool count_only);

    pload *m_ctx;
    const char *m_text_end;
    void *m_priv;
    decltype(pload::Error) m_report;
    EditorLines m_lines;
    int32_t m_call_line = 0;      // the source line of the item an editor call records
    bool m_comment_open = false;  // a block comment runs to the end of the file
    std::string m_statement_end;  // what ends a skipped statement cut off by the file's end
    bool m_closed_at_end = false;
    const char *m_last_line_comment = nullptr;  // a '//' or '!!' comment that ends the file
};

}  // namespace idm
