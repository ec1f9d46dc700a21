// The FORM import: a character-cell screen form of the terminal system becomes one dialog
// with a static text per run of screen text and an edit field per input and output field.
// Every number of the file is checked before it is used.
#include <cstdint>
#include <string>
#include <vector>

#include "ascii_format.h"
#include "dlp_load.h"

namespace {

constexpr std::size_t block_size = 256;
constexpr std::size_t header_bytes = 14;
constexpr std::size_t max_run = 160;
constexpr int charset_roman8 = 0;
constexpr int charset_iso = 1;
constexpr const char *not_form = "This is not a FORM file.";
constexpr const char *root_name = "Untitled1";

enum : uint8_t {
    rec_mark = 0xFC,
    rec_start = 0xFE,
    rec_chars = 0xFD,
    rec_end = 0xFF,
};

// One screen position after decoding. A code whose low seven bits are 32 or less counts as blank
// when text runs are searched.
struct Cell {
    uint8_t code;
    uint8_t enhancement;
    uint8_t graphic;  // 0 none, 1 control graphic, 2 line graphic
    uint8_t field;    // 0 text, bit 0 input, bit 1 output
};

struct FieldControl {
    uint8_t byte;
    uint8_t field;
};

// The low bits of these control bytes are not the field bits: 0x86 means input (1) and 0x85 output
// (2), hence a table instead of a mask.
const FieldControl field_controls[] = {{0x84, 0}, {0x86, 1}, {0x85, 2}, {0x87, 3}};

// Lines may differ in length; width is that of the longest one.
struct Screen {
    std::vector<std::vector<Cell>> lines;
    std::size_t width = 0;
};

// Column and row count from 1, both in the file's tables and in the texts found on the screen.
struct Place {
    int x;
    int y;
};

struct Field {
    Place at;
    int width;
};

struct Text {
    Place at;
    std::string text;
};

// The file's bytes with the bounds of each area.
class FormBytes {
public:
    explicit FormBytes(std::string bytes) : m_bytes(std::move(bytes)) {}

    // Has to return true before ReadScreen or Table is called: they index the bytes by the bounds
    // set here and do not check them against the file size again.
    bool ReadHeader();
    bool ReadScreen(Screen &screen) const;
    std::vector<Place> Table(int which) const;

private:
    // High byte first, so 0x01 0x2C gives 300. The casts keep bytes from 0x80 up from being
    // sign-extended where char is signed. The caller makes sure that offset + 1 lies inside the
    // file.
    unsigned Word(std::size_t offset) const
    {
        return static_cast<unsigned>(static_cast<uint8_t>(m_bytes[offset]) << 8 |
                                     static_cast<uint8_t>(m_bytes[offset + 1]));
    }
    bool ReadRecord(std::size_t start, std::vector<Cell> &cells) const;

    std::string m_bytes;
    unsigned m_words[7] = {};
    std::size_t m_table_start[4] = {};  // word offsets of tables A, B, C and their end
    std::size_t m_index_at = 0;
    std::size_t m_data_at = 0;
    std::size_t m_data_end = 0;
};

// Rounds up to whole blocks: 0 stays 0, 14 becomes 256, 256 stays 256 and 300 becomes 512.
std::size_t Blocks(std::size_t bytes)
{
    return (bytes + block_size - 1) / block_size * block_size;
}

bool FormBytes::ReadHeader()
{
    if (m_bytes.size() < header_bytes)
        return false;
    for (std::size_t word = 0; word < 7; ++word)
        m_words[word] = Word(word * 2);
    const unsigned a = m_words[4];
    const unsigned b = m_words[5];
    const unsigned c = m_words[6];
    // The order tests come first because the unsigned subtractions would wrap around. Tables A and
    // B must be equally long. With a = 8, b = 10 and c = 11 the tables hold 2, 2 and 1 entries and
    // start at bytes 14, 18 and 22, with the end at 24.
    if (a < 6 || b < a || c < b || a - 6 != b - a)
        return false;
    m_table_start[0] = header_bytes;
    m_table_start[1] = m_table_start[0] + 2 * (a - 6);
    m_table_start[2] = m_table_start[1] + 2 * (b - a);
    m_table_start[3] = m_table_start[2] + 2 * (c - b);
    // The header's sizes are in words, while the areas start on block bounds. A header area of 300
    // bytes puts the index at 512; an index of 30 words (60 bytes) then puts the data at 768.
    const std::size_t header_area = 2 * static_cast<std::size_t>(m_words[2]);
    m_index_at = Blocks(header_area);
    m_data_at = m_index_at + Blocks(2 * static_cast<std::size_t>(m_words[0]));
    m_data_end = m_data_at + 2 * static_cast<std::size_t>(m_words[1]);
    return m_table_start[3] <= header_area && m_data_end <= m_bytes.size();
}

// Each entry is two bytes, row first and column second, so they are swapped into Place. An empty
// table has equal bounds and gives no places.
std::vector<Place> FormBytes::Table(int which) const
{
    std::vector<Place> places;
    for (std::size_t at = m_table_start[which]; at < m_table_start[which + 1]; at += 2)
        places.push_back(
            {static_cast<uint8_t>(m_bytes[at + 1]), static_cast<uint8_t>(m_bytes[at])});
    return places;
}

// Modes 1 and 2 move the byte into the upper half of the character set: 0x41 becomes 0xC1 in mode
// 1 and 0xA1 in mode 2. Mode 3 stores a blank, so the position keeps its column but its character
// does not show.
Cell MakeCell(uint8_t byte, int mode, uint8_t enhancement, uint8_t field)
{
    Cell cell{byte, enhancement, 0, field};
    switch (mode) {
    case 1:
        cell.code = byte > 31 ? byte | 0x80 : byte | 0xA0;
        cell.graphic = byte > 31 ? 2 : 1;
        break;
    case 2: cell.code = byte > 31 ? static_cast<uint8_t>(byte + 96) : byte | 0xA0; break;
    case 3: cell.code = ' '; break;
    default: break;
    }
    return cell;
}

// One line record from its first byte: false when it is damaged or runs past the area.
bool FormBytes::ReadRecord(std::size_t at, std::vector<Cell> &cells) const
{
    const auto byte = [&](std::size_t pos) { return static_cast<uint8_t>(m_bytes[pos]); };
    // Example: FC FE FD 'A' 'B' FC 86 FD '_' FC FF gives three cells, "AB" as text and "_" as
    // input.
    if (at + 2 > m_data_end || byte(at) != rec_mark || byte(at + 1) != rec_start)
        return false;
    // These three hold from one control byte to the next and start afresh with each line.
    uint8_t enhancement = 0;
    uint8_t field = 0;
    int mode = 0;
    for (at += 2; at < m_data_end;) {
        const uint8_t control = byte(at++);
        if (control == rec_end)
            return true;
        if (control == rec_chars) {
            // Characters run up to the next mark, which is stepped over so that the loop continues
            // with the control byte behind it. If the area ends first, the loop ends too and the
            // record counts as damaged.
            for (; at < m_data_end && byte(at) != rec_mark; ++at)
                cells.push_back(MakeCell(byte(at), mode, enhancement, field));
            ++at;
            continue;
        }
        bool is_field = false;
        // Tested before the general decoding: 0x86 would otherwise also be taken as mode 2. A
        // field control leaves enhancement and mode as they were.
        for (const FieldControl &entry : field_controls) {
            if (entry.byte == control) {
                field = entry.field;
                is_field = true;
            }
        }
        if (!is_field) {
            // Bits 3 to 6 are the enhancement and bits 0 and 1 the mode: 0x8A gives enhancement 1,
            // mode 2.
            enhancement = static_cast<uint8_t>(control >> 3 & 0x0F);
            mode = control & 3;
        }
    }
    return false;
}

bool FormBytes::ReadScreen(Screen &screen) const
{
    // The index has three words per line, of which the first is used: the record's word offset in
    // the data area, so 10 means byte 20. One damaged line rejects the whole file.
    const std::size_t lines = m_words[0] / 3;
    for (std::size_t line = 0; line < lines; ++line) {
        const std::size_t offset = 2 * static_cast<std::size_t>(Word(m_index_at + line * 6));
        std::vector<Cell> cells;
        if (m_data_at + offset >= m_data_end || !ReadRecord(m_data_at + offset, cells))
            return false;
        screen.width = std::max(screen.width, cells.size());
        screen.lines.push_back(std::move(cells));
    }
    return true;
}

char CellChar(const Cell &cell)
{
    if (cell.graphic)
        return '.';
    if ((cell.code & 0x7F) < 32)
        return ' ';
    // A double quote becomes an apostrophe because the ASCII writer refuses a text value that
    // holds one.
    return cell.code == '"' ? '\'' : static_cast<char>(cell.code);
}

// A run starts at a visible character outside fields and then takes blanks along, so words with
// gaps between them stay one text until a field or the line's end. Leading blanks are dropped and
// show up in x instead.
std::vector<Text> StaticTexts(const Screen &screen)
{
    std::vector<Text> texts;
    for (std::size_t y = 0; y < screen.lines.size(); ++y) {
        const std::vector<Cell> &cells = screen.lines[y];
        for (std::size_t x = 0; x < cells.size(); ++x) {
            if (cells[x].field != 0 || (cells[x].code & 0x7F) <= 32)
                continue;
            Text text{{static_cast<int>(x + 1), static_cast<int>(y + 1)}, {}};
            for (; x < cells.size() && cells[x].field == 0 && text.text.size() < max_run; ++x)
                text.text += CellChar(cells[x]);
            texts.push_back(std::move(text));
        }
    }
    return texts;
}

// Counts matching cells from the place to the right. A place off the screen, or beyond the end of
// its line, gives 0.
int RunWidth(const Screen &screen, const Place &at, bool input)
{
    if (at.y < 1 || static_cast<std::size_t>(at.y) > screen.lines.size() || at.x < 1)
        return 0;
    const std::vector<Cell> &cells = screen.lines[static_cast<std::size_t>(at.y - 1)];
    int width = 0;
    for (std::size_t x = static_cast<std::size_t>(at.x - 1); x < cells.size(); ++x, ++width) {
        // A cell that is both input and output (3) counts for input alone, so it does not widen an
        // output field.
        const bool fits = input ? (cells[x].field & 1) != 0 : cells[x].field == 2;
        if (!fits)
            break;
    }
    return width;
}

std::vector<Field> Fields(const Screen &screen, const std::vector<Place> &table, bool input)
{
    std::vector<Field> fields;
    for (const Place &at : table) {
        const int width = RunWidth(screen, at, input);
        // Input entries stay even with width 0, which keeps the If_ numbers in step with the
        // table. Output entries without cells are dropped before the Of_ numbers are given.
        if (input || width > 0)
            fields.push_back({at, width});
    }
    return fields;
}

// Builds the objects of the file; 0, or -1 after the message.
class Builder {
public:
    Builder(pload *ctx, int32_t font) : m_ctx(ctx), m_font(font) {}

    int Object(const std::string &path, const char *cls)
    {
        return Dlp_CreateObject(m_ctx, {cls, path, m_font, false, true});
    }
    int Int(const std::string &path, const char *attr, int value)
    {
        prop_val val{VAL_INT, {}};
        val.value.num = value;
        // The first -1 means no array index and the second no named constant, as in the ASCII
        // reader.
        return Dlp_SetAttribute(m_ctx, path + "." + attr, -1, val, -1);
    }
    int String(const std::string &path, const char *attr, std::string text)
    {
        prop_val val{VAL_STRING, {}};
        val.value.str = text.data();
        return Dlp_SetAttribute(m_ctx, path + "." + attr, -1, val, -1);
    }
    int End(const std::string &path) { return Dlp_EndObject(m_ctx, path.c_str()); }

    // The method's name hides the struct inside the class, so the parameter type needs the leading
    // colons. The chain stops at the first call that fails.
    int Text(int number, const ::Text &text)
    {
        const std::string path = Dlp_Format("%s.St_%d", root_name, number);
        return Object(path, "StaticText") || Int(path, "x", text.at.x) ||
                       Int(path, "y", text.at.y) || String(path, "text", text.text) || End(path)
                   ? -1
                   : 0;
    }
    int Field(const char *format, int number, const ::Field &field, bool input)
    {
        const std::string path = Dlp_Format(format, root_name, number);
        return Object(path, "EditText") || Int(path, "x", field.at.x) ||
                       Int(path, "y", field.at.y) || Int(path, "w", field.width) ||
                       (input && Int(path, "maxchars", field.width)) || Int(path, "fgc", 1) ||
                       End(path)
                   ? -1
                   : 0;
    }

private:
    pload *m_ctx;
    int32_t m_font;
};

// The dialog is created first and ended last, because the paths of the other objects lie below its
// name. It is two cells larger each way than the screen: 80 columns give w = 82.
int Build(pload *ctx, int32_t font, const Screen &screen, const std::vector<Text> &texts,
          const std::vector<Field> &inputs, const std::vector<Field> &outputs)
{
    Builder build(ctx, font);
    if (build.Object(root_name, "Dialog") ||
        build.Int(root_name, "w", static_cast<int>(screen.width) + 2) ||
        build.Int(root_name, "h", static_cast<int>(screen.lines.size()) + 2))
        return -1;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (build.Text(static_cast<int>(k + 1), texts[k]))
            return -1;
    }
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        if (build.Field("%s.If_%d", static_cast<int>(k + 1), inputs[k], true))
            return -1;
    }
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        if (build.Field("%s.Of_%d", static_cast<int>(k + 1), outputs[k], false))
            return -1;
    }
    return build.End(root_name);
}

int FailAtStart(pload *ctx, const char *message)
{
    ctx->line = 1;
    Dlp_Report(ctx, message);
    return -1;
}

// Converts in place, so a text keeps its byte length. Without a ConvertCharset function the texts
// stay as they are and the result is true.
bool TextsToIso(std::vector<Text> &texts)
{
    const PluginDesc &desc = Dlp_Desc();
    for (Text &text : texts) {
        if (desc.ConvertCharset &&
            desc.ConvertCharset(charset_roman8, charset_iso, text.text.data(),
                                static_cast<int32_t>(text.text.size())) != 0)
            return false;
    }
    return true;
}

int Import(pload *ctx, int32_t font)
{
    // Copied with an explicit length, since the file may hold zero bytes. A null data pointer
    // gives an empty string, which ReadHeader rejects.
    FormBytes bytes(std::string(ctx->data ? ctx->data : "", ctx->data ? ctx->length : 0));
    Screen screen;
    if (!bytes.ReadHeader() || !bytes.ReadScreen(screen))
        return FailAtStart(ctx, not_form);
    // Reading and conversion finish before Build creates the first object, so a bad file leaves no
    // partial dialog behind.
    std::vector<Text> texts = StaticTexts(screen);
    if (!TextsToIso(texts))
        return FailAtStart(ctx, "Character set conversion failed");
    return Build(ctx, font, screen, texts, Fields(screen, bytes.Table(1), true),
                 Fields(screen, bytes.Table(2), false));
}

}  // namespace

int Form_Load(pload *ctx, const char *file)
{
    return Dlp_LoadRasterFile(ctx, file, Import);
}
