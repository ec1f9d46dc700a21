#include "idm_kept.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

#include "dlp_load.h"

namespace idm {

namespace {

__attribute__((format(printf, 2, 3))) void ReportAtSourceLine(pload *ctx, const char *format, ...)
{
    char text[8192];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    static_cast<KeptText *>(ctx->priv)->Report(text);
}

}  // namespace

// An imported file's context is a copy of the one that imports it, with the hook in place.
KeptText::KeptText(pload *ctx, const char *text_end)
    : m_ctx(ctx), m_text_end(text_end), m_priv(ctx->priv),
      m_report(ctx->Error == ReportAtSourceLine ? static_cast<KeptText *>(ctx->priv)->m_report
                                                : ctx->Error)
{
    ctx->priv = this;
    ctx->Error = ReportAtSourceLine;
}

KeptText::~KeptText()
{
    m_ctx->Error = m_report;
    m_ctx->priv = m_priv;
}

void KeptText::Report(const char *text)
{
    if (m_call_line > 0)
        m_ctx->line = m_call_line;
    m_report(m_ctx, "%s", text);
}

int KeptText::Keep(const char *from, const char *to, int32_t line)
{
    std::string trimmed(from, to);
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
        trimmed.pop_back();
    // Closed in the kept text, so that what the save writes after it is neither comment nor
    // part of the skipped statement.
    // Before a comment that ends the line, which would hide it.
    if (to >= m_text_end && !m_closed_at_end) {
        const std::string closing = (m_comment_open ? "*/" : "") + m_statement_end;
        const bool before_comment = m_last_line_comment && m_last_line_comment >= from;
        trimmed.insert(before_comment ? static_cast<std::size_t>(m_last_line_comment - from)
                                      : trimmed.size(),
                       closing);
        m_closed_at_end = !closing.empty();
    }
    return Hand(line, trimmed, trimmed.empty());
}

int KeptText::Hand(int32_t line, const std::string &text, bool count_only)
{
    m_ctx->line = m_lines.Kept(line);
    m_call_line = line;
    const int result = Dlp_KeepLine(m_ctx, text, count_only);
    m_call_line = 0;
    m_ctx->line = line;
    return result;
}

}  // namespace idm
