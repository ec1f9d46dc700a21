// The expression evaluator of the plug-ins' GUI modifiers and of the editor's font sizes:
// decimal numbers, names resolved by the caller, + - * /, comparisons and braces.
#pragma once

// Stores the value of a name and returns 0, or returns non-zero to reject the name.
using VarResolver = int (*)(const char *name, double *value, void *user);

// Returns null and stores the value, or returns an error text (valid until the next call)
// and leaves result alone. A null resolver rejects every name.
const char *var_evaluate(const char *text, double *result, VarResolver resolver, void *user);
