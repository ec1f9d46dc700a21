// The grammar's parser once more, built without its trace: parse() runs this one unless a
// trace is on, so that an untraced line does not pay for the trace's checks at every state.
#define YYDEBUG 0
#define yyparse grammar_parse_untraced
#include "grammar_parser.cpp"
