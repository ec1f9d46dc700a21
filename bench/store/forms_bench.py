#!/usr/bin/env python3
"""Times store against luac5.4 -p statement form by statement form, and on a mixed program.

Usage: forms_bench.py STORE LIST [LUAC]

Each program has a main segment and SUB segments of up to 1,000 lines, every body line of
one statement form (or of all forms in turn: the mixed program); a form of several lines
(SELECT ... END SELECT) is never cut by the end of a segment. The Lua file has one like
statement per BASIC line, each SUB a function. For each form it prints, for about 30,000
lines: the median processor times (user and system: a loaded machine stretches wall times
far more) of store -n and luac -p run in turn and their ratio, the ratio of the instructions
they execute (callgrind, where valgrind is installed), the time per line net of start-up at
about 3,000 and 30,000 lines and how much it grows (in time and in instructions), the ratio
for a program of one statement of the form, and the times of list and list -x over the time
of store -r 2, which writes the file they read.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The store benchmark's name pools and timers.
from store_bench import NUMBERS, RUNS, STRINGS, cpu_time, instructions, paired, pick, write  # noqa: E402

LINES_PER_SEGMENT = 1000
SMALL, LARGE = 3000, 30000
ARRAYS = ("DIM Tab(20),Ma(3,3),Mb(3,3),Mc(3,3)", "tab = {} ma = {} mb = {} mc = {}")
USER_FN = ("DEF FNCalc(X,Y)=X*Y+1", "function fncalc(x, y) return x*y + 1 end")

# name, the lines that open each segment, and the variants of the body taken in turn: each
# a group of (BASIC, Lua) templates over the fields of fields().
FORMS = [
    ("assignment", [], [[("{a}={b}+{c}*7-({d}/3)", "{la} = {lb} + {lc}*7 - ({ld}/3)")]]),
    ("IF with AND", [], [[("IF {a}>1 AND {b}<7 THEN {a}={a}+1",
                           "if {la} > 1 and {lb} < 7 then {la} = {la} + 1 end")]]),
    ("PRINT USING", [], [[('PRINT USING "###.##";{a}', 'print(string.format("%6.2f", {la}))')]]),
    ("CALL", [], [[("CALL Proc{callee}({a},{b},{s1}$)", "proc{callee}({la}, {lb}, {ls1})")]]),
    ("numeric functions", [], [
        [("{a}=ABS({b}-{c})+SQR(7)", "{la} = math.abs({lb}-{lc}) + math.sqrt(7)")],
        [("{a}=INT({b}/3)+MAX({b},{c})", "{la} = math.floor({lb}/3) + math.max({lb}, {lc})")]]),
    ("string functions", [], [
        [('{s1}$="Value "&VAL$({a})', '{ls1} = "Value " .. tostring({la})')],
        [("{s1}$=TRIM$({s2}$)&CHR$(65)", "{ls1} = trim({ls2}) .. string.char(65)")],
        [('{a}=LEN({s1}$)+POS({s1}$,"x")', '{la} = #{ls1} + {ls1}:find("x")')]]),
    ("substring", [], [[("{s1}$={s2}$[2,5]", "{ls1} = {ls2}:sub(2, 5)")]]),
    ("array element", [ARRAYS], [[("Tab({j})=Tab({k})+1", "tab[{j}] = tab[{k}] + 1")]]),
    ("file I/O", [], [
        [('ASSIGN #1 TO "Data{j}"', 'f = io.open("data{j}")')],
        [("PRINT #1,{k};{a},{s1}$", "f:write({la}, {ls1})")],
        [("READ #1,{k};{a},{b}", '{la}, {lb} = f:read("n", "n")')]]),
    ("MAT", [ARRAYS], [
        [("MAT Ma=Mb+Mc", "matadd(ma, mb, mc)")], [("MAT Ma=TRN(Mb)", "mattrn(ma, mb)")],
        [("MAT Ma=(2)*Mb", "matscale(ma, 2, mb)")], [("MAT Mc=CON", "matcon(mc)")]]),
    ("SELECT/CASE", [], [[
        ("SELECT {a}", "v = {la}"),
        ("CASE 1,2", "if v == 1 or v == 2 then"),
        ("{b}={b}+1", "{lb} = {lb} + 1"),
        ("CASE 3 TO 5", "elseif v >= 3 and v <= 5 then"),
        ("{b}={b}-1", "{lb} = {lb} - 1"),
        ("CASE ELSE", "else"),
        ("{b}=0", "{lb} = 0"),
        ("END SELECT", "end")]]),
    ("DEF FN", [], [[("DEF FNS{seg}x{i}(X)=X*2+1", "function fns{seg}x{i}(x) return x*2 + 1 end")]]),
    ("user functions", [USER_FN], [[("{a}=FNCalc({b},{j})+1", "{la} = fncalc({lb}, {j}) + 1")]]),
]
# Every variant of every form in turn.
MIXED = ("mixed program", [ARRAYS, USER_FN], [variant for form in FORMS for variant in form[2]])


def fields(i, seg, segments):
    """The values the templates of the i-th turn of a segment take."""
    numbers = [pick(NUMBERS, i + k, s) for k, s in enumerate((1, 3, 7, 11))]
    strings = [pick(STRINGS, i + k, s) for k, s in enumerate((1, 5))]
    values = dict(zip(("a", "b", "c", "d", "s1", "s2"), numbers + strings))
    values.update({f"l{key}": value.lower() for key, value in values.items()})
    values.update(i=i, seg=seg, callee=(seg + i) % segments or 1, j=i % 20 + 1, k=(i * 7) % 20 + 1)
    return values


def group(form, i, seg, segments):
    """The (BASIC, Lua) lines of the i-th turn of a segment."""
    variants = form[2]
    values = fields(i // len(variants), seg, segments)
    return [(basic.format(**values), lua.format(**values)) for basic, lua in variants[i % len(variants)]]


def segment(seg, segments, form):
    """The lines of one segment as (BASIC, Lua) pairs: a SUB and its function, or the main part."""
    if seg == 0:
        lines, close = [], ("END", "do return end")
    else:
        lines, close = [(f"SUB Proc{seg}(A,B,C$)", f"function proc{seg}(a, b, c)")], ("SUBEND", "end")
    lines += form[1]
    for i in range(LINES_PER_SEGMENT):
        turn = group(form, i, seg, segments)
        if len(lines) + len(turn) > LINES_PER_SEGMENT - 1:
            break
        lines += turn
    return lines + [close]


def program(line_count, form):
    """The BASIC and Lua texts and the number of BASIC lines. The Lua file also defines the
    helpers that stand for the BASIC built-ins without a Lua twin."""
    segments = line_count // LINES_PER_SEGMENT
    pairs = [p for seg in range(segments) for p in segment(seg, segments, form)]
    helpers = ["function trim(s) return s end"] + [
        f"function {name}(...) end" for name in ("matadd", "mattrn", "matscale", "matcon")]
    basic = "\n".join(p[0] for p in pairs) + "\n"
    lua = "\n".join([p[1] for p in pairs] + helpers) + "\n"
    return basic, lua, len(pairs)


def one_statement(form):
    """A program of the form's first statement alone, with the lines it needs before it."""
    pairs = form[1] + group(form, 0, 0, 2)
    return "\n".join(p[0] for p in pairs) + "\n", "\n".join(p[1] for p in pairs) + "\n"


def write_program(work, name, basic, lua):
    write(os.path.join(work, f"{name}.src"), basic)
    write(os.path.join(work, f"{name}.lua"), lua)


def ratio_text(mine, theirs):
    return f"{mine / theirs:.2f}" if mine and theirs else "-"


def measure(work, tools, form):
    """One row of the table. Every timed command of the row runs in one loop, so that the
    machine's load falls on all alike."""
    store, lister, luac = tools
    write_program(work, "one", *one_statement(form))
    lines = {}
    for name, size in (("small", SMALL), ("large", LARGE)):
        basic, lua, lines[name] = program(size, form)
        write_program(work, name, basic, lua)
    storing = [store, "-r", "2", "-o", "large", "large.src"]
    commands = [[store, "-n", "start.src"], [store, "-n", "small.src"], [store, "-n", "large.src"],
                [luac, "-p", "large.lua"], [store, "-n", "one.src"], [luac, "-p", "one.lua"]]
    start, small, large, luac_large, one, luac_one = paired(commands, work, cpu_time)
    stored, listed, xref = paired([storing, [lister, "large"], [lister, "-x", "large"]], work, cpu_time)
    per_line = [(t - start) / lines[name] * 1e6 for t, name in ((small, "small"), (large, "large"))]
    ir = {name: instructions([store, "-n", f"{name}.src"], work) for name in lines}
    ir_growth = (ratio_text(ir["large"] * lines["small"], ir["small"] * lines["large"])
                 if None not in ir.values() else "-")
    ir_ratio = ratio_text(ir["large"], instructions([luac, "-p", "large.lua"], work))
    return (f"{form[0]:<18} {lines['large']:>6} {large * 1000:>7.1f}ms {luac_large * 1000:>6.1f}ms "
            f"{large / luac_large:>6.2f} {ir_ratio:>8} {per_line[0]:>8.2f} {per_line[1]:>8.2f} "
            f"{per_line[1] / per_line[0]:>6.2f} {ir_growth:>9} {one / luac_one:>8.2f} "
            f"{listed / stored:>10.2f} {xref / stored:>8.2f}")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    store, lister = (os.path.abspath(p) for p in sys.argv[1:3])
    luac = sys.argv[3] if len(sys.argv) > 3 else "luac5.4"
    with tempfile.TemporaryDirectory(prefix="kest-forms-bench-") as work:
        write(os.path.join(work, "start.src"), "10 A=1\n")
        print(f"store against {luac} -p by statement form, processor-time medians of {RUNS} runs in turn")
        print(f"{'form':<18} {'lines':>6} {'store -n':>9} {'luac -p':>8} {'ratio':>6} {'Ir ratio':>8} "
              f"{'us/l 3k':>8} {'us/l 30k':>8} {'growth':>6} {'Ir growth':>9} {'one-line':>8} {'list/store':>10} "
              f"{'-x/store':>8}")
        for form in FORMS + [MIXED]:
            print(measure(work, (store, lister, luac), form), flush=True)
        print("ratio: store -n time over luac -p time at about 30,000 lines (aim: at most 0.8); "
              "Ir ratio: the same in instructions (callgrind); us/l: store's time per line less "
              "its start-up, at about 3,000 and 30,000 lines; growth: the second over the first "
              "(aim: flat), Ir growth: the same in instructions; one-line: the ratio for one statement of the form (aim: at most 1); "
              "list/store, -x/store: listing time over store -r 2's time (aim: at most 1)")


if __name__ == "__main__":
    main()
