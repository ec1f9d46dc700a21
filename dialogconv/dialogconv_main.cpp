// dialogconv: has the dialog server build the objects of textual dialog descriptions and
// save them as one dialog file.
#include "banner.h"
#include "console.h"
#include "dlgconv_cmd.h"
#include "dlgreader.h"
#include "drv_message.h"
#include "drv_session.h"
#include "tcputil.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The name under which the session is opened; each later driver call has to pass the same one.
constexpr const char kSession[] = "IDM";
constexpr std::size_t kStringArea = 1024;
constexpr int kAsyncOn = 1;
constexpr const char kSaveRule[] = "KsSaveDialog";

// Set from the options before the message hook is installed, then read by show_message and
// cleanup.
int g_debug = 0;

// Level 0 is shown whatever the debug level. Others need g_debug to be at least as high: with
// -debug1 a level 1 message appears and a level 2 message is dropped.
void show_message(int level, const char *text)
{
    if (level == 0)
        console_message("dialogconv", text);
    else if (g_debug >= level)
        std::fprintf(stderr, "D%d: %s\n", level, text);
}

// Registered with atexit, so it runs after a return from main and after the std::exit calls in
// fail and load. Error paths therefore need not close the session themselves.
void cleanup()
{
    if (g_debug > 0)
        std::fputs("cleanup()\n", stderr);
    drv_close_session(kSession);
    tcp_cleanup(true);
}

// The table holds pointers into lines, which must stay alive and unchanged until it is printed.
// The last entry marks the end of the table, as no count is passed.
[[noreturn]] void usage(const std::string &program)
{
    const std::vector<std::string> lines = dialogconv_usage(program);
    std::vector<const char *> table;
    for (const std::string &line : lines)
        table.push_back(line.c_str());
    table.push_back("<$END>");
    print_usage(table.data());
}

// Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole string is kept.
// "/usr/bin/dialogconv" gives "dialogconv".
std::string program_name(const char *argv0)
{
    const std::string path = argv0 != nullptr ? argv0 : "dialogconv";
    return path.substr(path.rfind('/') + 1);
}

void list_arguments(const DlgConvOptions &options, int argc, char *argv[])
{
    std::fprintf(stderr, "driver = %s\n", options.driver.c_str());
    std::fprintf(stderr, "drv_argc = %zu\n", options.driver_args.size());
    for (std::size_t i = 0; i < options.driver_args.size(); ++i)
        std::fprintf(stderr, "[%2zu] %s\n", i + 1, options.driver_args[i].c_str());
    std::fprintf(stderr, "argc = %d\n", argc);
    for (int i = options.first_operand; i < argc; ++i)
        std::fprintf(stderr, "[%2d] %s\n", i, argv[i]);
}

// The objects of a description go to the server of the session.
class SessionTarget : public DlgTarget {
public:
    int new_object(const std::string &path, const std::string &class_name) override
    {
        return drv_new(kSession, path, class_name);
    }
    int set_attribute(const std::string &path, const KsValue &value) override
    {
        return drv_set(kSession, path, value);
    }
    int delete_object(const std::string &path) override { return drv_del(kSession, path); }
};

[[noreturn]] void fail(const char *what, const char *detail, int code)
{
    std::fprintf(stderr, "** %s\n%s %d\n", what, detail, code);
    std::exit(1);
}

// The first description that fails ends the program, so no later one is read and nothing is saved.
void load(const char *file)
{
    std::fprintf(stderr, "Loading dialog %s ...\n", file);
    SessionTarget target;
    std::string message;
    int line = 0;
    const int result = load_dialog_file(target, file, &message, &line);
    if (result == 0)
        return;
    std::fprintf(stderr, "** error loading dialog\nline %d: %s\n", line, message.c_str());
    std::fprintf(stderr, "error code is %d\n", result);
    std::exit(1);
}

// Statuses of requests that did not wait for their replies.
void check_remote_status()
{
    if (const int status = drv_async_status(kSession); status != 0)
        fail("error loading dialog", "remote status is", status);
}

void save(const char *outfile)
{
    std::fprintf(stderr, "Writing %s ...\n", outfile);
    const std::vector<KsValue> args{KsValue{KS_VALUE_STRING, 0, outfile}};
    if (const int rc = drv_rule(kSession, kSaveRule, "", args, nullptr); rc != 0)
        fail("error calling KsSaveDialog", "error code is", rc);
}

// DRV_LOST is accepted here, since a connection that goes away while the driver shuts down is no
// error at this point.
void stop()
{
    const int rc = drv_stop(kSession);
    if (rc != 0 && rc != DRV_LOST)
        fail("error shutting down driver", "error code is", rc);
}

}  // namespace

int main(int argc, char *argv[])
{
    show_banner("DIALOGCONV");
    const std::string program = program_name(argv[0]);
    DlgConvOptions options;
    // The Usage case needs no break because usage does not return. A missing driver exits with 2,
    // other failures with 1.
    switch (parse_command_line(argc, argv, std::getenv("DRIVER"), &options)) {
    case DlgConvParse::Usage: usage(program);
    case DlgConvParse::NoDriver:
        std::fprintf(stderr, "%s: no driver specified\n", program.c_str());
        return 2;
    case DlgConvParse::Run: break;
    }
    g_debug = options.debug;
    if (g_debug > 0)
        list_arguments(options, argc, argv);
    drv_set_message_hook(show_message);
    tcp_startup();
    // Registered before the session is opened, so cleanup also runs when the driver fails to
    // start.
    std::atexit(cleanup);
    if (const int rc =
            drv_open_session(kSession, options.driver.c_str(), kStringArea, options.driver_args);
        rc != 0) {
        std::fprintf(stderr, "driver startup failed, cc = %d\n", rc);
        return 1;
    }
    // From here on object requests need not wait for their replies. A failure on the server may
    // thus show up later, through check_remote_status, and not in load.
    drv_async(kSession, kAsyncOn);
    // The first operand is the output file. For "-driver d out in1 in2" first_operand is 3, so
    // loading starts at index 4.
    for (int i = options.first_operand + 1; i < argc; ++i)
        load(argv[i]);
    // Checked before saving, so a failure already reported by the server keeps the dialog file
    // from being written.
    check_remote_status();
    save(argv[options.first_operand]);
    // Statuses that arrived while the save was awaited belong to the descriptions.
    check_remote_status();
    stop();
    return 0;
}
