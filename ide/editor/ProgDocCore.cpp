/*
 * Holds a program or text document as lines and moves it between file, text and compiled program.
 * Open fills the lines through Decode; Save compiles a program first and writes the result, or
 * writes the plain lines of a text. Program lines in the text carry colour codes, which are
 * stripped for editing, checking and compiling and come back with the listing that the compiler
 * returns. m_mode decides which path is taken, and m_digest carries an accepted password from
 * opening to saving. The autosave copy is deleted after a save.
 */
#include "editor/ProgDocCore.h"

#include <strings.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "atomicfile.h"
#include "charset.h"
#include "editor/TextAttr.h"
#include "files/FileAccess.h"
#include "lister.h"
#include "platform/Diag.h"
#include "platform/UserException.h"

namespace {

constexpr int MAX_PASSWORD_TRIES = 3;
constexpr char PROG_EXTENSION[] = ".PROG";
// Where the open's progress starts again once a long file has filled the range.
constexpr std::uint64_t kProgressRestart = 1000;

// Shared by both kinds of document: a new program and then a new text are Prog1 and Text2.
int title_counter = 0;

bool EndsWithNoCase(const std::string &text, const char *suffix)
{
    const std::size_t n = std::strlen(suffix);
    return text.size() >= n && strncasecmp(text.c_str() + text.size() - n, suffix, n) == 0;
}

// The listing compacted to the fewest colour codes.
std::string Normalized(const std::string &listing)
{
    std::vector<char> out(2 * listing.size() + 16);
    TextAttr::NormalizeCodes(out.data(), listing.c_str());
    return out.data();
}

// An ISO 8859-1 line in Roman-8, the set programs are compiled in; false when a character
// has no Roman-8 code (it would become a blank and the line would lose it).
bool IsoToRoman8(std::string &text)
{
    // Built once by turning the Roman-8 to ISO table round; -1 marks an ISO character that no
    // Roman-8 code gives.
    static const std::array<int, 256> roman8_of = [] {
        std::array<int, 256> map{};
        map.fill(-1);
        for (int c = 0; c < CHARSET_TABLE_FIRST; ++c)
            map[std::size_t(c)] = c;
        for (int r = CHARSET_TABLE_FIRST; r < 256; ++r) {
            const unsigned char iso = charset_roman8_to_iso_table[r - CHARSET_TABLE_FIRST];
            // Where two Roman-8 codes give the same ISO character, the lower one is used.
            if (map[iso] < 0)
                map[iso] = r;
        }
        return map;
    }();
    for (char &ch : text) {
        const int code = roman8_of[static_cast<unsigned char>(ch)];
        // The characters before this one are already converted, so after false the text must not
        // be used.
        if (code < 0)
            return false;
        ch = char(code);
    }
    return true;
}

constexpr char TEXT_AS_PROG_QUESTION[] = "Are you sure you want to save a text file\n"
                                         "with a file name having a .PROG extension?";
constexpr char NO_ROMAN8_CODE[] = "CHARACTER WITHOUT A PROGRAM CHARACTER SET CODE";
constexpr char IDLE_STATUS[] = "For Help, press F1";

std::string Plural(std::uint32_t n, const char *word)
{
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Text files: Tabs to blanks up to the next stop, trailing blanks dropped.
std::string ExpandLine(const char *line, int tab_size)
{
    std::string out;
    for (const char *p = line; *p != '\0'; ++p) {
        if (*p != '\t') {
            out += *p;
            continue;
        }
        // With stops every 4, a Tab after 5 characters fills up to 8 and one after 4 also goes to
        // 8. A tab size of 0 or less makes it one blank.
        const std::size_t stop =
            tab_size > 0 ? (out.size() / tab_size + 1) * tab_size : out.size() + 1;
        out.append(stop - out.size(), ' ');
    }
    // For a line of blanks find_last_not_of gives npos, and npos + 1 is 0, so the whole line goes.
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

std::string WithoutColorCodes(const char *bytes, std::size_t size)
{
    // The extra byte, zero from the start, ends the text even when no code is stripped.
    std::vector<char> out(size + 1);
    TextAttr::StripColorCodes(out.data(), bytes, size);
    return out.data();
}

// An unedited line that carries colour codes came from a listing of the stored or compiled
// program. A line checked on its own is listed without its segment, which colours some words
// otherwise (the bounds of a main program's DIM): a line that reads the same keeps its codes.
bool KeepsItsListing(const TextLine &line, const std::string &normal)
{
    const std::string plain = WithoutColorCodes(line.Data(), line.DataSize());
    // Equal sizes mean that no codes were stripped, so there is no listing to keep.
    if (line.TestFlag(TextLine_EDITED) || plain.size() == line.DataSize())
        return false;
    return plain == WithoutColorCodes(normal.data(), normal.size());
}

}  // namespace

std::string PlainLineText(const TextLine &line)
{
    return WithoutColorCodes(line.Data(), line.DataSize());
}

// A window shows the document from its creation on, before a file is in: its text always
// holds a line.
ProgDocCore::ProgDocCore(ProgDocHost &host) : m_host(host)
{
    StartEmpty();
}

std::string ProgDocCore::NewTitle(int mode)
{
    return (CfgFileMode_IsProgram(mode) ? "Prog" : "Text") + std::to_string(++title_counter);
}

void ProgDocCore::ResetTitleCounter()
{
    title_counter = 0;
}

int ProgDocCore::ModeForName(const std::string &path)
{
    return EndsWithNoCase(path, PROG_EXTENSION) ? CfgFileMode_BinaryPROG : CfgFileMode_Text_CRLF;
}

void ProgDocCore::AdjustFileName(std::string &path, int mode)
{
    if (!CfgFileMode_IsProgram(mode) || EndsWithNoCase(path, PROG_EXTENSION))
        return;
    // PROG_EXTENSION + 1 skips the dot: "a." and "a" both become "a.PROG".
    path += path.empty() || path.back() != '.' ? PROG_EXTENSION : PROG_EXTENSION + 1;
}

void ProgDocCore::SetFileMode(int mode)
{
    if (mode < CfgFileMode_BinaryPROG || mode > CfgFileMode_Text_CR)
        KS_ASSERT(!"CProgDoc::SetFileMode() invalid CfgFileMode");
    // Worked out before m_mode is overwritten. Only the step from program to text touches the
    // lines.
    const bool becomes_text = CfgFileMode_IsProgram(m_mode) && !CfgFileMode_IsProgram(mode);
    m_mode = mode;
    if (becomes_text)
        DropProgramMarks();
}

// A text shows its bytes as they are: the program's colour codes, statement marks and
// segments go. The undo history, which holds the coloured lines, goes with them.
void ProgDocCore::DropProgramMarks()
{
    // Replacing lines may set the modified flag, though the user changed nothing, so both flags
    // are put back as they were.
    const bool modified = m_text.TestFlag(TextObj_MODIFIED);
    const bool no_undo = m_text.TestFlag(TextObj_NO_UNDO);
    m_text.SetFlag(TextObj_NO_UNDO);
    bool dropped = false;
    for (TextLine *line = m_text.FirstLine(); line; line = line->Next()) {
        line->ClearFlag(TextLine_ERROR);
        line->stmt_flags = 0;
        const std::string plain = PlainLineText(*line);
        if (plain.size() == line->DataSize())
            continue;
        ReplaceLine(line, plain);
        dropped = true;
    }
    if (!no_undo)
        m_text.ClearFlag(TextObj_NO_UNDO);
    if (!modified)
        m_text.ClearFlag(TextObj_MODIFIED);
    if (dropped)
        m_text.ClearUndo();
    m_segments.clear();
}

void ProgDocCore::AppendLine(const std::string &bytes, std::uint16_t prog_line,
                             std::int16_t stmt_flags)
{
    auto *line = new TextLine(&m_text);
    line->InsertNative(0, bytes.c_str(), bytes.size());
    line->prog_line = prog_line;
    line->stmt_flags = stmt_flags;
}

void ProgDocCore::StartEmpty()
{
    m_text.Clear();
    // The first line is not an edit, so it leaves neither an undo step nor the modified flag.
    m_text.SetFlag(TextObj_NO_UNDO);
    AppendLine("");
    m_text.ClearFlag(TextObj_NO_UNDO | TextObj_MODIFIED);
}

void ProgDocCore::New(int mode)
{
    SetFileMode(mode);
    StartEmpty();
}

std::int64_t ProgDocCore::OpenProgressPosition(std::uint64_t line)
{
    const auto end = static_cast<std::uint64_t>(kOpenProgressRange);
    if (line <= end)
        return static_cast<std::int64_t>(line);
    // Past the end the position runs from 1000 to the end again and again: line end + 1 shows
    // 1000, the line end - 1000 further on shows end, and the one after that 1000.
    return static_cast<std::int64_t>(kProgressRestart +
                                     (line - end - 1) % (end - kProgressRestart + 1));
}

bool ProgDocCore::Open(const std::string &path, int mode, int tab_size)
{
    SetFileMode(mode == CfgFileMode_Auto ? ModeForName(path) : mode);
    // A server's file comes while the toolkit runs on, its window taking input: what is typed
    // there before the file is in would be lost under it, so the text refuses it.
    const bool read_only = m_text.TestFlag(TextObj_READONLY);
    m_text.SetFlag(TextObj_READONLY);
    std::unique_ptr<FileReader> reader = FileReader::Open(path, this);
    if (!read_only)
        m_text.ClearFlag(TextObj_READONLY);
    if (!reader)
        return false;
    m_host.BeginProgress("Opening " + path, kOpenProgressRange);
    const bool decoded = Decode(*reader, tab_size, path);
    m_host.EndProgress();
    if (!decoded) {
        m_host.Status("\"" + path + "\" could not be opened.");
        return false;
    }
    // Taken over on success only, so after a failed open the document keeps its former path.
    m_path = path;
    return true;
}

bool ProgDocCore::Decode(FileReader &reader, int tab_size, const std::string &name)
{
    m_text.Clear();
    // Without undo while loading, or the user could undo the file's lines away.
    m_text.SetFlag(TextObj_NO_UNDO);
    bool done = true;
    if (CfgFileMode_IsProgram(m_mode)) {
        unsigned char *data = nullptr;
        std::uint32_t size = 0;
        reader.GetData(data, size);
        done = DecodeProgram(reinterpret_cast<const char *>(data), size, name);
    } else {
        DecodeText(reader, tab_size);
    }
    m_text.ClearFlag(TextObj_NO_UNDO | TextObj_MODIFIED);
    return done;
}

bool ProgDocCore::OpenDebugCopy(FileReader &reader)
{
    SetFileMode(CfgFileMode_BinaryPROG);
    // Without a path the copy takes no part in breakpoint storing, and Compile names it by the
    // host's title.
    m_path.clear();
    if (!Decode(reader, 0, ""))
        return false;
    m_text.SetFlag(TextObj_READONLY);
    return true;
}

bool ProgDocCore::DecodeProgram(const char *data, std::size_t size, const std::string &name)
{
    m_program = std::make_unique<KsProgram>(m_host, name);
    m_codepage = 0;
    // Forgotten here so that a password from an earlier file is not saved with this one.
    m_digest.clear();
    if (size > 0) {
        // The order matters: a secured program must be unlocked before its segments are read.
        if (m_program->Load(data, size) < 0 || !Authorise() || m_program->ReadSegments() < 0)
            return false;
        const int format = m_program->GetFormat();
        // The file's own format replaces the mode it was opened with, so that Save writes the same
        // format.
        m_mode = format == 1   ? CfgFileMode_BinaryPROGv5
                 : format == 2 ? CfgFileMode_BinaryPROGv6
                               : CfgFileMode_BinaryPROG;
        m_codepage = m_program->GetCharset() == 1 ? 1 : 0;
        ProgIter iter(m_program->Root(), nullptr);
        std::uint64_t count = 0;
        while (iter.NextLine()) {
            // Listed in the file's own character set; m_codepage tells the later conversions which
            // one it is.
            AppendLine(Normalized(m_program->ListLine(iter, LIST_NO_CONVERT)),
                       std::uint16_t(m_program->LineNumber(iter)),
                       std::int16_t(m_program->StatementFlags(iter)));
            m_host.StepProgress(OpenProgressPosition(++count));
        }
    }
    // Reads the loaded program, so it must come before Clear.
    CollectSegments();
    m_program->Clear();
    AppendLine("");
    return true;
}

// Saved passwords first, then up to three answers of the user.
bool ProgDocCore::Authorise()
{
    if (!m_program->IsSecured())
        return true;
    // A saved digest that fits is used without asking and without telling the host.
    for (const std::string &digest : m_host.SavedDigests()) {
        if (m_program->CheckPassword(digest.c_str())) {
            m_digest = digest;
            return true;
        }
    }
    for (int attempt = 1; attempt <= MAX_PASSWORD_TRIES; ++attempt) {
        const std::optional<std::string> digest = m_host.AskPassword();
        if (!digest)
            return false;
        if (m_program->CheckPassword(digest->c_str())) {
            m_digest = *digest;
            m_host.PasswordAccepted(m_digest);
            return true;
        }
        if (attempt < MAX_PASSWORD_TRIES)
            m_host.Message("The password you entered is invalid.\nPlease try again.",
                           "Invalid Password");
    }
    m_host.Message("The password could not be verified.", "Password Validation Failed");
    return false;
}

void ProgDocCore::DecodeText(FileReader &reader, int tab_size)
{
    m_codepage = 0;
    // Collected first, so that empty lines at the end can be dropped before any go into the text.
    std::vector<std::string> lines;
    while (const char *line = reader.NextLine())
        lines.push_back(ExpandLine(line, tab_size));
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::uint64_t count = 0;
    for (const std::string &line : lines) {
        AppendLine(line);
        m_host.StepProgress(OpenProgressPosition(++count));
    }
    AppendLine("");
    // Asked after the last line is read; the separator found replaces the mode the file was opened
    // with, and Save writes it again.
    const int kind = reader.LineSeparator();
    m_mode = kind == LineSep_CR   ? CfgFileMode_Text_CR
             : kind == LineSep_LF ? CfgFileMode_Text_LF
                                  : CfgFileMode_Text_CRLF;
}

// Stores the lines in the program and re-lists them in the text. With keep, a program without
// errors stays loaded, which WriteProgram relies on; otherwise it is cleared. An error in a line
// goes to the build output and doesn't stop the remaining lines.
bool ProgDocCore::Compile(bool keep)
{
    const std::string name = m_path.empty() ? m_host.Title() : m_path;
    m_host.ClearBuild(name);
    m_host.BuildLine("Compiling " + name, 0);
    if (!CfgFileMode_IsProgram(m_mode)) {
        m_host.BuildLine("Error: Invalid file mode.", 0);
        return false;
    }
    KsProgram &program = Program();
    program.start_line = settings.start_line;
    program.increment = settings.line_increment;
    program.auto_indent = settings.re_indent ? 1 : 0;
    program.base_column = settings.indent_size;
    program.step = settings.tab_size;
    program.space_depend = settings.space_depend;
    std::uint32_t errors = 0;
    std::uint32_t count = 0;
    if (!program.New()) {
        m_host.BuildLine("Error: Memory allocation failed.", 0);
        ++errors;
    } else {
        // The modes lie one above the format numbers: format 1 is v5 and format 2 is v6, as in
        // DecodeProgram.
        program.SetFormat(m_mode - 1);
        program.SetCharset(0);
        // One action, so that one undo brings back every re-listed line.
        const bool opened = m_text.BeginAction(0, 0);
        errors += CompileLines(count);
        if (opened)
            m_text.EndAction();
    }
    const std::string summary =
        Plural(count, "line") + ", " + Plural(errors, "error") + ", 0 warnings.";
    CollectSegments();
    m_host.BuildLine(summary, 0);
    m_host.Status("Compiled \"" + name + "\": " + summary);
    if (errors != 0 || !keep)
        program.Clear();
    return errors == 0;
}

// Stores every line and writes its errors; the number of errors. count gets the number of
// lines.
std::uint32_t ProgDocCore::CompileLines(std::uint32_t &count)
{
    bool any_line = false;
    std::uint32_t errors = 0;
    KsProgram &program = *m_program;
    for (TextLine *line = m_text.FirstLine(); line != nullptr; line = line->Next()) {
        ++count;
        // A copy without codes: the conversion changes it in place, and the line must keep its
        // text on an error.
        std::string plain = PlainLineText(*line);
        std::string listing;
        std::uint32_t number = 0;
        std::uint32_t flags = 0;
        const bool convertible = ToProgramCharset(plain);
        const int result = convertible ? program.StoreLine(plain.data(), int(plain.size()),
                                                           &listing, &number, &flags)
                                       : KsProgram::LINE_ERROR;
        // Failed lines count too, so a text of nothing but errors is not also reported as empty.
        any_line = any_line || result != 0;
        if (result < 0) {
            m_host.BuildLine("line " + std::to_string(count) + ": " +
                                 (convertible ? program.GetError() : NO_ROMAN8_CODE),
                             line->Ident());
            line->SetFlag(TextLine_ERROR);
            // Without a number the line belongs to no segment, so a breakpoint on it is removed
            // when breakpoints are next collected.
            line->prog_line = 0;
            line->stmt_flags = 0;
            ++errors;
            continue;
        }
        line->ClearFlag(TextLine_ERROR);
        if (result == 0)
            continue;
        line->prog_line = std::uint16_t(number);
        line->stmt_flags = std::int16_t(flags);
        // The listing comes in the program's set and is turned back before it replaces the line.
        ReplaceLine(line, FromProgramCharset(Normalized(listing)));
    }
    if (!any_line) {
        m_host.BuildLine("Error: Program is empty.", 0);
        ++errors;
    }
    return errors;
}

bool ProgDocCore::ToProgramCharset(std::string &text) const
{
    // Changes the text in place, and can fail for ISO 8859-1 alone.
    return m_codepage != CfgCodepage_ISO8859_1 || IsoToRoman8(text);
}

std::string ProgDocCore::FromProgramCharset(std::string listing) const
{
    if (m_codepage == CfgCodepage_ISO8859_1)
        charset_convert(CHARSET_ROMAN8, CHARSET_ROMAN8 + 1, listing.data(), listing.size());
    return listing;
}

// The line's content becomes the bytes unless it holds them already.
void ProgDocCore::ReplaceLine(TextLine *line, const std::string &bytes)
{
    // Equal bytes are left alone, which spares an undo step and the modified flag.
    if (bytes == std::string(line->Data(), line->DataSize()))
        return;
    line->Delete(0, line->Columns());
    if (line->DataSize() != 0)
        line->DeleteNative(0, line->DataSize());  // codes left after the last column
    line->InsertNative(0, bytes.c_str(), bytes.size());
}

KsProgram &ProgDocCore::Program()
{
    if (!m_program)
        m_program = std::make_unique<KsProgram>(m_host, m_path);
    return *m_program;
}

// The line's content becomes the bytes in one undo action.
void ProgDocCore::ReplaceLineUndoably(TextLine *line, const std::string &bytes)
{
    // Ended here only if it was opened here, so a surrounding action can go on.
    const bool opened = m_text.BeginAction(line->Index(), 0);
    ReplaceLine(line, bytes);
    if (opened)
        m_text.EndAction();
}

bool ProgDocCore::BeginLineEdit(TextLine *line)
{
    // A line being edited shows no colour codes. The result tells whether it had any.
    const std::string plain = PlainLineText(*line);
    if (plain == std::string(line->Data(), line->DataSize()))
        return false;
    ReplaceLineUndoably(line, plain);
    return true;
}

// Checks one line and shows it as listed. True when an error is marked, an earlier error mark goes
// or the text changes.
bool ProgDocCore::EndLineEdit(TextLine *line)
{
    if (!CfgFileMode_IsProgram(m_mode) || !settings.syntax_check)
        return false;
    std::string plain = PlainLineText(*line);
    std::string listing;
    std::uint32_t flags = 0;
    const bool convertible = ToProgramCharset(plain);
    const int result = convertible ? Program().CheckLine(plain.data(), int(plain.size()),
                                                         settings.space_depend, &listing, &flags)
                                   : KsProgram::LINE_ERROR;
    if (result == KsProgram::LINE_EMPTY)
        return false;
    if (result == KsProgram::LINE_ERROR) {
        m_host.StatusError("line " + std::to_string(line->Index() + 1) + ": " +
                           (convertible ? Program().GetError() : NO_ROMAN8_CODE));
        line->stmt_flags = 0;
        line->SetFlag(TextLine_ERROR);
        return true;
    }
    const bool had_error = line->TestFlag(TextLine_ERROR);
    // An unedited line without an error leaves the status text alone, so moving through lines
    // doesn't wipe a message.
    if (had_error || line->TestFlag(TextLine_EDITED))
        m_host.Status(IDLE_STATUS);
    line->ClearFlag(TextLine_ERROR);
    line->stmt_flags = std::int16_t(flags);
    const std::string normal = FromProgramCharset(Normalized(listing));
    if (normal == std::string(line->Data(), line->DataSize()) || KeepsItsListing(*line, normal))
        return had_error;
    ReplaceLineUndoably(line, normal);
    return true;
}

bool ProgDocCore::Save(const std::string &path)
{
    // Compile(true) leaves the program loaded for WriteProgram; with errors no writer is opened,
    // and the file on disk is not touched.
    if (CfgFileMode_IsProgram(m_mode) && !Compile(true)) {
        m_host.BuildLine("\nUnable to save file.", 0);
        return false;
    }
    if (!CfgFileMode_IsProgram(m_mode) && EndsWithNoCase(path, PROG_EXTENSION) &&
        !m_host.Confirm(TEXT_AS_PROG_QUESTION))
        return false;
    std::unique_ptr<FileWriter> writer = FileWriter::Open(path, this);
    bool saved = writer != nullptr;
    // The file is committed only after its content was written; a UserException on the way counts
    // as a failed save.
    try {
        if (saved && CfgFileMode_IsProgram(m_mode))
            saved = WriteProgram(*writer);
        else if (saved)
            WriteText(*writer);
        if (saved)
            writer->Commit();
    } catch (const UserException &) {
        saved = false;
    }
    if (m_program)
        m_program->Clear();
    if (!saved) {
        m_host.StatusError("\"" + path + "\": Failed to save file.");
        return false;
    }
    // From here on the file holds the text, so the mark, the path and the autosave copy follow; a
    // failed save has returned before this and keeps the copy.
    m_text.ClearFlag(TextObj_MODIFIED | TextObj_READONLY);
    m_path = path;
    DeleteAutosaveFile();
    m_host.Status("\"" + path + "\" saved.");
    return true;
}

bool ProgDocCore::WriteProgram(FileWriter &writer)
{
    KS_ASSERT(m_program && "m_Program");
    KsProgram &program = *m_program;
    program.SetFormat(m_mode - 1);
    program.SetCharset(0);
    // The password goes into v6 files only; in other formats m_digest is not written.
    const bool with_password = m_mode == CfgFileMode_BinaryPROGv6 && !m_digest.empty();
    program.SetPassword(with_password ? m_digest.c_str() : nullptr);
    std::size_t size = 0;
    // PrepareImage gives the size first, so that WriteImage can fill a buffer of exactly that many
    // bytes.
    if (program.PrepareImage(&size) < 0)
        return false;
    return program.WriteImage(writer.Reserve(size)) == 0;
}

void ProgDocCore::WriteText(FileWriter &writer)
{
    writer.line_sep = m_mode == CfgFileMode_Text_LF   ? LineSep_LF
                      : m_mode == CfgFileMode_Text_CR ? LineSep_CR
                                                      : LineSep_CRLF;
    std::vector<std::string> lines;
    for (TextLine *line = m_text.FirstLine(); line != nullptr; line = line->Next()) {
        std::string plain = PlainLineText(*line);
        plain.erase(plain.find_last_not_of(' ') + 1);
        lines.push_back(std::move(plain));
    }
    // The empty line that DecodeText adds at the end is dropped here, so opening and saving
    // doesn't lengthen the file.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    for (const std::string &line : lines)
        writer.WriteLine(line.data(), line.size());
}

bool ProgDocCore::AutoSave(const std::string &copy_path)
{
    if (copy_path.empty())
        return false;
    std::string bytes;
    // The copy uses CR LF whatever the mode and keeps blanks and empty lines at the end.
    for (TextLine *line = m_text.FirstLine(); line != nullptr; line = line->Next())
        bytes += PlainLineText(*line) + "\r\n";
    // A new private file each time, renamed into place: never through a link, never
    // readable by others.
    if (!atomic_write(copy_path.c_str(), bytes.data(), bytes.size(), ATOMIC_PRIVATE))
        return false;
    m_text.SetFlag(TextObj_AUTOSAVED);
    // An older copy under another name goes only after the new one is written. Under the same name
    // it is the new copy and must stay.
    if (!m_autoSaveName.empty() && m_autoSaveName != copy_path)
        DeleteAutosaveFile();
    m_autoSaveName = copy_path;
    return true;
}

void ProgDocCore::RestoreCopy(const std::string &copy_path, const std::vector<std::string> &lines)
{
    DeleteAutosaveFile();
    m_text.Clear();
    m_text.SetFlag(TextObj_NO_UNDO);
    for (const std::string &line : lines)
        AppendLine(line);
    AppendLine("");
    m_text.ClearFlag(TextObj_NO_UNDO);
    // The text is in no saved file yet, so it counts as modified; its copy exists, so it counts as
    // autosaved.
    m_text.SetFlag(TextObj_MODIFIED | TextObj_AUTOSAVED);
    m_autoSaveName = copy_path;
}

bool ProgDocCore::KeepAutoSaveCopy(const std::string &copy_path)
{
    const bool current = m_text.TestFlag(TextObj_AUTOSAVED) && m_autoSaveName == copy_path;
    // A copy under this name that is still current is not written again.
    if (!current && !AutoSave(copy_path))
        return false;
    // Forgetting the name keeps a later DeleteAutosaveFile from removing the copy.
    m_autoSaveName.clear();
    return true;
}

void ProgDocCore::DeleteAutosaveFile()
{
    if (m_autoSaveName.empty())
        return;
    Diag_Trace('D', 2, "CProgDoc::DeleteAutosaveFile() deleting file: %s", m_autoSaveName.c_str());
    if (std::remove(m_autoSaveName.c_str()) != 0)
        Diag_Trace('D', 0, "CProgDoc::DeleteAutosaveFile() failed: %s, file: %s",
                   std::strerror(errno), m_autoSaveName.c_str());
    // Forgotten even when the removal failed, so it is not tried again.
    m_autoSaveName.clear();
}
