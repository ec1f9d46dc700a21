// A hand-written parser for the statement forms most lines use: assignments to variables,
// elements and substrings, IF ... THEN with a line reference, an assignment or another such
// statement, GOTO, GOSUB, FOR, NEXT, PRINT lists, PRINT #, READ #, ASSIGN # without modes,
// CALL with arguments by reference, DIM of arrays, SELECT, CASE, MAT of numeric matrices and
// the statements of a keyword alone, with expressions of constants, variables, elements,
// substrings, built-in functions of numbers and strings, FN calls and operators.
// It drives the code generator with the calls the grammar's reductions make, in the same
// order, so the line's code is the grammar's word for word; the grammar's tables cost several
// times more per token.
//
// Any other form, and any line with an error, is left to the grammar: the scanner and the
// line's buffer are returned to where they stood, so that the grammar compiles the line, and
// reports its error, as if this had not run.
#pragma once

// Compiles the line that scan_statement started and returns true, or returns false with the
// line left for the grammar.
bool fast_line_parse();
