/*
 * Turns diagnostics into log lines, message boxes and, for fatal cases, a crash log and the end of
 * the process. The functions share g_diag: Diag_Init fills in the trace levels, the log stream and
 * the crash log path, and the later calls read them, so it should run first. Trace text is checked
 * against its level, formatted and handed to WriteLogLine, which uses stderr when there is no log.
 * Failures show a box and then leave one log line by the same way. Fatal errors and failed
 * assertions report at most once between them and finish in EndProcess.
 */
#include "platform/Diag.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/MsgBox.h"
#include "platform/PathUtil.h"
#include "platform/SysUtil.h"

namespace {

constexpr int kLetters = 26;
constexpr std::size_t kTextBuffer = 8192;
constexpr std::size_t kAssertBuffer = 1024;
constexpr std::size_t kLogLineBuffer = 512;
constexpr std::size_t kHexRow = 16;
constexpr const char *kCrashLogName = "CrashLog.txt";
constexpr const char *kSupportContact = "the Kestrel support team (support@kestrel.invalid)";

struct DiagState {
    // Indexed by letter minus 'A'. A trace passes when its level is not above the stored one, so
    // the initial zeros let level 0 traces through even without flags.
    signed char levels[kLetters] = {};
    // Null sends the lines to stderr. A stream given to Diag_Init belongs to this module, which
    // closes it when it is replaced or the process ends; stderr itself is never closed.
    std::FILE *log = nullptr;
    bool quiet = false;
    bool ending = false;  // an assertion or fatal error is already ending the process
    // Stays empty until the start directory has been found; without it a fatal error is shown in a
    // box only.
    std::string crashLogPath;
};

DiagState g_diag;

std::string FormatText(const char *format, std::va_list args)
{
    // A longer message is cut to 8191 characters plus the terminating zero.
    char buffer[kTextBuffer];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

std::string LocalTimeText()
{
    char text[81];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A result of 0 means the text did not fit and leaves the buffer's contents undefined, so it
    // is reset to an empty text.
    if (std::strftime(text, sizeof text, "%c", &local) == 0)
        text[0] = '\0';
    return text;
}

// Each flag is a letter or '*' followed by an optional level (default 1); only the low
// 8 bits of the level count, so the digits are summed modulo 256 and cannot overflow.
void ParseFlags(const char *flags)
{
    // New flags replace the earlier ones completely; letters not named fall back to 0.
    std::memset(g_diag.levels, 0, sizeof g_diag.levels);
    // Flags apply from left to right: "*2A5" gives every letter 2 and then A 5, while "A5*2" ends
    // with 2 everywhere. A character that is neither a capital letter nor '*' is skipped together
    // with its digits.
    for (const char *p = flags ? flags : ""; *p;) {
        char target = *p++;
        unsigned level = 1;
        if (*p >= '0' && *p <= '9') {
            level = 0;
            for (; *p >= '0' && *p <= '9'; ++p)
                level = (level * 10 + unsigned(*p - '0')) & 0xFF;
        }
        // "A300" runs through 3, 30 and 300 & 0xFF = 44. Values from 128 up turn negative in a
        // signed char: "A255" stores -1, which switches off even the level 0 traces of A.
        auto value = static_cast<signed char>(level);
        if (target >= 'A' && target <= 'Z')
            g_diag.levels[target - 'A'] = value;
        else if (target == '*')
            std::memset(g_diag.levels, value, sizeof g_diag.levels);
    }
}

void WriteHeader(std::FILE *file, const char *flags)
{
    // The buffering mode has to be set before the first output on the stream. Line buffering then
    // passes each finished line on without waiting for a full buffer.
    std::setvbuf(file, nullptr, _IOLBF, kLogLineBuffer);
    std::fprintf(file, "\n** %s", LocalTimeText().c_str());
    std::fprintf(file, "   Flags = [%s]\n\n", flags);
}

void SetCrashLogPathFromStartDirectory()
{
    char cwd[4096];
    // On failure the path stays empty, and the next Diag_Init tries again.
    if (!getcwd(cwd, sizeof cwd))
        return;
    // The stored path is absolute, so a later change of the working directory does not move the
    // crash log.
    std::string path = cwd;
    DIR_GetTrueCasePath(path);
    DIR_JoinPath(path, kCrashLogName);
    g_diag.crashLogPath = path;
}

// One line to the log file, or in pieces to the debugger output without one. A text that
// begins with a newline is set off by an empty line.
void WriteLogLine(const char *tag, const char *text)
{
    std::FILE *out = g_diag.log ? g_diag.log : stderr;
    // The newline is taken off the text and written before the tag: tag "A1: " with "\nStart"
    // gives an empty line and then "A1: Start". Only the first newline is treated this way.
    if (*text == '\n') {
        ++text;
        std::fputc('\n', out);
    }
    if (g_diag.log) {
        std::fprintf(out, "%s%s\n", tag, text);
    } else {
        std::fputs(tag, out);
        std::fputs(text, out);
        std::fputc('\n', out);
    }
    // Flushed line by line so that the last messages are not lost in a buffer if the process dies.
    std::fflush(out);
}

// The box gets the text with its line breaks; the log line is built afterwards from the same text.
// Quiet mode drops the box but keeps the line.
void ReportFailure(const char *caption, const char *format, std::va_list args)
{
    if (!caption || !*caption)
        caption = MsgBox_FrameworkCaption;
    std::string text = FormatText(format, args);
    if (!g_diag.quiet)
        MsgBox_Show(text.c_str(), caption, MsgBox_IconError);
    // Line breaks become spaces so that the message stays on one line of the log.
    for (char &c : text)
        if (c == '\n')
            c = ' ';
    std::string line = std::string("*** ") + caption + ": " + text;
    Diag_WriteLine(line.c_str());
}

[[noreturn]] void EndProcess()
{
    if (g_diag.log && g_diag.log != stderr)
        std::fclose(g_diag.log);
    // _exit runs no exit handlers or static destructors and does not flush stdio, so buffered
    // output of the remaining streams must be written out here.
    std::fflush(nullptr);
    _exit(1);
}

// strerror_r returns the text (GNU) or fills the buffer (POSIX), depending on the C library.
[[maybe_unused]] const char *PickErrorText(char *result, char *)
{
    return result;
}
[[maybe_unused]] const char *PickErrorText(int, char *buffer)
{
    return buffer;
}

std::string ErrnoText(int code)
{
    char buffer[256] = "";
    // The return type of strerror_r picks the overload at compile time: a char pointer is the text
    // itself, an int means that the text is in the buffer. The buffer starts as an empty string,
    // so it is valid even if nothing is written to it.
    return PickErrorText(strerror_r(code, buffer, sizeof buffer), buffer);
}

// A file only its owner may read (traces and crash reports tell what the user did), opened
// without blocking and only when it is a plain file.
std::FILE *OpenPrivateFile(const std::string &path, int extra_flags, bool truncate)
{
    // Without O_NONBLOCK, opening a FIFO that has no reader would hang. The mode 0600 applies only
    // when the file is created; an existing file keeps its permissions.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | extra_flags, 0600);
    if (fd < 0)
        return nullptr;
    struct stat info;
    // The check is made on the open descriptor and so concerns the very file that will be written.
    // Truncation waits for it, which is why O_TRUNC is not among the open flags: a file that is
    // refused keeps its contents.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (truncate && ftruncate(fd, 0) != 0)) {
        close(fd);
        return nullptr;
    }
    // fdopen does not truncate, even with "w". On success the stream owns the descriptor and
    // fclose closes it; on failure it must be closed here.
    std::FILE *file = fdopen(fd, truncate ? "w" : "a");
    if (!file)
        close(fd);
    return file;
}

// The crash log's place is fixed (the start directory), so it is opened without following
// a symbolic link.
std::FILE *CreateCrashLog(const std::string &path)
{
    return OpenPrivateFile(path, O_NOFOLLOW, true);
}

bool WriteCrashLog(const std::string &message)
{
    if (g_diag.crashLogPath.empty())
        return false;
    std::FILE *file = CreateCrashLog(g_diag.crashLogPath);
    if (!file)
        return false;
    std::fprintf(file, "Kestrel IDE Crash Log from %s\n\n", LocalTimeText().c_str());
    std::fprintf(file, "Please send this file to %s\n", kSupportContact);
    std::fputs("together with a short note on what you were doing.\n\n", file);
    std::fprintf(file, "%s\n\n", message.c_str());
    std::fputs("To be able to reproduce this failure, it would be\n"
               "very helpful if you briefly describe the situation\n"
               "before the error occurred. Thank you very much.\n",
               file);
    // Buffered text may reach the disk only at fclose, so a full disk can show up here. False
    // makes the caller put the message into a box instead.
    return std::fclose(file) == 0;
}

void ShowCrashLog()
{
    const std::string &path = g_diag.crashLogPath;
    std::string text =
        "A fatal error occurred which will cause the program to abort immediately.\n\n"
        "The error condition has been logged to the file\n   " +
        path +
        "\n\nWhen you press the OK button, this file will be automatically opened.\n"
        "Please follow the instructions shown in the file. Thank you very much.";
    MsgBox_Show(text.c_str(), "Fatal Error", MsgBox_IconError);
    // Reached only after the first box is closed. The second box appears only when no viewer could
    // be started, and repeats the path for opening the file by hand.
    if (Sys_OpenInViewer(path.c_str()))
        return;
    text = "The log file could not be opened automatically.\n"
           "Please open it by yourself and follow the instructions shown in the file.\n"
           "Thank you very much.\n\nThe name of the file is:\n   " +
           path;
    MsgBox_Show(text.c_str(), "Fatal Error", MsgBox_IconError);
}

// The way out when no crash log could be written: the box itself carries the message.
void ShowFatalErrorOnly(const std::string &message)
{
    std::string text =
        std::string("A fatal error occurred which will cause the program to abort immediately.\n\n"
                    "Please notice the following error condition and send it to ") +
        kSupportContact +
        ".\n\nTo be able to reproduce this failure, it would be very helpful if you\n"
        "briefly describe the situation before the error occurred.\n"
        "Thank you very much.\n\nError Condition:\n" +
        message;
    MsgBox_Show(text.c_str(), "Fatal Error", MsgBox_IconError);
}

// Source paths may come with either separator.
const char *SourceFileName(const char *path)
{
    const char *name = path;
    for (const char *p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    return name;
}

// One row: offset, the bytes in hex, then the printable ones as characters.
std::string HexDumpRow(const unsigned char *bytes, std::size_t offset, std::size_t count)
{
    char cell[24];
    // At least three hex digits: offset 16 prints as "010:", offset 4096 as "1000:".
    std::snprintf(cell, sizeof cell, "%03zx:", offset);
    std::string hex = cell;
    std::string chars;
    for (std::size_t i = 0; i < kHexRow; ++i) {
        // Missing bytes of a short last row take three spaces, the width of " %02x", so the
        // character column stays aligned.
        if (i >= count) {
            hex += "   ";
            chars += ' ';
            continue;
        }
        std::snprintf(cell, sizeof cell, " %02x", bytes[i]);
        hex += cell;
        chars += bytes[i] >= 0x20 && bytes[i] <= 0x7E ? char(bytes[i]) : '.';
    }
    return hex + " |" + chars + "|";
}

}  // namespace

std::FILE *Diag_OpenTraceFile(const char *path)
{
    return OpenPrivateFile(path, O_APPEND, false);
}

void Diag_Init(const char *flags, std::FILE *file)
{
    if (!flags)
        flags = "";
    ParseFlags(flags);
    // The same stream may be passed again, for example to change only the flags; closing it then
    // would leave g_diag.log dangling.
    if (g_diag.log && g_diag.log != stderr && g_diag.log != file)
        std::fclose(g_diag.log);
    g_diag.log = file;
    // Empty flags start no header, and neither does stderr.
    if (*flags && file && file != stderr)
        WriteHeader(file, flags);
    // The first directory found is kept, so later calls do not move the crash log.
    if (g_diag.crashLogPath.empty())
        SetCrashLogPathFromStartDirectory();
}

bool Diag_TraceOn(char letter, int level)
{
    // The range test comes first because it guards the array index. With the flag "B2", levels 0
    // to 2 of B pass and 3 does not; characters other than A to Z are always off.
    return letter >= 'A' && letter <= 'Z' && g_diag.levels[letter - 'A'] >= level;
}

// Returns 1 when the line was written and 0 when it was suppressed. The level is tested before
// formatting, so a suppressed trace costs no formatting.
int Diag_Trace(char letter, int level, const char *format, ...)
{
    if (!Diag_TraceOn(letter, level))
        return 0;
    std::va_list args;
    va_start(args, format);
    std::string text = FormatText(format, args);
    va_end(args);
    Diag_WriteTrace(letter, level, text.c_str());
    return 1;
}

// Writes without testing the level; a caller that wants filtering asks Diag_TraceOn first.
void Diag_WriteTrace(char letter, int level, const char *text)
{
    char tag[16];
    std::snprintf(tag, sizeof tag, "%c%d: ", letter, level);
    WriteLogLine(tag, text);
}

void Diag_WriteLine(const char *text)
{
    WriteLogLine("", text);
}

// Concerns only the boxes of Diag_GeneralFailure and Diag_ErrorBox; fatal errors, assertions and
// Sys_ErrorBox still show theirs.
void Diag_SetQuiet(bool quiet)
{
    g_diag.quiet = quiet;
}

void Diag_GeneralFailure(const char *format, ...)
{
    std::va_list args;
    va_start(args, format);
    ReportFailure("General Failure", format, args);
    va_end(args);
}

void Diag_ErrorBox(const char *caption, const char *format, ...)
{
    std::va_list args;
    va_start(args, format);
    ReportFailure(caption, format, args);
    va_end(args);
}

void Diag_FatalError(const char *format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::string message = FormatText(format, args);
    va_end(args);
    if (!g_diag.ending) {
        // Set before anything is shown, because a box or the viewer can fail in turn; such a
        // nested failure skips the reporting and ends the process at once.
        g_diag.ending = true;
        if (WriteCrashLog(message))
            ShowCrashLog();
        else
            ShowFatalErrorOnly(message);
    }
    EndProcess();
}

// 20 bytes give the heading, a full row at 000 and a row of 4 bytes at 010. With size 0 only the
// heading is written and data is not read.
void Diag_HexDump(const char *title, const void *data, std::size_t size)
{
    std::string heading = "(" + std::to_string(size) + " bytes) " + (title ? title : "");
    Diag_WriteLine(heading.c_str());
    const auto *bytes = static_cast<const unsigned char *>(data);
    for (std::size_t offset = 0; offset < size; offset += kHexRow) {
        std::size_t count = size - offset < kHexRow ? size - offset : kHexRow;
        Diag_WriteLine(HexDumpRow(bytes + offset, offset, count).c_str());
    }
}

// The caller passes the error code, so errno may change in the meantime. The code and its system
// text go on a line below the caller's text, and the result is the button pressed.
int Sys_ErrorBox(int code, const char *text, const char *caption, long style)
{
    std::string message =
        std::string(text ? text : "") + "\n[#" + std::to_string(code) + "] " + ErrnoText(code);
    return MsgBox_Show(message.c_str(), caption, style);
}

void Sys_AssertFailed(const char *expression, const char *file, int line)
{
    const char *name = SourceFileName(file);
    // Placed before the test of `ending`, so an assertion that fails during another report still
    // leaves its line. Level 0 is on unless a flag made the level of S negative.
    Diag_Trace('S', 0, "Assertion failed: %s, file %s, line %d", expression, name, line);
    if (!g_diag.ending) {
        g_diag.ending = true;
        char text[kAssertBuffer];
        std::snprintf(text, sizeof text,
                      "Assertion Failed:\n\n%s\nFile \"%s\", line %d\n\n"
                      "The program will be aborted immediately.",
                      expression, name, line);
        MsgBox_Show(text, nullptr, MsgBox_IconError);
    }
    EndProcess();
}
