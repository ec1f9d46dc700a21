/*
 * Walks line text byte by byte, keeping the colour state, character set and enhancement that its
 * codes have selected. CodeLength tells codes from visible characters by the bound text's modes,
 * ApplyCode takes a code into the state, and ApplyCodes and Pass build the walkers from these two.
 * The non-const walkers advance the object's state along with the returned position, so a walk is
 * continued with the same object; the const ones only measure or copy. EmitState goes the other
 * way and writes the codes that lead from one state to another, while ScreenLook and PrintLook
 * turn the state into colours.
 */
#include "editor/TextAttr.h"

#include <cstring>
#include <utility>

#include "editor/TextObj.h"
#include "platform/Diag.h"

namespace {

using Byte = unsigned char;

constexpr unsigned kColorCodeLast = CfgTotalColors;  // ESC 1 .. ESC 14
constexpr CfgColorRef kBlack = Cfg_RGB(0, 0, 0);
constexpr CfgColorRef kWhite = Cfg_RGB(255, 255, 255);

const Byte *AsBytes(const char *str)
{
    return reinterpret_cast<const Byte *>(str);
}
const char *AsChars(const Byte *p)
{
    return reinterpret_cast<const char *>(p);
}

}  // namespace

TextAttr::TextAttr(const TextObj *text) : m_tobj(text)
{
    // Only the pointer is kept and the modes are asked for at each test, so the text must outlive
    // this object and a change of mode takes effect at once.
    KS_ASSERT(m_tobj);
}

void TextAttr::Reset()
{
    m_color_state = 0;
    m_charset = 0;
    m_enhancement = TextAttr_NO_ENHANCEMENT;
}

void TextAttr::SetColorState(unsigned char ch)
{
    KS_ASSERT(ch);
    // State bytes count from 1 because a zero would end the string: ESC 5 selects state 4. A byte
    // above 14 leaves the state as it was, which keeps it a valid table row.
    if (ch <= kColorCodeLast)
        m_color_state = ch - 1u;
}

bool TextAttr::IsAttrSwitch(unsigned char ch) const
{
    // Outside attribute mode these bytes are ordinary visible characters.
    return m_tobj->AttrMode() && ch >= TextAttr_SWITCH_FIRST && ch <= TextAttr_SWITCH_LAST;
}

bool TextAttr::IsColorCode(unsigned char ch) const
{
    // Outside colour mode an ESC is a visible character and takes up a column.
    return m_tobj->ColorMode() && ch == TextAttr_ESC;
}

unsigned TextAttr::ApplySwitch(unsigned char ch)
{
    KS_ASSERT(TextAttr::IsAttrSwitch(ch));
    // Bytes 0x80 to 0x8F replace the whole enhancement, high nibble included, so 0x85 means
    // inverse and underline whatever was set before. The character set and the enhancement change
    // independently; any byte from 0x90 up other than the two tested here selects set 0.
    if (ch < 0x90)
        m_enhancement = ch;
    else if (ch == TextAttr_CHARSET2)
        m_charset = 2;
    else if (ch == TextAttr_CHARSET1)
        m_charset = 1;
    else
        m_charset = 0;
    // The high nibble tells the caller which kind of switch it was: 8 an enhancement, 9 a
    // character set.
    return ch >> 4;
}

void TextAttr::ModifyEnhancement(unsigned set_attr, unsigned reset_attr)
{
    KS_ASSERT(!(set_attr & 0xf0));
    KS_ASSERT(!(reset_attr & 0xf0));
    // Resetting comes first, so a bit given in both masks ends up set. Both masks are limited to
    // the low nibble, which leaves the 0x80 that makes the value a switch byte.
    m_enhancement = set_attr | (m_enhancement & ~reset_attr);
}

bool TextAttr::HasEnhancement(unsigned bit) const
{
    KS_ASSERT((m_enhancement & 0xf0) == 0x80);
    // Enhancements have no effect outside attribute mode, even when the state still holds their
    // bits.
    return m_tobj->AttrMode() && (m_enhancement & bit);
}

bool TextAttr::IsInverse() const
{
    return HasEnhancement(TextAttr_INVERSE);
}
bool TextAttr::IsBlink() const
{
    return HasEnhancement(TextAttr_BLINK);
}
bool TextAttr::IsUnderline() const
{
    return HasEnhancement(TextAttr_UNDERLINE);
}
bool TextAttr::IsHalfbright() const
{
    return HasEnhancement(TextAttr_HALFBRIGHT);
}

void TextAttr::GetColors(const CfgColors &table, CfgColorRef &fg, CfgColorRef &bg) const
{
    KS_ASSERT(m_color_state < CfgTotalColors);
    fg = table.rows[m_color_state].foreground;
    bg = table.rows[m_color_state].background;
}

// Selection wins over the error mark, the error mark over blink, blink over the colour
// state; half-bright and inverse only change text that is not selected.
TextLook TextAttr::ScreenLook(const CfgColors &table, bool syntax_colors, bool error_line,
                              bool selected) const
{
    unsigned entry = Color_TEXT;
    if (selected)
        entry = Color_SELECTION;
    else if (error_line)
        entry = Color_ERROR;
    else if (IsBlink())
        entry = Color_BLINK_TEXT;
    else if (syntax_colors)
        entry = m_color_state;
    KS_ASSERT(entry < CfgTotalColors);
    TextLook look{table.rows[entry].foreground, table.rows[entry].background, IsUnderline(), false};
    // Half-bright works on the row's own foreground and background, so it must come before inverse
    // swaps them. Underlining is kept in selected text.
    if (!selected) {
        if (IsHalfbright())
            Cfg_HalfBright(look.fg, look.bg);
        if (IsInverse())
            std::swap(look.fg, look.bg);
    }
    return look;
}

TextLook TextAttr::PrintLook() const
{
    // Paper uses black and white only: the colour state, blink and half-bright are left out.
    if (IsInverse())
        return TextLook{kWhite, kBlack, IsUnderline(), true};
    return TextLook{kBlack, kWhite, IsUnderline(), false};
}

std::size_t TextAttr::EmitState(char *fmt, const TextAttr *prev) const
{
    KS_ASSERT(fmt);
    std::size_t n = 0;
    bool changed = !prev || prev->m_color_state != m_color_state;
    // A null `prev` stands for the default state, so state 0 then needs no code. State 4 after
    // null writes ESC 5, and state 0 after state 4 writes ESC 1 to switch back.
    if (m_color_state != 0 ? changed : prev && changed) {
        fmt[n++] = char(TextAttr_ESC);
        fmt[n++] = char(m_color_state + 1);
    }
    // The switches follow the colour code, and EmitSwitches also writes the closing NUL when no
    // code was needed.
    return n + EmitSwitches(fmt + n, prev);
}

std::size_t TextAttr::EmitSwitches(char *fmt, const TextAttr *prev) const
{
    KS_ASSERT(fmt);
    static constexpr Byte k_charset_switch[] = {TextAttr_CHARSET0, TextAttr_CHARSET1,
                                                TextAttr_CHARSET2};
    std::size_t n = 0;
    bool charset_changed = !prev || prev->m_charset != m_charset;
    // The same rule as for colours: a default value is written only to undo a different one in
    // `prev`.
    if (m_charset != 0 ? charset_changed : prev && charset_changed)
        fmt[n++] = char(k_charset_switch[m_charset]);
    bool enhancement_changed = !prev || prev->m_enhancement != m_enhancement;
    if (m_enhancement != TextAttr_NO_ENHANCEMENT ? enhancement_changed
                                                 : prev && enhancement_changed)
        fmt[n++] = char(m_enhancement);
    fmt[n] = '\0';
    return n;
}

// Bytes of the code at p, 0 for a visible character or the end. A lone ESC at the end of
// the data ends the walk and counts as a code of one byte.
std::size_t TextAttr::CodeLength(const unsigned char *p) const
{
    // Counting the ESC alone keeps a walk from stepping over the terminating NUL.
    if (IsColorCode(*p))
        return p[1] ? 2 : 1;
    return IsAttrSwitch(*p) ? 1 : 0;
}

void TextAttr::ApplyCode(const unsigned char *p)
{
    // Called only where CodeLength is not 0, so a byte that is no colour code must be a switch. A
    // lone ESC changes nothing.
    if (*p != TextAttr_ESC || !m_tobj->ColorMode())
        ApplySwitch(*p);
    else if (p[1])
        SetColorState(p[1]);
}

const unsigned char *TextAttr::ApplyCodes(const unsigned char *p)
{
    for (std::size_t len; (len = CodeLength(p)) != 0; p += len)
        ApplyCode(p);
    return p;
}

// Passes up to `col` visible characters and stops right after the last one, before the
// codes that follow it; `col` keeps the number of characters the string lacked.
const unsigned char *TextAttr::Pass(const unsigned char *p, std::uint32_t &col)
{
    while (col) {
        // Codes are applied before their character is passed, so after the loop the state is that
        // of the last character passed.
        p = ApplyCodes(p);
        if (!*p)
            break;
        ++p;
        --col;
    }
    return p;
}

const char *TextAttr::Skip(const char *str, std::uint32_t columns)
{
    KS_ASSERT(str);
    const Byte *p = Pass(AsBytes(str), columns);
    // `columns` was counted down by Pass: anything left means the string was too short. Otherwise
    // the codes after the last character are applied too, and the state is that of the next
    // character.
    return columns ? nullptr : AsChars(ApplyCodes(p));
}

const char *TextAttr::SkipBefore(const char *str, std::uint32_t columns)
{
    KS_ASSERT(str);
    const Byte *p = Pass(AsBytes(str), columns);
    // Stops in front of those codes, with the state of the character before the position; an
    // insertion there can compare both sides.
    return columns ? nullptr : AsChars(p);
}

const char *TextAttr::NextRun(const char *str, std::uint32_t *count)
{
    KS_ASSERT(str);
    // All characters of a run share the state reached here. A string with codes but no characters
    // left gives null and leaves `count` unset, though its codes have been applied.
    const Byte *run = ApplyCodes(AsBytes(str));
    if (!*run)
        return nullptr;
    const Byte *end = run;
    while (*end && !CodeLength(end))
        ++end;
    *count = std::uint32_t(end - run);
    return AsChars(run);
}

std::uint32_t TextAttr::Columns(const char *str, std::size_t limit) const
{
    KS_ASSERT(str);
    const Byte *p = AsBytes(str);
    // The limit counts bytes, not columns, and 0 means up to the NUL.
    const Byte *end = limit ? p + limit : nullptr;
    std::uint32_t columns = 0;
    while (*p && (!end || p < end)) {
        std::size_t len = CodeLength(p);
        columns += len == 0;
        p += len ? len : 1;
    }
    return columns;
}

std::size_t TextAttr::ByteIndex(const char *str, std::uint32_t col)
{
    KS_ASSERT(str);
    const Byte *p = Pass(AsBytes(str), col);
    KS_ASSERT(!col);
    // For ESC 5 "ab" ESC 1 "c" in colour mode, column 2 gives 6, the index of "c"; ByteOffset
    // gives 4, where the codes before it begin.
    return std::size_t(ApplyCodes(p) - AsBytes(str));
}

std::size_t TextAttr::ByteOffset(const char *str, std::uint32_t col)
{
    KS_ASSERT(str);
    const Byte *p = Pass(AsBytes(str), col);
    KS_ASSERT(!col);
    return std::size_t(p - AsBytes(str));
}

std::uint32_t TextAttr::SkipSpaces(const char *str, std::uint32_t col) const
{
    std::string visible = VisibleText(str);
    std::size_t found = visible.find_first_not_of(' ', col);
    // With only spaces from `col` on, or `col` past the end, the result is the line's length in
    // columns.
    return std::uint32_t(found == std::string::npos ? visible.size() : found);
}

std::uint32_t TextAttr::TrimmedLength(const char *str) const
{
    std::string visible = VisibleText(str);
    std::size_t last = visible.find_last_not_of(' ');
    return std::uint32_t(last == std::string::npos ? 0 : last + 1);
}

std::string TextAttr::VisibleText(const char *str) const
{
    KS_ASSERT(str);
    std::string visible;
    for (const Byte *p = AsBytes(str); *p;) {
        std::size_t len = CodeLength(p);
        if (!len)
            visible += char(*p);
        p += len ? len : 1;
    }
    return visible;
}

// Being static it knows no modes: every ESC goes together with the byte after it, and switch bytes
// stay. A null buffer only counts; otherwise it needs room for the result and a NUL.
std::size_t TextAttr::StripColorCodes(char *buffer, const char *from, std::size_t limit)
{
    KS_ASSERT(from);
    std::size_t size = limit ? strnlen(from, limit) : std::strlen(from);
    std::size_t n = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (Byte(from[i]) == TextAttr_ESC) {
            ++i;
            continue;
        }
        if (buffer)
            buffer[n] = from[i];
        ++n;
    }
    if (buffer)
        buffer[n] = '\0';
    return n;
}

// Control bytes would upset the font; in character set 2 the upper half has no glyphs.
std::size_t TextAttr::ToDisplay(char *buffer, const char *text, std::size_t limit) const
{
    KS_ASSERT(text);
    const Byte *p = AsBytes(text);
    const Byte *end = p + (limit ? strnlen(text, limit) : std::strlen(text));
    std::size_t n = 0;
    while (p < end) {
        // Codes are left out but not applied, so the character set in force at the call holds for
        // the whole text; that suits a single run from NextRun.
        if (std::size_t len = CodeLength(p)) {
            p += len;
            continue;
        }
        Byte ch = *p++;
        if (ch < 0x20)
            ch = ' ';
        else if (ch >= 0x80 && m_charset == 2)
            ch = '~';
        // As in StripColorCodes, a null buffer gives the length alone.
        if (buffer)
            buffer[n] = char(ch);
        ++n;
    }
    if (buffer)
        buffer[n] = '\0';
    return n;
}

// Switch bytes are taken as characters here: the lister writes colour codes only, and its
// text may hold upper-half characters of either character set. The result is never longer
// than the source, so `to` may be `from` itself.
void TextAttr::NormalizeCodes(char *to, const char *from)
{
    KS_ASSERT(to);
    KS_ASSERT(from);
    TextObj colour_only;
    colour_only.SetColorMode(true);
    TextAttr prev(&colour_only);
    TextAttr cur(&colour_only);
    std::uint32_t count = 0;
    char codes[TextAttr_EMIT_SIZE];
    for (const char *run; (run = cur.NextRun(from, &count)) != nullptr; from = run + count) {
        // Only a difference from the last run written gives a code: ESC 5 "a" ESC 5 "b" becomes
        // ESC 5 "ab". Codes after the last run are dropped.
        std::size_t n = cur.EmitState(codes, &prev);
        std::memcpy(to, codes, n);
        to += n;
        // In place, the run may overlap its new position. The codes just written cannot reach it,
        // since a changed state means that at least as many code bytes were passed before it.
        std::memmove(to, run, count);
        to += count;
        prev = cur;
    }
    *to = '\0';
}
