/*
 * Reads a textual dialog description line by line and has a DlgTarget create the objects and set
 * the attributes as they are met, without building a tree first. DlgReader keeps a stack of open
 * files and a stack of open object paths; next_line fills the current line, next_token cuts it up,
 * and statement picks the handler. An error at any depth is thrown as DlgFailure and caught in
 * read, which closes the files and deletes the top-level objects made so far. Tokens do not cross
 * line ends, so each statement must be complete on its line.
 */
#include "dlgreader.h"

#include "drv_message.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <strings.h>
#include <vector>

namespace {

constexpr std::size_t kLineMax = 255;
constexpr std::size_t kMessageMax = 255;
// Counts open objects, the top-level one included: with eight open, a ninth is refused.
constexpr std::size_t kMaxDepth = 8;
constexpr std::size_t kMaxFiles = 2;  // the description and one level of include files
constexpr std::size_t kEnvNameMax = 79;

// Token kinds other than single characters (which are their own code).
enum Token { T_END = 0x100, T_IDENT, T_STRING, T_INT };

// Ends the reading of a file with a result and its message.
struct DlgFailure {
    // One of the DLG_ codes, or the target's own nonzero status when a request failed.
    int result;
    std::string message;
};

// Messages longer than kMessageMax are cut off by vsnprintf. The attribute lets the compiler check
// the arguments against the format.
[[noreturn]] __attribute__((format(printf, 2, 3))) void fail(int result, const char *format, ...)
{
    char text[kMessageMax + 1];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    throw DlgFailure{result, text};
}

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

struct Define {
    std::string name;
    KsValue value;
};

// The dot is included so that a dotted name is one token: ".a.b = 1" yields the character '.' and
// then the identifier "a.b".
bool is_ident_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// Letters, digits and the underscore, which environment names commonly hold.
bool is_env_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

class DlgReader {
public:
    DlgReader(DlgTarget &target, const char *file) : m_target(target), m_file(file)
    {
        // The slash is kept, so names can simply be appended: "dlg/main.dlg" gives "dlg/", and
        // "main.dlg" gives an empty prefix.
        const std::size_t slash = m_file.rfind('/');
        m_include_dir = slash == std::string::npos ? "" : m_file.substr(0, slash + 1);
    }

    // Runs the whole reading once and turns thrown failures into a result. Both pointers must be
    // valid; the line is set on success too, the message just on failure.
    int read(std::string *message, int *line)
    {
        int result = DLG_OK;
        try {
            open_top();
            while (next_line())
                statements();
            if (!m_objects.empty())
                fail(DLG_SYNTAX, "Missing '}', level = %zu", m_objects.size());
        } catch (const DlgFailure &failure) {
            result = failure.result;
            *message = failure.message;
        } catch (const std::bad_alloc &) {
            result = DLG_NO_MEMORY;
            *message = "Unable to allocate identifier";
        }
        // A failure can leave files open, the description and perhaps an include, so they are
        // closed here before the target is asked to delete anything.
        m_files.clear();
        if (result != DLG_OK)
            delete_top_level();
        *line = m_line;
        return result;
    }

private:
    void open_top()
    {
        FilePtr file(std::fopen(m_file.c_str(), "r"));
        if (!file)
            fail(DLG_NOT_OPENED, "%.80s: Unable to open dialog file", m_file.c_str());
        m_files.push_back(std::move(file));
    }

    // The latest object goes first. The statuses of the deletions are ignored, so the caller still
    // gets the error that stopped the reading.
    void delete_top_level()
    {
        for (auto path = m_top_level.rbegin(); path != m_top_level.rend(); ++path)
            m_target.delete_object(*path);
    }

    // The next line that holds a statement, from the innermost open file; false at the end
    // of the description.
    bool next_line()
    {
        // When an include file ends it is popped, and the loop goes on with the file that included
        // it, at the line after the include statement.
        while (!m_files.empty()) {
            if (!read_line(m_files.back().get())) {
                m_files.pop_back();
                continue;
            }
            // Leaves m_pos at the first character that is not blank, where next_token starts.
            // Empty lines and lines beginning with '#' are skipped here.
            m_pos = m_text.find_first_not_of(" \t\f\v");
            if (m_pos == std::string::npos || m_text[m_pos] == '#')
                continue;
            drv_message(1, "%d: %s", m_line, m_text.c_str());
            return true;
        }
        return false;
    }

    bool read_line(std::FILE *file)
    {
        m_text.clear();
        int c = 0;
        // One character beyond the limit and a CR before the line end are room enough.
        while ((c = std::getc(file)) != EOF && c != '\n' && m_text.size() <= kLineMax + 1)
            m_text += char(c);
        // A last line without a line end still counts, as end of file is reported just when no
        // characters came before it.
        if (c == EOF && m_text.empty())
            return false;
        // Counted before the length check, so an overlong line is reported under its own number.
        ++m_line;
        if (c == '\n' && !m_text.empty() && m_text.back() == '\r')
            m_text.pop_back();
        // For 255 characters followed by CR and LF the loop collects 256, the CR is removed, and
        // the line passes. A line of 256 characters fails.
        if (m_text.size() > kLineMax)
            fail(DLG_SYNTAX, "Line too long");
        return true;
    }

    // Returns T_END at the end of the line or at a '#', and the text or number of other tokens in
    // m_token_text or m_token_value. A '#' inside quotes is not a comment, because string_token
    // consumes up to the closing quote.
    int next_token()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        if (m_pos >= m_text.size() || m_text[m_pos] == '#')
            return T_END;
        const char c = m_text[m_pos];
        if (c == '"')
            return string_token();
        // A minus sign belongs to a number just when a digit follows directly; otherwise it is
        // returned as a single character.
        const bool negative_number = c == '-' && m_pos + 1 < m_text.size() &&
                                     std::isdigit(static_cast<unsigned char>(m_text[m_pos + 1]));
        if (std::isdigit(static_cast<unsigned char>(c)) || negative_number)
            return int_token();
        if (std::isalpha(static_cast<unsigned char>(c)))
            return ident_token();
        ++m_pos;
        // The cast keeps the code between 0 and 255, below the token kinds, which start at 0x100.
        // A negative char would break that.
        return static_cast<unsigned char>(c);
    }

    int string_token()
    {
        // There are no escapes: the next quote ends the string, and a backslash is an ordinary
        // character.
        const std::size_t close = m_text.find('"', m_pos + 1);
        if (close == std::string::npos)
            fail(DLG_SYNTAX, "Missing quote");
        m_token_text = m_text.substr(m_pos + 1, close - m_pos - 1);
        m_pos = close + 1;
        return T_STRING;
    }

    int int_token()
    {
        const char *start = m_text.c_str() + m_pos;
        char *end = nullptr;
        // Base 0 accepts prefixes: "0x10" is 16 and "010" is 8. Values outside the range of long
        // become its limit. Reading stops at the first character that does not fit, so "12abc"
        // leaves "abc" for the next token.
        m_token_value = std::strtol(start, &end, 0);
        m_pos += std::size_t(end - start);
        return T_INT;
    }

    int ident_token()
    {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && is_ident_char(m_text[m_pos]))
            ++m_pos;
        m_token_text = m_text.substr(start, m_pos - start);
        return T_IDENT;
    }

    void statements()
    {
        // A line may hold several statements, as in "window w { .x = 1 }", which opens an object,
        // sets an attribute and closes the object.
        for (int token = next_token(); token != T_END; token = next_token())
            statement(token);
    }

    void statement(int token)
    {
        if (token == '}')
            return end_object();
        if (token == '.')
            return attribute();
        if (token != T_IDENT)
            fail(DLG_SYNTAX, "Identifier expected: unexpected token 0x%02x", token);
        // Tested before the object form and without regard to case, so no class or constant can be
        // called "include".
        if (strcasecmp(m_token_text.c_str(), "include") == 0)
            return include();
        // Copied because the next identifier overwrites m_token_text.
        const std::string first = m_token_text;
        const int second = next_token();
        if (second == '=')
            return define(first);
        if (second != T_IDENT)
            fail(DLG_SYNTAX, "Object name expected: unexpected token 0x%02x", second);
        object(first, m_token_text);
    }

    void object(const std::string &class_name, const std::string &name)
    {
        // Checked before the target is called, so an object nested too deeply is not created.
        if (m_objects.size() >= kMaxDepth)
            fail(DLG_TOO_DEEP, "Nesting to deep, MAX_DEPTH is %zu", kMaxDepth);
        if (next_token() != '{')
            fail(DLG_SYNTAX, "'{' Expected");
        // Inside "Win" an object named "Ok" gets the path "Win.Ok".
        const std::string path = m_objects.empty() ? name : m_objects.back() + "." + name;
        if (const int status = m_target.new_object(path, class_name); status != 0)
            fail(status, "DLG NEW \"%s\",\"%s\" failed", path.c_str(), class_name.c_str());
        // Must come before the push below, which makes m_objects non-empty. Both lists are filled
        // after the target accepted the object, so one it refused is not deleted later.
        if (m_objects.empty())
            m_top_level.push_back(path);
        m_objects.push_back(path);
    }

    void end_object()
    {
        if (m_objects.empty())
            fail(DLG_SYNTAX, "Extra '}'");
        m_objects.pop_back();
    }

    void attribute()
    {
        if (m_objects.empty())
            fail(DLG_SYNTAX, "Not inside object");
        if (next_token() != T_IDENT)
            fail(DLG_SYNTAX, "Attribute expected");
        // Built before the next token is read. Inside "w" the line ".size[0x10] = 5" gives
        // "w.size[16]", since the index is written back in decimal.
        std::string path = m_objects.back() + "." + m_token_text;
        int token = next_token();
        if (token == '[') {
            if (next_token() != T_INT)
                fail(DLG_SYNTAX, "Attribute index expected");
            path.append("[").append(std::to_string(m_token_value)).append("]");
            if (next_token() != ']')
                fail(DLG_SYNTAX, "']' Expected");
            token = next_token();
        }
        if (token != '=')
            fail(DLG_SYNTAX, "'=' Expected");
        const KsValue value = value_token("Attribute value expected");
        const int status = m_target.set_attribute(path, value);
        // kDlgSetAccepted is a second status that counts as success here; others end the reading
        // and become its result.
        if (status != 0 && status != kDlgSetAccepted)
            fail(status, "DLG SET \"%s\",... failed", path.c_str());
    }

    // A constant, or the value of a defined name.
    KsValue value_token(const char *expected)
    {
        switch (next_token()) {
        case T_STRING: return KsValue{KS_VALUE_STRING, 0, m_token_text};
        case T_INT: return KsValue{KS_VALUE_INT, m_token_value, {}};
        case T_IDENT: {
            // The value is copied out at once. The pointer into m_defines would not survive a
            // later push_back.
            if (const Define *entry = find_define(m_token_text))
                return entry->value;
            fail(DLG_SYNTAX, "%s: Attribute value not defined", m_token_text.c_str());
        }
        default: fail(DLG_SYNTAX, "%s", expected);
        }
    }

    const Define *find_define(const std::string &name) const
    {
        // Names are compared without regard to case, so "Red" and "RED" are the same constant.
        for (const Define &entry : m_defines)
            if (strcasecmp(entry.name.c_str(), name.c_str()) == 0)
                return &entry;
        return nullptr;
    }

    // A name defined twice keeps its first value.
    void define(const std::string &name)
    {
        // Evaluated even when the name already exists, so that the tokens are consumed and errors
        // in them are reported. After "A = 5" the statement "B = A" stores 5, not a link to A.
        KsValue value = value_token("define: attribute value expected");
        if (find_define(name) == nullptr)
            m_defines.push_back({name, std::move(value)});
    }

    void include()
    {
        if (next_token() != T_STRING)
            fail(DLG_SYNTAX, "include: File name expected");
        // A leading '?' makes the file optional, so failing to open it is no error. The mark is
        // not part of the name.
        const bool optional = !m_token_text.empty() && m_token_text[0] == '?';
        const std::string name = m_token_text.substr(optional ? 1 : 0);
        // The description itself is counted, so an include inside an include file fails, even an
        // optional one.
        if (m_files.size() >= kMaxFiles)
            fail(DLG_TOO_DEEP, "Include: File nesting too deep");
        const std::optional<std::string> path = include_path(name, optional);
        if (!path)
            return;
        // The new file is read from the next call of next_line on, so the rest of the current line
        // is still processed first.
        FilePtr file(std::fopen(path->c_str(), "r"));
        if (file)
            m_files.push_back(std::move(file));
        else if (!optional)
            fail(DLG_NOT_OPENED, "%.80s: Unable to open include file", path->c_str());
    }

    // "$NAME" in front is the environment variable's value (a name of at most 79 characters); a
    // name without '/' in front is taken beside the description given on the command line. None
    // when an optional file's variable cannot be used.
    std::optional<std::string> include_path(const std::string &name, bool optional) const
    {
        if (name.empty() || name[0] != '$')
            return name[0] == '/' ? name : m_include_dir + name;
        // Takes the longest run of name characters after '$'. With DLG set to "/opt", "$DLG/a.inc"
        // becomes "/opt/a.inc"; the result is used as it is, without the description's directory.
        std::size_t end = 1;
        while (end < name.size() && is_env_char(name[end]))
            ++end;
        const std::string variable = name.substr(1, end - 1);
        const char *value = variable.empty() ? nullptr : std::getenv(variable.c_str());
        if (value != nullptr && variable.size() <= kEnvNameMax)
            return value + name.substr(end);
        if (optional)
            return std::nullopt;
        // Tested first so that an empty or overlong name is reported as bad and not as undefined.
        if (variable.empty() || variable.size() > kEnvNameMax)
            fail(DLG_SYNTAX, "%.20s: Bad environment variable", name.c_str());
        fail(DLG_SYNTAX, "%s: Environment variable not defined", variable.c_str());
    }

    // Not owned; it must outlive the reader.
    DlgTarget &m_target;
    std::string m_file;
    std::string m_include_dir;
    // Innermost last: lines are read from the back, and closing a file means popping it.
    std::vector<FilePtr> m_files;
    std::vector<Define> m_defines;
    std::vector<std::string> m_objects;    // paths of the open objects, innermost last
    std::vector<std::string> m_top_level;  // paths of the top-level objects made
    // Counts the lines read, blank and comment lines included, in the order of reading.
    int m_line = 0;
    std::string m_text;
    // Position in m_text of the next character to be looked at; next_line sets it and the token
    // functions move it forward.
    std::size_t m_pos = 0;
    // Set by string and identifier tokens alone; after others it still holds the earlier text.
    std::string m_token_text;
    long m_token_value = 0;
};

}  // namespace

// Each call uses a new reader, so constants and open objects do not carry over from one
// description to the next. The message is empty after success.
int load_dialog_file(DlgTarget &target, const char *file, std::string *message, int *line)
{
    message->clear();
    DlgReader reader(target, file);
    return reader.read(message, line);
}
