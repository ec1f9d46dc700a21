// In-line codes of editor line text and the attribute state they select.
//
// Between its visible characters a line may carry colour codes (ESC followed by a state
// byte, written by the lister for syntax colouring) and, in attribute mode, switch bytes
// 0x80..0x9F (display enhancements and character sets). TextAttr is the state reached by
// walking those codes; every operation that edits, copies or draws text walks them with it
// and re-emits them so that text keeps its appearance when its neighbours change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/CfgParts.h"

class TextObj;

// Rows of the colour settings' table; the colour state of a colour code indexes the same
// table (ESC n selects state n - 1).
enum CfgColorIndex : unsigned {
    Color_TEXT,
    Color_BLINK_TEXT,
    Color_SELECTION,
    Color_ERROR,
    Color_COMMENT,
    Color_SUB_FN,
    Color_LABEL,
    Color_LINE_NUMBER,
    Color_PRIMARY_KEY,
    Color_SECOND_KEY,
    Color_OPERATOR,
    Color_CONST,
    Color_STRING,
    Color_VARIABLE,
    CfgTotalColors
};
static_assert(CfgTotalColors == CfgColors::kRowCount);

// How a run is painted: its colours, whether it is underlined and, on paper, whether its
// cell is inverted.
struct TextLook {
    CfgColorRef fg;
    CfgColorRef bg;
    bool underline;
    bool inverted_cell;
};

constexpr unsigned char TextAttr_ESC = 0x1B;
constexpr unsigned char TextAttr_SWITCH_FIRST = 0x80;
constexpr unsigned char TextAttr_SWITCH_LAST = 0x9F;
constexpr unsigned char TextAttr_NO_ENHANCEMENT = 0x80;
constexpr unsigned char TextAttr_CHARSET0 = 0x94;
constexpr unsigned char TextAttr_CHARSET1 = 0x93;
constexpr unsigned char TextAttr_CHARSET2 = 0x92;
// Enhancement bits (low nibble of the enhancement byte).
constexpr unsigned TextAttr_INVERSE = 1;
constexpr unsigned TextAttr_BLINK = 2;
constexpr unsigned TextAttr_UNDERLINE = 4;
constexpr unsigned TextAttr_HALFBRIGHT = 8;
// EmitState and EmitSwitches write at most four bytes and a NUL.
constexpr std::size_t TextAttr_EMIT_SIZE = 5;

class TextAttr {
public:
    explicit TextAttr(const TextObj *tobj);

    void Reset();
    void SetColorState(unsigned char ch);
    unsigned ApplySwitch(unsigned char ch);
    void ModifyEnhancement(unsigned set_attr, unsigned reset_attr);

    // What a byte is under the modes of the bound text.
    bool IsAttrSwitch(unsigned char ch) const;
    bool IsColorCode(unsigned char ch) const;

    unsigned ColorState() const { return m_color_state; }
    unsigned Charset() const { return m_charset; }
    unsigned Enhancement() const { return m_enhancement; }
    bool IsInverse() const;
    bool IsBlink() const;
    bool IsUnderline() const;
    bool IsHalfbright() const;

    void GetColors(const CfgColors &table, CfgColorRef &fg, CfgColorRef &bg) const;
    TextLook ScreenLook(const CfgColors &table, bool syntax_colors, bool error_line,
                        bool selected) const;
    TextLook PrintLook() const;

    std::size_t EmitState(char *buffer, const TextAttr *prev) const;
    std::size_t EmitSwitches(char *buffer, const TextAttr *prev) const;

    // Walkers: each applies the codes it passes to this state.
    const char *Skip(const char *str, std::uint32_t columns);
    const char *SkipBefore(const char *str, std::uint32_t columns);
    const char *NextRun(const char *str, std::uint32_t *count);
    std::uint32_t Columns(const char *str, std::size_t limit = 0) const;
    std::size_t ByteIndex(const char *str, std::uint32_t col);
    std::size_t ByteOffset(const char *str, std::uint32_t col);
    std::uint32_t SkipSpaces(const char *str, std::uint32_t col) const;
    std::uint32_t TrimmedLength(const char *str) const;
    // The visible characters of a string, every code left out.
    std::string VisibleText(const char *str) const;

    static std::size_t StripColorCodes(char *buffer, const char *text, std::size_t limit);
    std::size_t ToDisplay(char *buffer, const char *text, std::size_t limit) const;
    static void NormalizeCodes(char *to, const char *from);

private:
    bool HasEnhancement(unsigned bit) const;
    std::size_t CodeLength(const unsigned char *p) const;
    void ApplyCode(const unsigned char *p);
    const unsigned char *ApplyCodes(const unsigned char *p);
    const unsigned char *Pass(const unsigned char *p, std::uint32_t &col);

    const TextObj *m_tobj;
    unsigned m_color_state = 0;
    unsigned m_charset = 0;
    unsigned m_enhancement = TextAttr_NO_ENHANCEMENT;
};
