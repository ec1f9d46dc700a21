/* The grammar of the DLL declarations: KsDLL, the function's name and its arguments in
 * parentheses. The actions only call the decl_* functions of the parse module. There are no
 * error productions: a syntax error ends the parse of the input file.
 *
 * The rules are numbered as the trace shows them: the function name's action is rule 5,
 * the argument forms are rules 13 to 21.
 */

%code top {
#include "iface_parse.h"

#define YY_(Msgid) iface_parser_message(Msgid)
}

%define api.prefix {iface_}
%define api.value.type {const char *}
%define parse.error simple
%define parse.trace

%expect 0

%token T_VOID 257
%token T_INT 258
%token T_REAL 259
%token T_CHAR 260
%token T_STRING 261
%token T_IDENT 262
%token T_NUMBER 263
%token T_DLL 264

%start module

%%

module
    : %empty
    | functions
    ;

functions
    : function_def
    | functions function_def
    ;

function_def
    : T_DLL T_IDENT                         { decl_function($2); }
      '(' arg_list ')'
    ;

arg_list
    : %empty
    | T_VOID
    | argument
    | arg_list ',' var_args
    | arg_list ',' argument
    ;

var_args
    : '.' '.' '.'                           { decl_var_args(); }
    ;

argument
    : T_INT ident                           { decl_kind(ArgKind::IntByValue); }
    | T_INT '*' ident                       { decl_kind(ArgKind::IntByReference); }
    | T_INT ident '[' number ']'            { decl_kind(ArgKind::IntArray); }
    | T_REAL ident                          { decl_kind(ArgKind::RealByValue); }
    | T_REAL '*' ident                      { decl_kind(ArgKind::RealByReference); }
    | T_REAL ident '[' number ']'           { decl_kind(ArgKind::RealArray); }
    | T_CHAR '*' ident                      { decl_kind(ArgKind::CString); }
    | T_STRING '*' ident                    { decl_kind(ArgKind::String); }
    | T_STRING ident '[' number ']'         { decl_kind(ArgKind::StringArray); }
    ;

ident
    : T_IDENT                               { decl_argument($1); }
    ;

number
    : %empty
    | T_NUMBER                              { decl_array_size($1); }
    ;
