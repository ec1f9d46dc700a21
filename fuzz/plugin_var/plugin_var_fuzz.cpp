// Any text as an expression, with names of up to three letters resolved: the evaluator
// gives a value or one of its error texts, and the same text translated once gives the same.
#include "var.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Resolve(const char *name, double *value, void *)
{
    if (std::strlen(name) > 3)
        return 1;
    *value = static_cast<double>(name[0]);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    double result = 0;
    const char *error = var_evaluate(text.c_str(), &result, Resolve, nullptr);
    if (error && *error == '\0')
        std::abort();
    const std::string expected = error ? error : "";
    double program_result = result;
    const char *program_error =
        VarProgram(text.c_str()).Evaluate(&program_result, Resolve, nullptr);
    if (expected != (program_error ? program_error : "") ||
        (!error && program_result != result && !(std::isnan(program_result) && std::isnan(result))))
        std::abort();
    return 0;
}
