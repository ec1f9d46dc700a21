/* The grammar of one program line. It reads the tokens of the scanner and drives the code
 * generator from its reductions; every action is a call into cg_* or into the scanner's
 * control functions. A syntax error never continues: every error form reports through
 * scan_error or cg_error, which leave the line.
 *
 * Terminal numbers are those the scanner delivers: the build writes the %token block from
 * the scanner's list of terminals.
 */

%code requires {
#include "scanner.h"
}

%code {
#include "cg_expr.h"
#include "cg_stmt.h"
#include "cg_symtab.h"
#include "grammar.h"
#define yylex grammar_lex
#define yyerror grammar_error
}

%define api.value.type {ScanValue *}
%define api.pure full
%define api.token.prefix {TK_}
%define parse.error simple
%define parse.trace

/* The parse stacks never grow: an overflow is a line error, and a line error leaves the
 * parser by an exception, so nothing may be on the heap. */
%code top {
#define YYINITDEPTH 300
#define YYMAXDEPTH 300
const char *grammar_message(const char *text);
#define YY_(Msgid) grammar_message(Msgid)
}

/* The conflicts the grammar has by design, all resolved by shifting: an error token where an
 * optional part may end (the missing-delimiter reports win), a second optional ", expr" after
 * a first one, the chained assignment A=B=C against the comparison, a "(" after a string
 * function with an optional argument or after an FN name, and commas in PRINT. Each rule
 * that takes part in one says how many with its own %expect; the total must match them. */
%expect 133

/* The terminals and their numbers, written here by the build from terminals.def, the list
 * that the scanner and the keyword tables share. */
@TERMINALS@

/* Binding, weakest first. '^' groups from the right, every other operator from the left. */
%left OR EXOR
%left AND
%left GT GE LT LE '=' NE '#'
%left '+' '-' '&'
%left '*' '/' DIV MOD
%precedence UNARYMINUS NOT
%right '^'

%start main

%%

/* ---- Lines -------------------------------------------------------------------------- */

main
    : T_EXPR expr T_EOL
    | T_EXPR sexpr T_EOL
    | T_XPVAR xp_var_list T_EOL
    | T_STMT stmt_mark syntax eol
    | T_STMT stmt_mark syntax error     { grammar_junk(yychar); }
    | T_STMT stmt_mark error            { grammar_improper("STATEMENT"); }
    | T_EXPR error                      { grammar_improper("EXPRESSION"); }
    | T_XPVAR error                     { grammar_improper("VARIABLE"); }
    ;

stmt_mark
    : %empty                            { cg_stmt_begin(); }
    ;

eol
    : T_EOL                             { cg_trailing_text(); }
    | '!' T_EOL                         { cg_trailing_text(); }
    ;

/* ---- Statements ----------------------------------------------------------------------- */

syntax
    : Rx0ba8 stmt_if
    | Rx0ccf let                        { cg_eol(); }
    | Rx0d3e let                        { cg_eol(); }
    | Rx0d98 ref_count refs_one_two
    | Rx0e05 stmt_list                  { cg_eol(); }
    | Rx0e18 stmt_run                   { cg_eol(); }
    | Rx0e57 opt_list_lref              { cg_eol(); }
    | Rx0ed1 opt_list_lref              { cg_eol(); }
    | Rx0ff5 sub_name to_end            { cg_eol(); }
    | Rx2000 ctx_extends type_name extends { cg_eol(); }
    | Rx2001 new_syntax                 { cg_eol(); }
    | Rx100e stmt_ren                   { cg_eol(); }
    | Rx1029 fn_ref to_end              { cg_eol(); }
    | Rx1050 stmt_ren                   { cg_eol(); }
    | Rx1290 for_mark for_expr for_to expr step   { cg_eol(); }
    | Rx12f7 T_SYM                      { cg_emit_var($2->name, SYM_REAL, 0); }
    | Rx1314 stmt_def_fn
    | Rx1338 sub_name parameter         { cg_eol(); cg_new_segment(); }
    | Rx161e opt_expr                   { cg_eol(); }
    | Rx163b call_expr                  { cg_eol(); }
    | Rx167c ref_count refs_zero_two
    | Rx186e stmt_command               { cg_eol(); }
    | Rx232a expr_list                  { cg_eol(); }
    | Rx2338 expr                       { cg_eol(); }
    | Rx259e expr key_list key_label onint
    | Rx25c8 expr_list                  { cg_eol(); }
    | Rx6170 expr return                { cg_eol(); }
    | Rx61df expr                       { cg_eol(); }
    | Rx753b T_ICONST                   { cg_option_base($2->number); }
    | Rx7d20 redim                      { cg_eol(); }
    | Rx7ffb
    | Rxb1ea stmt_select                { cg_eol(); }
    | Rxb1ec expr                       { cg_eol(); }
    | Rxb1ef case                       { cg_eol(); }
    | Rxb243 expr comma expr            { cg_eol(); }
    | Rxb7e0 opt_num_array              { cg_eol(); }
    | Rxbc82 expr                       { cg_eol(); }
    | Rxbcba expr onint
    | Rxbcc8 onint
    | Rxbcf1 lref
    | Rxbcf5 lref
    | Rxbd0e expr on_jump lref_list
    | Rxbd42 stmt_return                { cg_eol(); }
    | Rxbd67 comment_mode
    | Rxbdd3 opt_expr                   { cg_eol(); }
    | Rxc4a1 ctx_attributes curs_list   { cg_eol(); }
    | Rxc50b com                        { cg_eol(); }
    | Rxc511 segment_form num_decl      { cg_eol(); }
    | Rxc5e0 segment_form dim           { cg_eol(); }
    | Rxc629 ctx_print disp_list        { cg_eol(); }
    | Rxc687 image_mode image           { cg_free_text(); }
    | Rxc6ae using                      { cg_eol(); }
    | Rxc6fb linput                     { cg_eol(); }
    | Rxc6fc lval_str_expr              { cg_eol(); }
    | Rxc705 opt_input                  { cg_eol(); }
    | Rxc734 var_no_struct_list         { cg_eol(); }
    | Rxc735 var_list                   { cg_eol(); }
    | Rxc73e                            { cg_eol(); }
    | Rxc73e lref
    | Rxc74a data_mode data             { cg_free_text(); }
    | Rxc7ea ctx_printer_is printer_is  { cg_eol(); }
    | Rxd18c ctx_print expr c_expr c_expr print_list   { cg_eol(); }
    | Rxd1d0 expr c_expr c_expr read_list              { cg_eol(); }
    | Rxd1d2 sexpr on_sexpr             { cg_eol(); }
    | Rxd1d4 stmt_read_label            { cg_eol(); }
    | Rxd87e sexpr                      { cg_eol(); }
    | Rxd881 opt_sexpr                  { cg_eol(); }
    | Rxe14b sexpr c_lref c_lref        { cg_eol(); }
    | Rxe154 sexpr comma_sexpr          { cg_eol(); }
    | Rxe154n sexpr restore             { cg_eol(); }
    | Rxe15b sexpr resave               { cg_eol(); }
    | Rxe169 sexpr                      { cg_eol(); }
    | Rxe16d sexpr                      { cg_eol(); }
    | Rxe16dn sexpr store               { cg_eol(); }
    | Rxe170 sexpr c_expr c_expr ld_sub { cg_eol(); }
    | Rxe199 sexpr load                 { cg_eol(); }
    | Rxe3d1 sexpr comma expr c_expr c_expr create_type   { cg_eol(); }
    | Rxe42a sexpr comma_sexpr          { cg_eol(); }
    | Rxe466 sexpr comma sexpr          { cg_eol(); }
    | Rxe47e sexpr                      { cg_eol(); }
    | Rxe5e0 stmt_assign_file           { cg_eol(); }
    | Rxe667 stmt_assign                { cg_eol(); }
    | Rxe777 expr                       { cg_eol(); }
    | Rxe7b8 sexpr to sexpr comma_sexpr { cg_eol(); }
    | Rxe866 stmt_copy                  { cg_eol(); }
    | Rxe9c5 ctx_file_types stmt_catalog   { cg_eol(); }
    | Rx8400 pack_list                  { cg_eol(); }
    | Rx8401 lref semicolon lval_str_expr  { cg_eol(); }
    | Rx8800 '(' lval_str_expr comma sexpr comma expr comma num_array db_close   { cg_eol(); }
    | Rx8801 db_start db_close          { cg_eol(); }
    | Rx8802 db_start comma sexpr comma lval_str_expr2 db_close   { cg_eol(); }
    | Rx8803 db_start comma db_expr comma db_expr db_close        { cg_eol(); }
    | Rx8804 db_start comma sexpr comma lval_str_expr2 comma db_expr db_close   { cg_eol(); }
    | Rx8805 db_start comma lval_str_expr2 db_close               { cg_eol(); }
    | Rx8806 stmt_db_create             { cg_eol(); }
    | Rx8807 ctx_database in_dset_list  { cg_eol(); }
    | Rx8808 ctx_database db_expr in_data_set   { cg_eol(); }
    | Rx8809 ctx_database lval_str_expr R6 { cg_context_word($4->token); } pred_list   { cg_eol(); }
    | Rx880a '(' sexpr comma expr comma num_array db_close          { cg_eol(); }
    | Rx880b '(' expr comma num_array db_close                      { cg_eol(); }
    | Rx880c '(' expr comma expr comma num_array db_close           { cg_eol(); }
    | Rx880d '(' sexpr comma sexpr db_close                         { cg_eol(); }
    | Rx8c00 ctx_sort expr wf_threads   { cg_eol(); }
    | Rx8c01 ctx_sort sort_list        { cg_eol(); }
    | Rx9000 ctx_report with_lines with_using                 { cg_eol(); }
    | Rx9001 ctx_report expr with_lines with_using            { cg_eol(); }
    | Rx9002 expr                       { cg_eol(); }
    | Rx9003 totals_mark totals_list    { cg_eol(); }
    | Rx9004
    | Rx9005 expr c_expr c_expr semi_expr   { cg_eol(); }
    | Rx9006 ctx_report expr R2 { cg_context_word($4->token); } break_by   { cg_eol(); }
    | Rx9007 ctx_report expr R6         { cg_context_word($4->token); cg_eol(); }
    | Rx9008 lref                       { cg_eol(); }
    | Rx9c00 expr on_sexpr comma lval_str_expr              { cg_eol(); }
    | Rx9c01 sexpr semi_sexpr comma lval_str_expr           { cg_eol(); }
    | Rx9c02 sexpr comma_sexpr          { cg_eol(); }
    | Rx9c03 ctx_file_types sexpr comma sexpr comma sexpr to sexpr replace   { cg_eol(); }
    | Rx9c04 sexpr semi_sexpr comma_sexpr to sexpr on_sexpr   { cg_eol(); }
    | Rx9c05 sexpr comma expr comma sexpr to sexpr           { cg_eol(); }
    | Rx9c06 sexpr comma sexpr to sexpr { cg_eol(); }
    | Rx9c07 sexpr comma sexpr semicolon str_array          { cg_eol(); }
    | Rx9f00 stmt_xassign               { cg_eol(); }
    | Rx9f01 sexpr c_expr create_type   { cg_eol(); }
    | Rx9f02 expr comma expr comma expr comma dump_var      { cg_eol(); }
    | Rx9f03 sexpr comma num_array      { cg_eol(); }
    | Rx9f04 stmt_catgetmsg             { cg_eol(); }
    | Rx9f05 stmt_popup                 { cg_eol(); }
    | Rx9f06 dll_name ',' { cg_sep(CG_COMMA); } load_dll      { cg_eol(); }
    | Rx9f07 dll_name
    | Rx9f08 dll_call                   { cg_eol(); }
    | Rx9f09 stmt_qfind                 { cg_eol(); }
    | Rx9f0a sexpr dlg_return           { cg_eol(); }
    | Rx9f0b sexpr comma sexpr dlg_return   { cg_eol(); }
    | Rx9f0c sexpr comma dlg_arg dlg_return { cg_eol(); }
    | Rx9f0d sexpr comma dlg_larg dlg_return   { cg_eol(); }
    | Rx9f0e sexpr c_dlg_lval c_dlg_lsval dlg_return   { cg_eol(); }
    | Rx9f13 ctx_dlg_call dlg_call      { cg_eol(); }
    | Rx9f0f ctx_xpack lval_str_expr xpack_arg   { cg_eol(); }
    | Rx9f10 ctx_xpack lval_str_expr xunpack     { cg_eol(); }
    | Rx9f11 expr key_list onint
    | Rx9f12 stmt_rcs                   { cg_eol(); }
    | Rxa400 expr c_expr onint
    | Rxa400 expr                       { cg_eol(); } %expect 1
    | Rxa401 expr c_expr onint
    | Rxa402 expr comma expr            { cg_eol(); }
    | Rxa800 stmt_trace_pause           { cg_eol(); }
    | Rxa801 ref_count refs_zero_two
    | Rxa802 trace_vars_mark trace_vitems
    | Rxb400 expr c_expr c_expr semicolon mat_list end   { cg_eol(); }
    | Rxb401 mat_print                  { cg_eol(); }
    | Rxb402 expr c_expr semicolon mat_list   { cg_eol(); }
    | Rxb403 mat_list                   { cg_eol(); }
    | Rxb404 mat_list                   { cg_eol(); }
    | Rxb405 ctx_mat mat
    | Rxc800 expr c_expr onint
    | Rxc800 expr c_expr semicolon expr onint
    | Rxc801 expr comma sexpr           { cg_eol(); }
    | Rxc802 expr comma expr            { cg_eol(); }
    | Rxd400 expr c_expr onint
    ;

/* Scanner control: each of these runs in a state that reduces without a look-ahead, so
 * the scanner is set up before it reads the next token. */
ctx_extends     : %empty    { grammar_context(SK_EXTENDS); } ;
ctx_attributes  : %empty    { grammar_context(SK_DISPLAY_ATTRIBUTES); } ;
ctx_print       : %empty    { grammar_context(SK_PRINT_FUNCTIONS); } ;
ctx_printer_is  : %empty    { grammar_context(SK_PRINTER_IS); } ;
ctx_file_types  : %empty    { grammar_context(SK_FILE_TYPES); } ;
ctx_open_modes  : %empty    { grammar_context(SK_OPEN_MODES); } ;
ctx_database    : %empty    { grammar_context(SK_DATABASE); } ;
ctx_sort        : %empty    { grammar_context(SK_SORT_FIND); } ;
ctx_report      : %empty    { grammar_context(SK_REPORT_WRITER); } ;
ctx_mat         : %empty    { grammar_context(SK_MAT_FUNCTIONS); } ;
ctx_xpack       : %empty    { grammar_context(SK_XPACK); } ;
ctx_dlg_call    : %empty    { grammar_context(SK_DLG_CALL); } ;
data_mode       : %empty    { grammar_free_text(SCAN_DATA_ITEMS); } ;
comment_mode    : %empty    { grammar_comment(); } ;
image_mode      : %empty    { grammar_free_text(SCAN_FORMAT_TEXT); } ;
segment_form    : %empty    { grammar_segment_form(); } ;

/* ---- IF ------------------------------------------------------------------------------- */

stmt_if
    : expr THEN then_scan if_then
    | error                             { grammar_improper("EXPRESSION"); }
    | expr error                        { grammar_expect(yychar, "'THEN'"); }
    ;

then_scan
    : %empty                            { cg_sep(CG_THEN); grammar_second_statement(); }
    ;

if_then
    : %empty                            { cg_block_if(); }
    | lref
    | T_STMT second_head syntax
    | T_SYM then_let '=' let_expr       { cg_assign_var($1->name, CG_NUM); cg_eol(); }
    | T_SYM then_let '(' subsc ')'      { cg_element($1->name, CG_NUM); cg_fix_let_expr(); }
      '=' let_expr                      { cg_assign(CG_NUM); cg_eol(); }
    | T_SYM then_let '$' '=' let_sexpr  { cg_assign_var($1->name, CG_STR); cg_eol(); }
    | T_SYM then_let '$' '(' subsc ')'  { cg_element($1->name, CG_STR); }
      asubstr '=' let_sexpr             { cg_assign(CG_STR); cg_eol(); }
    | T_SYM then_let '$' '[' substr     { cg_substring_var($1->name); }
      '=' let_sexpr                     { cg_assign(CG_STR); cg_eol(); }
    ;

then_let
    : %empty                            { cg_implied_let(); }
    ;

second_head
    : %empty                            { cg_second_statement(); }
    ;

/* ---- Assignments -------------------------------------------------------------------- */

let
    : let_var '=' let_expr              { cg_assign(CG_NUM); }
    | svar '=' let_sexpr                { cg_assign(CG_STR); }
    | STRUCT T_SYM '=' T_SYM            { cg_struct_assign($2->name, $4->name); }
    ;

let_var
    : T_SYM                             { cg_push_var($1->name); }
    | T_SYM '.' T_SYM                   { cg_member($1->name, $3->name, CG_NUM); }
    | T_SYM '(' subsc ')'               { cg_element($1->name, CG_NUM); cg_fix_let_expr(); }
    | T_SYM '.' T_SYM '(' subsc ')'     { cg_member_element($1->name, $3->name, CG_NUM); cg_fix_let_expr(); }
    | error                             { grammar_improper("VARIABLE"); }
    ;

let_expr
    : _expr
    | var '=' let_expr                  { cg_fix_let_expr_below(); cg_assign(CG_NUM); }
    ;

let_sexpr
    : _sexpr
    | svar '=' let_sexpr                { cg_assign(CG_STR); }
    ;

/* ---- Expressions ---------------------------------------------------------------------- */

p_expr : _expr                          { cg_fix_pexpr(); } ;
expr   : _expr                          { cg_fix_expr(); } ;
sexpr  : _sexpr                         { cg_fix_sexpr(); } ;

_expr
    : '(' _expr ')'
    | __expr
    ;

__expr
    : const
    | var %expect 1
    | fn
    | T_SYM IS_A T_SYM                  { cg_is_a($1->name, $3->name); }
    | _expr '+' _expr                   { cg_dump(2, CG_ADD); }
    | _expr '-' _expr                   { cg_dump(2, CG_SUB); }
    | _expr '*' _expr                   { cg_dump(2, CG_MUL); }
    | _expr '/' _expr                   { cg_dump(2, CG_DIV); }
    | _expr DIV _expr                   { cg_dump(2, CG_IDIV); }
    | _expr MOD _expr                   { cg_dump(2, CG_MOD); }
    | _expr '^' _expr                   { cg_dump(2, CG_POW); }
    | '-' _expr %prec UNARYMINUS        { cg_dump(1, CG_NEG); }
    | '+' _expr %prec UNARYMINUS
    | _expr GT _expr                    { cg_dump(2, CG_GT); }
    | _expr GE _expr                    { cg_dump(2, CG_GE); }
    | _expr LT _expr                    { cg_dump(2, CG_LT); }
    | _expr LE _expr                    { cg_dump(2, CG_LE); }
    | _expr '=' _expr                   { cg_dump(2, CG_EQ); }
    | _expr NE _expr                    { cg_dump(2, CG_NE); }
    | _expr '#' _expr                   { cg_dump(2, CG_NE); }
    | _expr AND _expr                   { cg_dump(2, CG_AND); }
    | _expr OR _expr                    { cg_dump(2, CG_OR); }
    | _expr EXOR _expr                  { cg_dump(2, CG_EXOR); }
    | NOT _expr                         { cg_dump(1, CG_NOT); }
    | _sexpr GE _sexpr                  { cg_dump(2, CG_SGE); }
    | _sexpr GT _sexpr                  { cg_dump(2, CG_SGT); }
    | _sexpr LE _sexpr                  { cg_dump(2, CG_SLE); }
    | _sexpr LT _sexpr                  { cg_dump(2, CG_SLT); }
    | _sexpr '=' _sexpr                 { cg_dump(2, CG_SEQ); }
    | _sexpr NE _sexpr                  { cg_dump(2, CG_SNE); }
    | _sexpr '#' _sexpr                 { cg_dump(2, CG_SNE); }
    ;

fn
    : T_SEC Rn__                        { cg_dump(0, $1->token); }
    | T_SEC Rnn_ '(' _expr ')'          { cg_dump(1, $1->token); }
    | T_SEC Rnnn '(' count_open var_args ')'   { cg_dump_count($1->token); }
    | T_SEC Rns_ '(' _sexpr ')'         { cg_dump(1, $1->token); }
    | T_SEC Rnss '(' _sexpr ',' _sexpr ')'   { cg_dump(2, $1->token); }
    | T_SEC Rfn T_SYM arguments         { cg_fn_call($3->name, CG_NUM); }
    | T_SEC Rna_ '(' T_SYM ')'          { cg_push_array($4->name, CG_NUM); cg_dump(1, $1->token); }
    | T_SEC Rna_ '(' T_SYM '$' ')'      { cg_push_array($4->name, CG_STR); cg_dump(1, $1->token); }
    | T_SEC Rnaa '(' T_SYM ',' T_SYM ')'
                                        { cg_push_array($4->name, CG_NUM);
                                          cg_push_array($6->name, CG_NUM); cg_dump(2, $1->token); }
    ;

var_args
    : _expr                             { cg_count_inc(); }
    | _expr ',' { cg_count_inc(); } var_args
    ;

_sexpr
    : '(' _sexpr ')'
    | __sexpr
    ;

__sexpr
    : sconst
    | svar
    | _sexpr '&' _sexpr                 { cg_dump(2, CG_CONCAT); }
    | _sexpr '+' _sexpr                 { cg_dump(2, CG_CONCAT); }
    | T_SEC Rs__                        { cg_dump(0, $1->token); }
    | T_SEC Rsx_                        { cg_dump(0, $1->token); } %expect 1
    | T_SEC Rsx_ '(' _sexpr ')'         { cg_dump(1, $1->token + 1); }
    | T_SEC Rss_ '(' _sexpr ')'         { cg_dump(1, $1->token); }
    | T_SEC Rsn_ '(' _expr ')'          { cg_dump(1, $1->token); }
    | T_SEC Rssn '(' _sexpr ',' _expr ')'   { cg_dump(2, $1->token); }
    | T_SEC Rfn T_SYM '$' arguments     { cg_fn_call($3->name, CG_STR); }
    | T_SEC Rsi_ '(' T_SYM ')'          { cg_push_struct($4->name); cg_dump(1, $1->token); }
    | T_SEC RsA_ '(' num_array ')'      { cg_dump(1, $1->token); }
    | T_SEC RsA_ '(' _expr ')'          { cg_dump(1, $1->token); }
    ;

const
    : T_CONST                           { cg_push_const($1->packed); }
    | T_ICONST                          { cg_push_iconst($1->number); }
    ;

simple_var  : T_SYM                     { cg_push_var($1->name); } ;
simple_svar : T_SYM '$'                 { cg_push_svar($1->name); } ;
sconst      : T_STRING                  { cg_push_string($1->text, $1->length); } ;

var
    : T_SYM                             { cg_push_var($1->name); }
    | T_SYM '.' T_SYM                   { cg_member($1->name, $3->name, CG_NUM); }
    | T_SYM '(' subsc ')'               { cg_element($1->name, CG_NUM); }
    | T_SYM '.' T_SYM '(' subsc ')'     { cg_member_element($1->name, $3->name, CG_NUM); }
    ;

svar
    : T_SYM '$'                         { cg_push_svar($1->name); } %expect 1
    | T_SYM '.' T_SYM '$'               { cg_member($1->name, $3->name, CG_STR); } %expect 1
    | T_SYM '$' '[' substr              { cg_substring_var($1->name); }
    | T_SYM '.' T_SYM '$' '[' substr    { cg_member_substring($1->name, $3->name); }
    | str_element asubstr
    | T_SYM '.' T_SYM '$' '(' subsc ')' { cg_member_element($1->name, $3->name, CG_STR); } asubstr
    ;

str_element
    : T_SYM '$' '(' subsc ')'           { cg_element($1->name, CG_STR); }
    ;

svar2
    : str_element asubstr
    | T_SYM '$' '[' substr              { cg_substring_var($1->name); }
    ;

subsc
    : _expr                             { cg_count_open(); cg_count_inc(); }
    | subsc ',' _expr                   { cg_count_inc(); }
    ;

asubstr
    : %empty
    | '[' substr                        { cg_dump(2, CG_ELEMENT_SUBSTRING); }
    ;

substr
    : _expr ']'                         { cg_dump(1, CG_RANGE_FROM); }
    | _expr ',' _expr ']'               { cg_dump(2, CG_RANGE_TO); }
    | _expr ';' _expr ']'               { cg_dump(2, CG_RANGE_LENGTH); }
    ;

array
    : num_array
    | str_array
    ;

num_array
    : T_SYM '(' '*' ')'                 { cg_whole_array($1->name, CG_NUM); }
    | T_SYM '.' T_SYM '(' '*' ')'       { cg_whole_member_array($1->name, $3->name, CG_NUM); }
    ;

str_array
    : T_SYM '$' '(' '*' ')'             { cg_whole_array($1->name, CG_STR); }
    | T_SYM '.' T_SYM '$' '(' '*' ')'   { cg_whole_member_array($1->name, $3->name, CG_STR); }
    ;

struct
    : STRUCT T_SYM                      { cg_struct_operand($2->name, CG_BARE); }
    ;

/* ---- Calls and arguments ---------------------------------------------------------------- */

call_expr
    : T_SYM arguments                   { cg_sub_call($1->name); }
    ;

arguments
    : %empty                            { cg_count_open(); } %expect 1
    | '(' count_open arg_list ')'
    ;

count_open
    : %empty                            { cg_count_open(); }
    ;

arg_list
    : any_arg                           { cg_count_inc(); }
    | any_arg ',' { cg_count_inc(); } arg_list
    ;

any_arg
    : '(' _expr ')'                     { cg_fix_call_expr(); }
    | '(' _sexpr ')'                    { cg_fix_call_sexpr(); }
    | __expr                            { cg_fix_call_ref(); }
    | __sexpr                           { cg_fix_call_ref(); }
    | T_SYM '$' '(' '*' ')'             { cg_whole_array($1->name, CG_STR); }
    | T_SYM '(' '*' ')'                 { cg_whole_array($1->name, CG_NUM); }
    | T_SYM '.' T_SYM '$' '(' '*' ')'   { cg_whole_member_array($1->name, $3->name, CG_STR); }
    | T_SYM '.' T_SYM '(' '*' ')'       { cg_whole_member_array($1->name, $3->name, CG_NUM); }
    | '#' _expr                         { cg_dump(1, CG_FILE_ARG); }
    | STRUCT T_SYM                      { cg_struct_operand($2->name, CG_BARE); }
    | '(' STRUCT T_SYM ')'              { cg_struct_operand($3->name, CG_PARENTHESISED); }
    ;

dll_call
    : T_SYM dll_args                    { cg_sub_call($1->name); }
    ;

dll_args
    : %empty                            { cg_count_open(); }
    | '(' count_open dll_arg_list ')'
    ;

dll_arg_list
    : dll_arg                           { cg_count_inc(); }
    | dll_arg ',' { cg_count_inc(); } dll_arg_list
    ;

dll_arg
    : '(' _expr ')'                     { cg_fix_call_expr(); }
    | '(' _sexpr ')'                    { cg_fix_call_sexpr(); }
    | __expr                            { cg_fix_call_ref(); }
    | __sexpr                           { cg_fix_call_ref(); }
    | T_SYM '$' '(' '*' ')'             { cg_whole_array($1->name, CG_STR); }
    | T_SYM '(' '*' ')'                 { cg_whole_array($1->name, CG_NUM); }
    | '#'                               { grammar_fail("CANT PASS FILE PARAMETER TO DLL"); }
    | STRUCT                            { grammar_fail("CANT PASS STRUCTURE PARAMETER TO DLL"); }
    ;

/* ---- SUB and DEF FN headers --------------------------------------------------------------- */

sub_name
    : T_SYM                             { cg_emit_label_name($1->name, CG_LABEL_SUB); }
    ;

fn_ref
    : T_SYM '$'                         { cg_emit_label_name($1->name, CG_LABEL_FN_STRING); }
    | T_SYM                             { cg_emit_label_name($1->name, CG_LABEL_FN); }
    ;

stmt_def_fn
    : fn_num_name parameter fn_expr
    | fn_str_name parameter fn_sexpr
    ;

fn_num_name : T_SYM                     { cg_emit_label_name($1->name, CG_LABEL_FN); } ;
fn_str_name : T_SYM '$'                 { cg_emit_label_name($1->name, CG_LABEL_FN_STRING); } ;

/* The one-line form assigns its value; the other opens the function's own segment. */
fn_expr
    : %empty                            { cg_eol(); cg_new_segment(); }
    | '=' { cg_sep(CG_FN_ASSIGN); } expr   { cg_eol(); }
    ;

fn_sexpr
    : %empty                            { cg_eol(); cg_new_segment(); }
    | '=' { cg_sep(CG_FN_ASSIGN); } sexpr  { cg_eol(); }
    ;

parameter
    : %empty                            { cg_param_count(); }
    | '(' { cg_param_count(); } param_list ')'
    ;

param_list
    : any_param                         { cg_param_inc(); }
    | any_param ',' { cg_param_inc(); } param_list
    ;

any_param
    : param_type T_SYM                  { cg_param_var($2->name, $1->number, CG_SCALAR); }
    | param_type T_SYM '(' '*' ')'      { cg_param_var($2->name, $1->number, CG_ARRAY); }
    | T_SYM                             { cg_param_var($1->name, CG_TYPE_NONE, CG_SCALAR); }
    | T_SYM '(' '*' ')'                 { cg_param_var($1->name, CG_TYPE_NONE, CG_ARRAY); }
    | T_SYM '$'                         { cg_param_svar($1->name, CG_SCALAR); }
    | T_SYM '$' '(' '*' ')'             { cg_param_svar($1->name, CG_ARRAY); }
    | '#' T_ICONST                      { cg_file_number(CG_PARAM_FILE, $2->number); }
    | T_SYM AS T_SYM                    { cg_typed_struct($1->name, CG_AS, $3->name); }
    | T_SYM ':' T_SYM                   { cg_typed_struct($1->name, CG_OF_TYPE, $3->name); }
    | STRUCT T_SYM                      { cg_param_struct($2->name); }
    ;

param_type
    : REAL                              { $$->number = CG_TYPE_REAL; }
    | SHORT                             { $$->number = CG_TYPE_SHORT; }
    | INTEGER                           { $$->number = CG_TYPE_INTEGER; }
    | DINTEGER                          { $$->number = CG_TYPE_DINTEGER; }
    | NUMERIC                           { $$->number = CG_TYPE_NUMERIC; }
    ;

/* ---- Separators and their error forms --------------------------------------------------- */

comma       : comma2 | error            { grammar_expect(yychar, "','"); } ;
comma2      : ','                       { cg_sep(CG_COMMA); } ;
semicolon   : semicolon2 | error        { grammar_expect(yychar, "';'"); } ;
semicolon2  : ';'                       { cg_sep(CG_SEMICOLON); } ;
colon       : ':'                       { cg_sep(CG_COLON); }
            | error                     { grammar_expect(yychar, "':'"); } ;
rparen      : ')'                       { cg_sep(CG_RPAREN); }
            | error                     { grammar_expect(yychar, "')'"); } ;
c_or_s      : ','                       { cg_sep(CG_COMMA); }
            | ';'                       { cg_sep(CG_SEMICOLON); }
            | error                     { grammar_expect(yychar, "';' or ','"); } ;
on          : ON                        { cg_sep(CG_ON); }
            | error                     { grammar_expect(yychar, "'ON'"); } ;
to          : to2 | error               { grammar_expect(yychar, "'TO'"); } ;
to2         : TO                        { cg_sep(CG_TO); } ;

to_end      : %empty | TO END           { cg_sep(CG_TO); cg_sep(CG_END); } ;
end         : %empty | END              { cg_sep(CG_END); } ;
step        : %empty | STEP { cg_sep(CG_STEP); } expr ;
on_sexpr    : %empty %expect 5 | on sexpr ;
comma_sexpr : %empty %expect 7 | comma sexpr ;
semi_sexpr  : %empty %expect 3 | semicolon sexpr ;
semi_expr   : %empty %expect 4 | semicolon expr ;
c_expr      : %empty %expect 22 | comma expr ;
opt_expr    : %empty | expr ;
opt_sexpr   : %empty | sexpr ;
opt_num_array : %empty | num_array ;

/* ---- FOR ----------------------------------------------------------------------------- */

for_mark
    : %empty                            { cg_for_begin(); }
    ;

for_expr
    : simple_var '=' _expr              { cg_assign(CG_NUM); }
    | error                             { grammar_improper("VARIABLE"); }
    | simple_var error                  { grammar_expect(yychar, "'='"); }
    | simple_var '=' error              { grammar_improper("EXPRESSION"); }
    | simple_var '=' _expr error        { grammar_expect(yychar, "'TO'"); }
    ;

for_to
    : TO                                { cg_sep(CG_TO); cg_for_to(); }
    ;

/* ---- Targets ------------------------------------------------------------------------- */

lval_expr
    : lval_num_expr
    | lval_str_expr
    ;

lval_num_expr
    : lval_simple_num_expr              { cg_fix_target(); }
    | lval_member_num_expr              { cg_fix_target(); }
    ;

lval_simple_num_expr
    : simple_var
    | T_SYM '(' subsc ')'               { cg_element($1->name, CG_NUM); }
    ;

lval_member_num_expr
    : T_SYM '.' T_SYM                   { cg_member($1->name, $3->name, CG_NUM); }
    | T_SYM '.' T_SYM '(' subsc ')'     { cg_member_element($1->name, $3->name, CG_NUM); }
    ;

lval_str_expr
    : lval_simple_str_expr              { cg_fix_target(); }
    | lval_member_str_expr              { cg_fix_target(); }
    ;

lval_simple_str_expr
    : simple_svar
    | svar2
    ;

lval_member_str_expr
    : T_SYM '.' T_SYM '$'               { cg_member($1->name, $3->name, CG_STR); }
    | T_SYM '.' T_SYM '$' '[' substr    { cg_member_substring($1->name, $3->name); }
    | T_SYM '.' T_SYM '$' '(' subsc ')' { cg_member_element($1->name, $3->name, CG_STR); } asubstr
    ;

lval_str_expr2
    : lval_simple_str_expr2             { cg_fix_target(); }
    | lval_member_str_expr2             { cg_fix_target(); }
    ;

lval_simple_str_expr2
    : simple_svar
    | str_element
    ;

lval_member_str_expr2
    : T_SYM '.' T_SYM '$'               { cg_member($1->name, $3->name, CG_STR); }
    | T_SYM '.' T_SYM '$' '(' subsc ')' { cg_member_element($1->name, $3->name, CG_STR); }
    ;

/* ---- Line references ------------------------------------------------------------------- */

lref
    : T_ICONST                          { cg_line_ref($1->number, CG_REF_PLAIN); }
    | T_SYM                             { cg_label_ref($1->name, CG_REF_PLAIN); }
    ;

lref_expr
    : T_ICONST                          { cg_line_ref($1->number, CG_REF_PREFIXED); }
    | T_SYM                             { cg_label_ref($1->name, CG_REF_PREFIXED); }
    ;

start_expr : lref_expr ;

lref_list
    : lref                              { cg_count_inc_word(); }
    | lref ',' { cg_count_inc_word(); } lref_list
    ;

on_jump
    : GOTO                              { cg_on_jump(CG_ON_GOTO); }
    | GOSUB                             { cg_on_jump(CG_ON_GOSUB); }
    ;

onint
    : GOTO                              { cg_sep(CG_EVENT_GOTO); } lref
    | GOSUB                             { cg_sep(CG_EVENT_GOSUB); } lref
    | CALL T_SYM                        { cg_sep(CG_EVENT_CALL); cg_emit_label_name($2->name, CG_LABEL_SUB); }
    ;

c_lref      : %empty %expect 7 | comma lref_expr ;
start_line  : %empty %expect 2 | comma start_expr ;

/* ---- Commands ---------------------------------------------------------------------------- */

/* DEL, SECURE and TRACE: a count word, then that many references. */
ref_count
    : %empty                            { cg_ref_count_begin(); }
    ;

refs_zero_two
    : %empty
    | refs_one_two
    ;

refs_one_two
    : counted_ref
    | counted_ref ',' counted_ref
    ;

counted_ref
    : lref                              { cg_ref_count_inc(); }
    ;

stmt_list
    : list_norm
    | T_STRING                          { cg_list_search($1->text, $1->length); } list_search
    ;

list_norm   : %empty | list_param ;
list_search : %empty | ';' { cg_sep(CG_SEMICOLON); } list_param ;

list_param
    : list_lref
    | list_lref ',' { cg_sep(CG_COMMA); } list_lref
    | list_lref ';' { cg_sep(CG_SEMICOLON); } T_ICONST   { cg_number_word($4->number); }
    ;

list_lref
    : T_ICONST                          { cg_line_ref($1->number, CG_REF_PREFIXED); }
    | T_SYM                             { cg_command_label($1->name); }
    ;

opt_list_lref : %empty | list_lref ;

stmt_run
    : %empty
    | list_lref
    | sexpr start_line
    ;

stmt_ren
    : %empty
    | T_ICONST                          { cg_number_word($1->number); }
    | T_ICONST ',' T_ICONST             { cg_number_word($1->number); cg_sep(CG_COMMA); cg_number_word($3->number); }
    ;

stmt_rcs
    : T_STRING                          { cg_string_item($1->text, $1->length); } rcs_ren
    | T_STRING ',' T_STRING             { cg_string_item($1->text, $1->length); cg_sep(CG_COMMA);
                                          cg_string_item($3->text, $3->length); } rcs_ren
    ;

rcs_ren
    : %empty
    | ';' T_ICONST                      { cg_sep(CG_SEMICOLON); cg_number_word($2->number); }
    | ';' T_ICONST ',' T_ICONST         { cg_sep(CG_SEMICOLON); cg_number_word($2->number);
                                          cg_sep(CG_COMMA); cg_number_word($4->number); }
    ;

/* ---- TYPE and NEW ------------------------------------------------------------------------ */

type_name
    : T_SYM                             { cg_emit_struct($1->name); }
    ;

extends
    : %empty
    | R0 T_SYM                          { cg_context_word($1->token); cg_emit_struct($2->name); }
    ;

new_syntax
    : T_SYM AS T_SYM                    { cg_typed_struct($1->name, CG_AS, $3->name); }
    | T_SYM ':' T_SYM                   { cg_typed_struct($1->name, CG_OF_TYPE, $3->name); }
    | STRUCT T_SYM '=' T_SYM            { cg_struct_assign($2->name, $4->name); }
    ;

/* ---- Simple statement bodies ------------------------------------------------------------- */

stmt_command
    : sexpr return
    | sexpr comma lval_str_expr return
    ;

return
    : %empty %expect 13
    | comma lval_num_expr
    ;

stmt_select
    : expr
    | sexpr
    ;

stmt_return
    : %empty
    | expr
    | sexpr
    ;

stmt_read_label
    : str_array on_sexpr
    | lval_str_expr on_sexpr
    ;

stmt_copy
    : sexpr %expect 1
    | sexpr comma2 sexpr
    | sexpr to2 sexpr %expect 1
    | sexpr to2 sexpr comma sexpr
    | error                             { grammar_improper("EXPRESSION"); }
    | sexpr error                       { grammar_expect(yychar, "'TO' '!' OR EOL"); }
    ;

stmt_catalog
    : cat_type
    | sexpr cat_type
    ;

stmt_catgetmsg
    : expr comma2 expr semicolon lval_str_expr
    | expr semicolon2 lval_str_expr
    | expr error                        { grammar_expect(yychar, "',' OR ';'"); }
    | expr comma2 error                 { grammar_improper("EXPRESSION"); }
    ;

stmt_popup
    : sexpr return
    | expr comma expr comma sexpr return
    ;

stmt_qfind
    : db_expr comma sexpr comma db_expr semi_expr
    | db_expr comma sexpr comma sexpr comma sexpr semi_expr
    | db_expr comma sexpr comma expr comma expr semi_expr
    ;

stmt_trace_pause
    : %empty
    | lref
    | lref ',' { cg_sep(CG_COMMA); } expr
    ;

stmt_db_create
    : sexpr semi_sexpr comma sexpr return
    | sexpr semi_sexpr return
    ;

/* ---- Files --------------------------------------------------------------------------- */

stmt_assign_file
    : expr to '*'                       { cg_number_word('*'); }
    | expr to sexpr assign
    ;

stmt_assign
    : '*'                               { cg_number_word('*'); } to '#' expr
    | sexpr to '#' expr assign
    ;

stmt_xassign
    : expr to '*'                       { cg_number_word('*'); }
    | expr to sexpr xassign
    ;

assign
    : return comma_sexpr %expect 1
    | return comma_sexpr semicolon ctx_open_modes assign_opts
    ;

xassign
    : return comma_sexpr %expect 1
    | return comma_sexpr semicolon ctx_file_types file_type xassign_opt
    ;

xassign_opt
    : %empty %expect 1
    | comma ctx_open_modes assign_opts
    ;

assign_opts
    : assign_item %expect 1
    | assign_item comma assign_opts
    ;

assign_item
    : R0                                { cg_option_word($1->token, 0); }
    | R1                                { cg_option_word($1->token, 1); }
    | R2                                { cg_option_word($1->token, 2); }
    | R3                                { cg_option_word($1->token, 3); }
    | error                             { grammar_fail("IMPROPER OR CONFLICTING SPECIFICATION"); }
    ;

cat_type
    : %empty %expect 2
    | comma file_type
    ;

create_type
    : %empty %expect 2
    | semicolon ctx_file_types file_type
    ;

file_type
    : R0                                { cg_context_word($1->token); }
    ;

replace
    : %empty %expect 1
    | semicolon R0                      { cg_context_word($2->token); }
    ;

restore
    : %empty %expect 1
    | store__protect
    | store__compatibility              { cg_store_option(); }
    | store__protect store__compatibility   { cg_store_option(); }
    | error                             { grammar_expect(yychar, "',', ';' or EOL"); }
    ;

store
    : %empty %expect 1
    | store__protect                    { cg_store_option(); }
    | store__compatibility              { cg_store_option(); }
    | store__protect store__compatibility   { cg_store_option(); }
    | error                             { grammar_expect(yychar, "',', ';' or EOL"); }
    ;

store__protect       : comma2 sexpr ;
store__compatibility : semicolon2 sexpr ;

load
    : %empty %expect 1
    | comma2 start_expr                 { cg_store_option(); }
    | comma2 sexpr start_line
    | error                             { grammar_expect(yychar, "',' or EOL"); }
    ;

resave
    : %empty %expect 1
    | comma resave2
    ;

resave2
    : sexpr c_lref c_lref
    | lref_expr c_lref
    ;

ld_sub
    : %empty %expect 1
    | semicolon expr c_expr
    ;

/* ---- Lists of expressions and targets ---------------------------------------------------- */

expr_list
    : %empty
    | expr_list2
    ;

expr_list2
    : expr
    | expr comma2 expr_list2
    | expr comma2 error                 { grammar_expect(yychar, "',' EXPRESSION OR EOL"); }
    ;

var_list
    : var_listitem %expect 1
    | var_listitem comma var_list
    ;

var_listitem
    : array
    | lval_expr
    | struct
    ;

var_no_struct_list
    : var_no_struct_listitem %expect 1
    | var_no_struct_listitem comma var_no_struct_list
    ;

var_no_struct_listitem
    : array
    | lval_expr
    | struct
    ;

key_list
    : %empty %expect 2
    | comma expr
    | key_item key_list
    ;

key_item
    : ',' '#'                           { cg_sep(CG_COMMA); cg_number_word('#'); } expr
    ;

key_label
    : %empty
    | colon sexpr
    ;

/* ---- PRINT, DISP, INPUT ------------------------------------------------------------------- */

disp_list
    : %empty
    | disp_item %expect 1
    | disp_item c_or_s disp_list
    | commata disp_list
    ;

disp_item
    : p_expr
    | sexpr
    | array
    | struct
    | R0                                { cg_dump(0, $1->token); }
    | R1 '(' expr ')'                   { cg_dump(1, $1->token); }
    ;

commata
    : comma_run %expect 1
    | comma_run commata
    ;

comma_run
    : ','                               { cg_sep(CG_COMMA_RUN); }
    ;

print_list
    : %empty %expect 1
    | semicolon disp_list end
    ;

read_list
    : %empty %expect 1
    | semicolon var_list
    ;

opt_input
    : %empty
    | input
    ;

input
    : input_item %expect 1
    | input_item comma input
    | prompt c_or_s input
    ;

input_item
    : lval_expr
    | array
    ;

linput
    : prompt c_or_s lval_str_expr
    | lval_str_expr
    ;

prompt
    : T_STRING                          { cg_string_item($1->text, $1->length); }
    ;

using
    : using_fmt %expect 1
    | using_fmt semicolon using_list
    ;

using_fmt
    : lref
    | sexpr
    ;

using_list
    : using_item %expect 1
    | using_item c_or_s using_list
    ;

using_item
    : p_expr
    | sexpr
    | array
    ;

printer_is
    : expr pr_is_list
    | R3                                { cg_dump(0, $1->token); } pr_is_list
    | sexpr pr_is_list
    ;

/* A bad option after the comma is reported as such, not as a missing comma. */
pr_is_list
    : %empty %expect 4
    | comma2 pr_is_item pr_is_list
    | error                             { grammar_fail("IMPROPER OR CONFLICTING SPECIFICATION"); }
    ;

pr_is_item
    : R0                                { cg_printer_option($1->token, 0, 0); }
    | R1 '(' expr ')'                   { cg_printer_option($1->token, 1, 1); }
    | R2 '(' expr ')'                   { cg_printer_option($1->token, 2, 1); }
    ;

/* ---- CURSOR --------------------------------------------------------------------------- */

curs_list
    : curs_item %expect 1
    | curs_item comma curs_list
    ;

curs_item
    : R0                                { cg_dump(0, $1->token); }
    | R1 expr                           { cg_dump(1, $1->token); }
    | R2 '(' expr ')'                   { cg_dump(1, $1->token); }
    | '('                               { cg_sep(CG_LPAREN); } cursor_pos ')'   { cg_sep(CG_RPAREN); }
    | error                             { grammar_improper("CURSOR ITEM"); }
    ;

cursor_pos
    : expr comma expr
    | comma expr
    | expr
    ;

/* ---- DATA and IMAGE ------------------------------------------------------------------- */

data
    : T_ANY
    | T_ANY ',' data
    ;

image
    : image_begin image_list
    | image_item image_list
    ;

image_begin : '+' | '#' | '-' ;

image_list
    : %empty
    | image_delim image_item image_list
    ;

image_delim
    : '@'                               { cg_image_field(); }
    | ','                               { cg_image_field(); }
    | '/'                               { cg_image_field(); }
    ;

image_item
    : %empty
    | '(' { cg_image_group_open(); } image_item image_list ')'   { cg_image_group_close(); }
    | a_image
    | k_image
    | n_image
    ;

a_image : 'A' | a_image 'A' ;
k_image : 'K' ;

n_image
    : n_sign_opt n_item
    | n_sign_opt n_item 'E' n_sign_opt
    ;

n_item
    : '*' n_group ns_image dec_opt
    | 'Z' n_group nz_image dec_opt
    | 'D' n_group nd_image dec_opt
    | n_decimals
    ;

ns_image : %empty | '*' n_group ns_image | 'Z' n_group ;
nz_image : %empty | 'Z' n_group nz_image ;
nd_image : %empty | 'D' n_group nd_image | 'Z' n_group ;
dec_opt  : %empty | n_decimals ;

n_decimals
    : '.' n_sign_opt nd_list
    | 'R' n_sign_opt nd_list
    ;

nd_list
    : 'D' n_sign_opt
    | 'D' n_sign_opt nd_list
    ;

n_group
    : %empty
    | n_sign n_group
    | 'C' n_group
    | 'P' n_group
    ;

n_sign_opt : %empty | n_sign ;
n_sign     : 'S' { cg_image_sign(); } | 'M' { cg_image_sign(); } ;

/* ---- Declarations ------------------------------------------------------------------------ */

com
    : com_one
    | com_one ',' { cg_sep(CG_COMMA); } com
    ;

com_one
    : com_ntype T_SYM '(' '*' ')'       { cg_com_whole_array($2->name, $1->number); }
    | com_ntype T_SYM '(' { cg_decl_array($2->name, $1->number); } declm_list
    | com_ntype T_SYM                   { cg_decl_var($2->name, $1->number); }
    | T_SYM '(' '*' ')'                 { cg_com_whole_array($1->name, CG_TYPE_NONE); }
    | T_SYM '(' { cg_decl_array($1->name, CG_TYPE_NONE); } declm_list
    | T_SYM                             { cg_decl_var($1->name, CG_TYPE_NONE); }
    | T_SYM AS T_SYM                    { cg_typed_struct($1->name, CG_AS, $3->name); }
    | T_SYM ':' T_SYM                   { cg_typed_struct($1->name, CG_OF_TYPE, $3->name); }
    | T_SYM '$' '(' '*' ')'             { cg_com_whole_array($1->name, CG_TYPE_STRING); }
    | T_SYM '$' '(' { cg_decl_array($1->name, CG_TYPE_STRING); } declm_list com_len
    | T_SYM '$' '[' T_ICONST ']'        { cg_decl_var($1->name, CG_TYPE_STRING); cg_string_length($4->number); }
    | T_SYM '$'                         { cg_decl_var($1->name, CG_TYPE_STRING); }
    | '#' T_ICONST                      { cg_file_number(CG_COM_FILE, $2->number); }
    ;

com_ntype
    : INTEGER                           { $$->number = CG_TYPE_INTEGER; cg_com_type(CG_TYPE_INTEGER); }
    | DINTEGER                          { $$->number = CG_TYPE_DINTEGER; cg_com_type(CG_TYPE_DINTEGER); }
    | SHORT                             { $$->number = CG_TYPE_SHORT; cg_com_type(CG_TYPE_SHORT); }
    | REAL                              { $$->number = CG_TYPE_REAL; cg_com_type(CG_TYPE_REAL); }
    ;

com_len
    : %empty
    | '[' T_ICONST ']'                  { cg_string_length($2->number); }
    ;

dim
    : T_MAIN dimm_list
    | T_SUB dims_list
    ;

dimm_list
    : dimm_item
    | dimm_item ',' { cg_sep(CG_COMMA); } dimm_list
    ;

dimm_item
    : T_SYM AS T_SYM                    { cg_typed_struct($1->name, CG_AS, $3->name); }
    | T_SYM ':' T_SYM                   { cg_typed_struct($1->name, CG_OF_TYPE, $3->name); }
    | T_SYM '(' { cg_decl_array($1->name, CG_TYPE_NONE); } declm_list
    | T_SYM '$' '(' { cg_decl_array($1->name, CG_TYPE_STRING); } declm_list dimm_len
    | T_SYM '$' '[' T_ICONST ']'        { cg_decl_var($1->name, CG_TYPE_STRING); cg_string_length($4->number); }
    ;

dimm_len
    : %empty
    | '[' T_ICONST ']'                  { cg_string_length($2->number); }
    ;

dims_list
    : dims_item
    | dims_item ',' { cg_sep(CG_COMMA); } dims_list
    ;

dims_item
    : T_SYM AS T_SYM                    { cg_typed_struct($1->name, CG_AS, $3->name); }
    | T_SYM ':' T_SYM                   { cg_typed_struct($1->name, CG_OF_TYPE, $3->name); }
    | T_SYM '(' { cg_decl_array($1->name, CG_TYPE_NONE); } decls_list
    | T_SYM '$' '(' { cg_decl_array($1->name, CG_TYPE_STRING); } decls_list dims_len
    | T_SYM '$' '[' { cg_decl_var($1->name, CG_TYPE_STRING); cg_sep(CG_SUB_LENGTH_OPEN); } expr ']'
                                        { cg_sep(CG_RBRACKET); }
    ;

dims_len
    : %empty
    | '[' { cg_sep(CG_SUB_LENGTH_OPEN); } expr ']'   { cg_sep(CG_RBRACKET); }
    ;

num_decl
    : T_MAIN ndeclm_list
    | T_SUB ndecls_list
    ;

ndeclm_list
    : ndeclm
    | ndeclm ',' { cg_sep(CG_COMMA); } ndeclm_list
    ;

ndeclm
    : T_SYM                             { cg_decl_var($1->name, CG_TYPE_STATEMENT); }
    | T_SYM '(' { cg_decl_array($1->name, CG_TYPE_STATEMENT); } declm_list
    ;

ndecls_list
    : ndecls
    | ndecls ',' { cg_sep(CG_COMMA); } ndecls_list
    ;

ndecls
    : T_SYM                             { cg_decl_var($1->name, CG_TYPE_STATEMENT); }
    | T_SYM '(' { cg_decl_array($1->name, CG_TYPE_STATEMENT); } decls_list
    ;

/* Constant bounds of the main segment, written as number words. */
declm_list
    : declm declm_opt ')'               { cg_bounds_close(); }
    ;

declm_opt
    : %empty
    | declm_opt ',' { cg_bound_next(); } declm
    ;

declm
    : declm_const                       { cg_bound($1->number); }
    | declm_const ':' declm_const       { cg_bound_range($1->number, $3->number); }
    ;

declm_const
    : T_ICONST                          { $$->number = $1->number; }
    | '-' T_ICONST                      { $$->number = -$2->number; }
    ;

/* Bounds of SUB and FN segments are expressions. */
decls_list
    : decls decls_opt rparen            { cg_bounds_end(); }
    ;

decls_opt
    : %empty
    | decls_opt comma decls
    ;

decls
    : expr                              { cg_bound_expr(); } %expect 1
    | expr colon expr                   { cg_bound_expr(); }
    ;

redim
    : redim_item
    | redim_item ',' { cg_sep(CG_COMMA); } redim
    ;

redim_item
    : T_SYM '$' '(' { cg_redim_array($1->name, CG_TYPE_STRING); } redim_list rparen   { cg_bounds_end(); }
    | T_SYM '(' { cg_redim_array($1->name, CG_TYPE_NONE); } redim_list rparen                    { cg_bounds_end(); }
    ;

redim_list
    : redim_dim
    | redim_list comma redim_dim
    ;

redim_dim
    : expr                              { cg_bound_expr(); } %expect 1
    | expr colon expr                   { cg_bound_expr(); }
    ;

/* ---- SELECT and CASE ------------------------------------------------------------------- */

case
    : case_num
    | case_str
    ;

case_num
    : case_item %expect 1
    | case_item comma case_num
    ;

case_item
    : case_const                        { cg_case_number($1->number); }
    | GT { cg_case_word(CG_CASE_GT); } case_const   { cg_case_number($3->number); }
    | LT { cg_case_word(CG_CASE_LT); } case_const   { cg_case_number($3->number); }
    | case_const TO case_const          { cg_case_number($1->number); cg_sep(CG_TO); cg_case_number($3->number); }
    ;

case_const
    : T_ICONST                          { $$->number = $1->number; }
    | '-' T_ICONST                      { $$->number = -$2->number; }
    ;

case_str
    : case_sitem %expect 1
    | case_sitem comma case_str
    ;

case_sitem
    : case_sconst
    | GT { cg_case_word(CG_CASE_GT); } case_sconst
    | LT { cg_case_word(CG_CASE_LT); } case_sconst
    | case_sconst TO { cg_sep(CG_TO); } case_sconst
    ;

case_sconst
    : T_STRING                          { cg_string_item($1->text, $1->length); }
    ;

/* ---- Packing ----------------------------------------------------------------------------- */

pack_list
    : pack_item %expect 1
    | pack_item comma pack_list
    ;

pack_item
    : T_ICONST T_SYM                    { cg_skip_item(CG_PACK_SKIP, $1->number, $2->name); }
    | lval_expr pack_item_fmt
    | array pack_item_fmt
    | struct
    ;

pack_item_fmt
    : %empty
    | semicolon2 sexpr
    ;

/* ---- Databases ---------------------------------------------------------------------------- */

db_start
    : '(' lval_str_expr comma db_expr comma expr comma num_array
    ;

db_close
    : ')'                               { cg_sep(CG_RPAREN); }
    ;

db_expr
    : sexpr %expect 1
    | expr %expect 1
    ;

in_dset_list
    : in_dset_item %expect 1
    | in_dset_item comma in_dset_list
    ;

in_dset_item
    : R0 T_ICONST                       { cg_skip_count($1->token, $2->number, "ILLEGAL SKP VALUE"); }
    | T_ICONST T_SYM                    { cg_skip_item(CG_DSET_SKIP, $1->number, $2->name); }
    | lval_str_expr2
    | lval_num_expr
    | array
    | struct
    ;

in_data_set
    : R1                                { cg_context_word($1->token); }
    | R2                                { cg_context_word($1->token); }
    | R4 R2                             { cg_context_word($1->token); cg_context_word($2->token); }
    | R3                                { cg_context_word($1->token); } remote_list
    | R4 R3                             { cg_context_word($1->token); cg_context_word($2->token); } remote_list
    | R5                                { cg_context_word($1->token); } in_dset_use
    | R4 R5                             { cg_context_word($1->token); cg_context_word($2->token); } in_dset_use
    | R7 T_SYM                          { cg_context_word($1->token); cg_emit_struct($2->name); } in_dset_type_extends
    ;

in_dset_type_extends
    : %empty
    | R8 T_SYM                          { cg_context_word($1->token); cg_emit_struct($2->name); }
    ;

in_dset_use
    : in_dset_list
    | T_SYM AS T_SYM                    { cg_typed_struct($1->name, CG_AS, $3->name); }
    | T_SYM ':' T_SYM                   { cg_typed_struct($1->name, CG_OF_TYPE, $3->name); }
    ;

remote_list
    : lref
    | lref ',' { cg_sep(CG_COMMA); } remote_list
    ;

pred_list
    : pred_item %expect 1
    | pred_item semicolon pred_list
    ;

pred_item
    : db_expr pred_expr
    ;

pred_expr
    : %empty %expect 1
    | comma db_expr %expect 1
    | comma db_expr comma sexpr comma db_expr
    ;

wf_threads
    : %empty %expect 1
    | semicolon R2 { cg_context_word($2->token); } thread_list
    ;

/* Only the last thread is a bare expression; factored so that an error after it has one
 * reading. */
thread_list
    : db_expr thread_rest
    | db_expr ':' { cg_sep(CG_COLON); } expr comma thread_list
    | db_expr R1 { cg_context_word($2->token); } thread_link comma thread_list
    ;

thread_rest
    : %empty %expect 1
    | comma thread_list
    ;

thread_link
    : lval_num_expr
    | lval_str_expr2
    ;

sort_list
    : sort_item %expect 1
    | sort_item comma sort_list
    ;

sort_item
    : lval_num_expr des                 { cg_list_item(CG_MAX_SORT_ITEMS, "TOO MANY ITEMS"); }
    | lval_str_expr2 des                { cg_list_item(CG_MAX_SORT_ITEMS, "TOO MANY ITEMS"); }
    ;

des
    : %empty
    | R0                                { cg_context_word($1->token); }
    ;

/* ---- Report writer ------------------------------------------------------------------------ */

with_lines
    : %empty
    | R1 { cg_context_word($1->token); } expr R3   { cg_context_word($4->token); }
    ;

with_using
    : %empty
    | R4 { cg_context_word($1->token); } using
    ;

totals_mark
    : %empty                            { cg_totals_begin(); }
    ;

totals_list
    : totals_expr %expect 1
    | totals_expr comma totals_list
    ;

totals_expr
    : expr                              { cg_totals_item(); }
    ;

break_by
    : expr R0 { cg_context_word($2->token); } break_inc
    | sexpr R0                          { cg_context_word($2->token); }
    ;

break_inc
    : %empty
    | R5 { cg_context_word($1->token); } expr
    ;

/* ---- TRACE --------------------------------------------------------------------------------- */

trace_vars_mark
    : %empty                            { cg_trace_vars_begin(); }
    ;

trace_vitems
    : trace_var
    | trace_var ',' trace_vitems
    ;

trace_var
    : T_SYM                             { cg_trace_var($1->name, CG_NUM, CG_SCALAR); }
    | T_SYM '$'                         { cg_trace_var($1->name, CG_STR, CG_SCALAR); }
    | T_SYM '(' '*' ')'                 { cg_trace_var($1->name, CG_NUM, CG_ARRAY); }
    | T_SYM '$' '(' '*' ')'             { cg_trace_var($1->name, CG_STR, CG_ARRAY); }
    ;

/* ---- MAT ------------------------------------------------------------------------------------- */

mat_list
    : mat_litem %expect 1
    | mat_litem comma mat_list
    ;

mat_print
    : mat_litem %expect 1
    | mat_litem c_or_s
    | mat_litem c_or_s mat_print
    ;

mat_litem
    : T_SYM                             { cg_whole_array($1->name, CG_NUM); } mat_redim
    | T_SYM '$'                         { cg_whole_array($1->name, CG_STR); } mat_redim
    ;

mat
    : T_SYM '=' { cg_mat_target($1->name, CG_NUM); } mat_nrules
    | T_SYM '$' '=' { cg_mat_target($1->name, CG_STR); } mat_srules
    ;

mat_nrules
    : T_SYM                             { cg_mat(CG_MAT_COPY); cg_mat_array($1->name, CG_NUM); }
    | T_SYM mat_op '(' { cg_mat(CG_MAT_OP_EXPR); cg_mat_array($1->name, CG_NUM);
                                          cg_mat_op($2->number); } expr rparen
    | T_SYM mat_op2 T_SYM               { cg_mat(CG_MAT_OP); cg_mat_array($1->name, CG_NUM);
                                          cg_mat_op($2->number); cg_mat_array($3->name, CG_NUM); }
    | T_SYM '*' T_SYM                   { cg_mat(CG_MAT_PRODUCT); cg_mat_array($1->name, CG_NUM);
                                          cg_mat_op(CG_MUL); cg_mat_array($3->name, CG_NUM); }
    | R1 { cg_mat(CG_MAT_FILL); cg_context_word($1->token); } mat_redim
    | R0 '(' T_SYM ')'                  { cg_mat(CG_MAT_FUNCTION); cg_context_word($1->token);
                                          cg_mat_array($3->name, CG_NUM); }
    | '(' { cg_mat(CG_MAT_EXPR_OP); } expr rparen mat_rule1
    | T_SEC Rnn_ '(' T_SYM ')'          { cg_mat(CG_MAT_NUMERIC_FUNCTION); cg_context_word($1->token);
                                          cg_mat_array($4->name, CG_NUM); }
    ;

mat_rule1
    : %empty                            { cg_mat_mode(CG_MAT_EXPR); }
    | mat_op T_SYM                      { cg_mat_op($1->number); cg_mat_array($2->name, CG_NUM); }
    ;

mat_op
    : '*'                               { $$->number = CG_MUL; }
    | mat_op3
    ;

mat_op2
    : '.'                               { $$->number = CG_MAT_DOT; }
    | mat_op3
    ;

mat_op3
    : '+'                               { $$->number = CG_ADD; }
    | '-'                               { $$->number = CG_SUB; }
    | '/'                               { $$->number = CG_DIV; }
    | '='                               { $$->number = CG_EQ; }
    | LT                                { $$->number = CG_LT; }
    | LE                                { $$->number = CG_LE; }
    | GT                                { $$->number = CG_GT; }
    | GE                                { $$->number = CG_GE; }
    | '#'                               { $$->number = CG_NE; }
    | NE                                { $$->number = CG_NE; }
    ;

mat_srules
    : T_SYM '$'                         { cg_mat(CG_MAT_COPY); cg_mat_array($1->name, CG_STR); }
    | R1                                { cg_mat_string_fill($1->token); } mat_redim
    | '(' { cg_mat(CG_MAT_EXPR); } sexpr rparen
    ;

mat_redim
    : %empty
    | '(' { cg_sep(CG_DECL_OPEN); } mat_rlist rparen
    ;

mat_rlist
    : mat_ritem %expect 1
    | mat_ritem comma mat_rlist
    ;

mat_ritem
    : expr %expect 1
    | expr colon expr
    ;

/* ---- Other statement parts ------------------------------------------------------------------- */

dump_var
    : simple_svar                       { cg_fix_target(); }
    | num_array
    ;

dll_name
    : T_SYM                             { cg_emit_var($1->name, SYM_REAL, 0); }
    ;

load_dll
    : sexpr comma expr
    | expr
    ;

c_dlg_lval  : %empty %expect 2 | comma lval_num_expr ;
c_dlg_lsval : %empty %expect 1 | comma lval_str_expr ;

dlg_arg
    : expr
    | sexpr
    | str_array
    ;

dlg_larg
    : lval_expr
    | str_array
    ;

dlg_return
    : %empty %expect 7
    | semicolon lval_num_expr
    ;

xunpack
    : %empty
    | xpack_arg
    ;

xpack_arg
    : R1 { cg_context_word($1->token); } sexpr
    | R1 R3 { cg_context_word($1->token); cg_context_word($2->token); } remote_list
    | R2 { cg_context_word($1->token); } xp_var_list
    ;

xp_var_list
    : xp_var %expect 1
    | xp_var comma xp_var_list
    ;

xp_var
    : lval_str_expr2
    | lval_num_expr
    | array
    | struct
    ;

dlg_call
    : R1 { cg_context_word($1->token); } sexpr dlg_call_arg dlg_cretval dlg_return
    | R2 { cg_context_word($1->token); } sexpr comma sexpr dlg_call_arg dlg_cretval dlg_return
    ;

dlg_call_arg
    : %empty
    | '(' { cg_sep(CG_LPAREN); } dlg_carg_lst ')'   { cg_sep(CG_RPAREN); }
    ;

dlg_carg_lst
    : dlg_carg
    | dlg_carg comma dlg_carg_lst
    ;

dlg_carg
    : expr                              { cg_list_item(CG_MAX_DLG_ARGUMENTS, "TOO MANY ARGUMENTS"); }
    | sexpr                             { cg_list_item(CG_MAX_DLG_ARGUMENTS, "TOO MANY ARGUMENTS"); }
    ;

dlg_cretval
    : %empty %expect 2
    | comma lval_expr
    ;

%%
