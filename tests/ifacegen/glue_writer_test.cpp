// The glue as the runtime uses it: compiled with the build's C compiler against a header
// "dllif.h" of the test's own, linked with C definitions of the DLL's functions and a small
// main, and run.
#include "run_tool.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// The order of the declarations gives the function numbers: sum_values is 0 and version is 4,
// which is how the test program calls them. Adding or moving one shifts those numbers and the
// table offsets in expected_run.
const char dll_header[] = R"(/* A DLL with every kind of argument. */
KsInt KsDLL sum_values(KsInt a, KsInt *b, KsInt c[3], KsReal d, KsReal *e, KsReal f[2]);
KsInt KsDLL set_values(KsInt *count, KsReal *total);
KsInt KsDLL text_length(KsChar *text, KsString *s, KsString list[2]);
KsInt KsDLL sum_var_args(KsChar *fmt, ...);
KsInt KsDLL version(KsVoid);
)";

// What the glue needs of the runtime's header, and the DLL's prototypes.
const char dllif_header[] = R"(typedef int KsInt;
typedef double KsReal;
typedef char KsChar;
typedef struct { int length; const char *text; } KsString;
enum KsArgKind {
    KsArg_VarArg, KsArg_IntByValue, KsArg_IntByReference, KsArg_IntArray, KsArg_RealByValue,
    KsArg_RealByReference, KsArg_RealArray, KsArg_zString, KsArg_String, KsArg_StringArray
};
struct KsFuncList { const char *name; int first_arg; int arg_count; };
struct KsArgList { const char *name; enum KsArgKind kind; int size; };
#define KsDLL
#define KsVoid void
#include "mydll.h"
)";

// Each result depends on all the arguments, so a wrong slot or a wrong cast shows in the number.
// sum_values gives 1+2+3+4+5 = 15 plus 6+7+8+9 = 30, so 45. text_length weighs its parts: 4*100 +
// 3*10 + 5 = 435. sum_var_args gives 3*10000 plus the sum of 1 to 49, 1225, so 31225.
const char dll_functions[] = R"(#include <dllif.h>
#include <stdarg.h>
#include <string.h>

KsInt sum_values(KsInt a, KsInt *b, KsInt c[3], KsReal d, KsReal *e, KsReal f[2])
{
    return a + *b + c[0] + c[1] + c[2] + (int)(d + *e + f[0] + f[1]);
}

KsInt set_values(KsInt *count, KsReal *total)
{
    *count = 7;
    *total = 2.5;
    return 1;
}

KsInt text_length(KsChar *text, KsString *s, KsString list[2])
{
    return (int)strlen(text) * 100 + s->length * 10 + list[1].length;
}

/* Every slot of the vector after fmt arrives as a variable argument. */
KsInt sum_var_args(KsChar *fmt, ...)
{
    va_list ap;
    int sum = 0;
    va_start(ap, fmt);
    for (int slot = 1; slot < 50; ++slot)
        sum += *va_arg(ap, KsInt *);
    va_end(ap);
    return (int)strlen(fmt) * 10000 + sum;
}

KsInt version(void)
{
    return 42;
}
)";

// Every argument is passed as a pointer in the vector, by-value ones too; the glue dereferences
// those. The vectors have 50 slots because the glue of a variable-argument function reads all of
// them up to av[49]. Numbers 5 and -1 lie just outside the table and must reach the default case.
// The last loop prints both tables and stops at the entry whose name is null.
const char main_program[] = R"(#include <dllif.h>
#include <stdio.h>

int KsCall(int fn, void *av[]);
extern struct KsFuncList KsFuncList[];
extern struct KsArgList KsArgList[];

int main(void)
{
    KsInt a = 1, b = 2, c[3] = {3, 4, 5};
    KsReal d = 6.0, e = 7.0, f[2] = {8.0, 9.0};
    void *numbers[50] = {&a, &b, c, &d, &e, f};
    printf("sum_values %d\n", KsCall(0, numbers));

    KsInt count = 0;
    KsReal total = 0;
    void *results[50] = {&count, &total};
    int set_result = KsCall(1, results);  /* before reading what it set */
    printf("set_values %d %d %.1f\n", set_result, count, total);

    KsString s = {3, "abc"}, list[2] = {{1, "x"}, {5, "hello"}};
    void *texts[50] = {"text", &s, list};
    printf("text_length %d\n", KsCall(2, texts));

    KsInt slots[50];
    void *var_args[50] = {"fmt"};
    for (int k = 1; k < 50; ++k) {
        slots[k] = k;
        var_args[k] = &slots[k];
    }
    printf("sum_var_args %d\n", KsCall(3, var_args));
    printf("version %d\n", KsCall(4, numbers));
    printf("unknown %d %d\n", KsCall(5, numbers), KsCall(-1, numbers));

    for (int fn = 0; KsFuncList[fn].name != 0; ++fn) {
        printf("%s %d %d:", KsFuncList[fn].name, KsFuncList[fn].first_arg, KsFuncList[fn].arg_count);
        for (int n = 0; n < KsFuncList[fn].arg_count; ++n) {
            const struct KsArgList *arg = &KsArgList[KsFuncList[fn].first_arg + n];
            printf(" %s/%d/%d", arg->name, (int)arg->kind, arg->size);
        }
        printf("\n");
    }
    return 0;
}
)";

// The table lines read "name first_arg arg_count:" and then name/kind/size for each argument.
// Kinds are positions in KsArgKind counted from 0, so c/3/3 is an integer array of three. Each
// first_arg is the sum of the counts before it: 0, 6, 8, 11, 13; version has no arguments and
// still gets the next offset.
const char expected_run[] = "sum_values 45\n"
                            "set_values 1 7 2.5\n"
                            "text_length 435\n"
                            "sum_var_args 31225\n"
                            "version 42\n"
                            "unknown -1 -1\n"
                            "sum_values 0 6: a/1/0 b/2/0 c/3/3 d/4/0 e/5/0 f/6/2\n"
                            "set_values 6 2: count/2/0 total/5/0\n"
                            "text_length 8 3: text/7/0 s/8/0 list/9/2\n"
                            "sum_var_args 11 2: fmt/7/0 .../0/0\n"
                            "version 13 0:\n";

struct ProgramRun {
    // Stays -1 when the program could not be started or did not exit by itself, for example when a
    // signal ended it.
    int exit_code = -1;
    std::string output;  // standard output and standard error
};

// Runs a program by its path; its output goes through a file in the directory.
ProgramRun run_program(const std::vector<std::string> &args, const TempDir &dir)
{
    const std::string log = dir / "run.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncated at each start, so the log holds the output of the latest run only.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the open: descriptor 2 becomes a copy of the new descriptor 1, and both streams
    // then share one file position instead of overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char *> argv;
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    // The vector needs a null pointer at its end. The others point into the strings of args, which
    // outlive the call.
    argv.push_back(nullptr);
    ProgramRun run;
    pid_t pid;
    int status = 0;
    // posix_spawn does not search PATH, so the first argument has to be a path. The exit status is
    // read only if the start, the wait and a normal exit all succeeded.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
        waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exit_code = WEXITSTATUS(status);
    posix_spawn_file_actions_destroy(&actions);
    // Read after the wait, when the child has written everything.
    run.output = read_bytes(log);
    return run;
}

TEST(GlueWriter, CompiledGlueCallsEachFunctionWithItsArgumentVector)
{
    const char *compiler = std::getenv("KEST_C_COMPILER");
    // An assertion, because a null pointer could not be put into the command line below.
    ASSERT_NE(compiler, nullptr) << "KEST_C_COMPILER is not set";
    TempDir dir;
    write_bytes(dir / "mydll.h", dll_header);
    write_bytes(dir / "dllif.h", dllif_header);
    write_bytes(dir / "functions.c", dll_functions);
    write_bytes(dir / "main.c", main_program);

    // The tool works in the temporary directory, so both relative names refer to files there.
    const ToolRun glue = run_tool("ifacegen", {"-o", "glue.c", "mydll.h"}, dir.path());
    ASSERT_EQ(glue.exit_code, 0) << glue.out;

    // The glue defines KsCall with an old-style parameter list, which C23 no longer accepts, hence
    // gnu17. A call without a prototype is made an error, so the glue has to get its declarations
    // through dllif.h, found by way of -I.
    const ProgramRun compile = run_program(
        {compiler, "-std=gnu17", "-Wall", "-Werror=implicit-function-declaration", "-I", dir.path(),
         "-o", dir / "dll_test", dir / "glue.c", dir / "functions.c", dir / "main.c"},
        dir);
    ASSERT_EQ(compile.exit_code, 0) << compile.output;
    // With -Wall on, empty output means that the glue compiles without a single warning.
    EXPECT_EQ(compile.output, "");

    const ProgramRun program = run_program({dir / "dll_test"}, dir);
    EXPECT_EQ(program.exit_code, 0);
    EXPECT_EQ(program.output, expected_run);
}

}  // namespace
