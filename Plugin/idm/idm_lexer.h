// The scanner of IDM dialog text, one open file at a time: tokens, statements skipped as text,
// and the mark of text not yet accounted for, which it keeps through the file's KeptText.
#pragma once

#include <cstdint>
#include <string>

#include "cfg.h"
#include "idm_kept.h"
#include "ks_plugin.h"

namespace idm {

// The keyword ids; kw_constant stands for a word that names a configured constant.
enum Keyword {
    kw_accelerator = 0,
    kw_application = 1,
    kw_bold = 2,
    kw_callback = 3,
    kw_child = 4,
    kw_color = 5,
    kw_constant = 6,
    kw_cursor = 7,
    kw_format = 8,
    kw_formatfunc = 9,
    kw_default = 10,
    kw_dialog = 11,
    kw_export = 12,
    kw_font = 13,
    kw_function = 14,
    kw_import = 15,
    kw_interface = 16,
    kw_italic = 17,
    kw_model = 18,
    kw_module = 19,
    kw_of = 20,
    kw_tile = 21,
    dt_integer = 1009,
    dt_string = 1013,
};

enum class Tok {
    End,
    Ident,
    Path,
    Keyword,
    DataType,
    Class,
    Word,
    Int,
    String,
    Attr,
    Char,
    Assign
};

struct Token {
    Tok kind = Tok::End;
    std::string text;
    int id = -1;         // keyword or data type id
    int32_t index = -1;  // array index of an identifier or attribute
    int32_t number = 0;
    char ch = 0;
    const CfgClass *klass = nullptr;  // the class a Class token names
    const char *start = nullptr;
    int32_t line = 0;
    // Where the white space and comments before the token began.
    const char *space = nullptr;
    int32_t space_line = 0;

    // An End token at the position; the text keeps its storage for the next token.
    void Reset(const char *at, int32_t at_line)
    {
        kind = Tok::End;
        text.clear();
        id = -1;
        index = -1;
        number = 0;
        ch = 0;
        klass = nullptr;
        start = at;
        line = at_line;
    }
};

// One open file: scanning, the mark of text not yet accounted for, and kept text.
class Lexer {
public:
    explicit Lexer(pload *ctx);

    int Next(Token &token);
    void Push(const Token &token)
    {
        m_pushed = token;
        m_has_pushed = true;
    }
    // Kept comments and blank lines are handed over only between statements at level 0.
    void SetBetween(bool between) { m_between = between; }
    void SetQuiet(int delta) { m_quiet += delta; }

    void Mark();
    void MarkAt(const Token &token);
    // Hands the text from the mark to the scan position (and a directly following line end)
    // to the editor; 0, or -1 after the message.
    int RetainToHere();
    // Skips the rest of a statement, then keeps its text.
    int SkipAndRetain();
    int32_t Line() const { return m_line; }
    pload *Ctx() const { return m_ctx; }
    KeptText &Kept() { return m_kept; }

private:
    int Fail(const std::string &message);
    int SkipSpace();
    bool AtComment() const;
    int SkipComment(bool &skipped);
    void TakeLineEnd();
    int Scan(Token &token);
    int ScanNumber(Token &token);
    int ScanWord(Token &token);
    int ScanLower(Token &token);
    int ScanIndex(Token &token);
    int ScanString(Token &token);
    // From after a string's opening quote past its closing one; the value decoded into
    // 'value' when given.
    int PassString(std::string *value);
    int ScanAttr(Token &token);
    int SkipOver();

    pload *m_ctx;
    const char *m_pos;
    const char *m_end;
    const char *m_text_end;         // before the white space that ends the file
    const CfgSection *m_constants;  // looked up once per file, not per word
    int32_t m_line = 1;
    bool m_line_start = true;
    const char *m_mark = nullptr;
    int32_t m_mark_line = 1;
    const char *m_token_end = nullptr;
    int32_t m_token_end_line = 0;
    bool m_between = false;
    int m_quiet = 0;
    Token m_pushed;
    bool m_has_pushed = false;
    KeptText m_kept;
};

}  // namespace idm
