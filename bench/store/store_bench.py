#!/usr/bin/env python3
"""Times store against luac5.4 -p on generated programs of the same number of statements.

Usage: store_bench.py STORE [LUAC]

The BASIC program is a main segment and SUB segments of 1,000 lines each (assignments with
expressions, IF/THEN, FOR/NEXT, PRINT lists with strings, GOSUB, CALL, DIM, string
concatenation), numbered automatically, for 3,000, 10,000 and 30,000 lines. The Lua file
has one similar statement per BASIC line, each SUB a function. The tools compared run in
turn in one loop and each one's median wall time counts, so that the machine's load falls on
both alike. Prints those times, with and without each tool's start-up time, their ratio, the
time per line, the peak resident memory of store and the size of the program image. Needs GNU time for the memory figures. Where valgrind is installed it also prints the
ratio of the instructions each tool executes (callgrind), which a loaded machine does not
blur.
"""
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LINES_PER_SEGMENT = 1000
SIZES = (3000, 10000, 30000)
RUNS = 10
TIME = "/usr/bin/time"  # GNU time

NUMBERS = [f"{base}{k}" for base in ("Amt", "Qty", "Price", "Total", "Cnt", "Rate", "Sum", "Idx")
           for k in range(5)]
STRINGS = [f"{base}{k}" for base in ("Name", "Addr", "City", "Msg") for k in range(3)]


def pick(pool, i, step):
    return pool[(i * step) % len(pool)]


def body_statement(seg, i, first_line, segments):
    """The i-th statement of a segment body: a (BASIC, Lua) pair, or a list of pairs."""
    a, b, c, d, e = (pick(NUMBERS, i + k, s) for k, s in enumerate((1, 3, 7, 11, 13)))
    s1, s2, s3 = (pick(STRINGS, i + k, s) for k, s in enumerate((1, 5, 7)))
    la, lb, lc, ld, le = (n.lower() for n in (a, b, c, d, e))
    ls1, ls2, ls3 = (n.lower() for n in (s1, s2, s3))
    target = first_line + 1 + i % 50
    callee = (seg + i) % segments or 1
    kind = i % 11
    if kind == 0:
        return [(f"{a}={b}+{c}*{d}-{e}/2", f"{la} = {lb} + {lc}*{ld} - {le}/2")]
    if kind == 1:
        return [(f"IF {a}>{i % 90 + 10} THEN {b}={b}+1", f"if {la} > {i % 90 + 10} then {lb} = {lb} + 1 end")]
    if kind == 2:
        return [(f"FOR I={i % 3 + 1} TO {i % 20 + 5}", f"for i={i % 3 + 1},{i % 20 + 5} do"),
                (f"{a}={a}+I*{b}", f"{la} = {la} + i*{lb}"),
                ("NEXT I", "end")]
    if kind == 3:
        return [(f'PRINT "Total:";{a},"Count:";{b};"{s1}"',
                 f'print("Total:", {la}, "Count:", {lb}, "{s1}")')]
    if kind == 4:
        return [(f"GOSUB {target}", "helper()")]
    if kind == 5:
        return [(f"CALL Proc{callee}({a},{b},{s1}$)", f"proc{callee}({la}, {lb}, {ls1})")]
    if kind == 6:
        return [(f'{s1}$={s2}$&" "&{s3}$', f'{ls1} = {ls2} .. " " .. {ls3}')]
    if kind == 7:
        return [(f"IF {a}<{b} AND {c}>=0 THEN GOSUB {target}",
                 f"if {la} < {lb} and {lc} >= 0 then helper() end")]
    if kind == 8:
        return [(f"DIM Tab{seg}x{i}({i % 50 + 10})", f"tab{seg}x{i} = {{}}")]
    if kind == 9:
        return [(f"{a}=({b}+{c})*({d}-{e})", f"{la} = ({lb}+{lc})*({ld}-{le})")]
    return [(f"{c}={d}*1.05+{e}*0.25-12.5", f"{lc} = {ld}*1.05 + {le}*0.25 - 12.5")]


def segment(seg, first_line, segments):
    """The lines of one segment as (BASIC, Lua) pairs: a SUB and its function, or the main part."""
    if seg == 0:
        lines = []
        close = ("END", "do return end")
    else:
        lines = [(f"SUB Proc{seg}(A,B,C$)", f"function proc{seg}(a, b, c)")]
        close = ("SUBEND", "end")
    i = 0
    while len(lines) < LINES_PER_SEGMENT - 1:
        for pair in body_statement(seg, i, first_line, segments):
            if len(lines) < LINES_PER_SEGMENT - 1:
                lines.append(pair)
        i += 1
    # A FOR cut short at the end of the segment is closed before the segment ends.
    if lines[-1][0].startswith("FOR "):
        lines[-1] = ("STOP", "do return end")
    elif lines[-2][0].startswith("FOR "):
        lines[-1] = ("NEXT I", "end")
    lines.append(close)
    return lines


def program(line_count):
    segments = line_count // LINES_PER_SEGMENT
    pairs = []
    for seg in range(segments):
        pairs += segment(seg, len(pairs) + 1, segments)
    pairs.append(("", "function helper() end"))
    basic = "\n".join(p[0] for p in pairs[:-1]) + "\n"
    lua = "\n".join(p[1] for p in pairs) + "\n"
    return basic, lua, segments


def ide_program(line_count):
    """The generated program as the IDE takes it: the IDE compiles programs without
    line-number references."""
    basic, _, _ = program(line_count)
    return re.sub(r"\b(GOSUB|GOTO) (\d+)", r"PRINT \2", basic)


def run(command, cwd):
    """Wall time of one run in seconds."""
    start = time.perf_counter()
    done = subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed:\n{done.stderr.decode(errors='replace')}")
    return elapsed


def cpu_time(command, cwd):
    """Processor time (user and system) of one run in seconds: the time the run itself took,
    which other programs on a loaded machine lengthen less than its wall time."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    run(command, cwd)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def best(command, cwd):
    return min(run(command, cwd) for _ in range(RUNS))


def paired(commands, cwd, clock=run):
    """Median times of the commands (wall times, or those clock measures), run in turn RUNS
    times in one loop."""
    times = [[] for _ in commands]
    for _ in range(RUNS):
        for command, taken in zip(commands, times):
            taken.append(clock(command, cwd))
    return [statistics.median(taken) for taken in times]


def peak_memory(command, cwd):
    """Peak resident memory in KiB, measured by GNU time (a child of this process would
    count this process's own memory too)."""
    report = os.path.join(cwd, "time.out")
    run([TIME, "-f", "%M", "-o", report] + command, cwd)
    with open(report) as f:
        return int(f.read().split()[-1])


def instructions(command, cwd):
    """Instructions executed by one run, counted by callgrind; None without valgrind."""
    if shutil.which("valgrind") is None:
        return None
    done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + command,
                          cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    found = re.search(rb"Collected : (\d+)", done.stderr)
    return int(found.group(1)) if found else None


def instruction_ratio(command, reference, cwd):
    """The ratio of the instructions of two commands as text, '-' when they cannot be counted."""
    mine, theirs = instructions(command, cwd), instructions(reference, cwd)
    return f"{mine / theirs:.2f}" if mine and theirs else "-"


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    store = os.path.abspath(sys.argv[1])
    luac = sys.argv[2] if len(sys.argv) > 2 else "luac5.4"
    with tempfile.TemporaryDirectory(prefix="kest-store-bench-") as work:
        write(os.path.join(work, "one.src"), "10 A=1\n")
        write(os.path.join(work, "one.lua"), "a = 1\n")
        store_start, luac_start = paired([[store, "-n", "one.src"], [luac, "-p", "one.lua"]], work)
        baseline = peak_memory([store, "-n", "one.src"], work)
        one_ir = instruction_ratio([store, "-n", "one.src"], [luac, "-p", "one.lua"], work)
        print(f"store against {luac} -p, medians of {RUNS} runs in turn. One-line program: store "
              f"{store_start * 1000:.1f} ms, {baseline} KiB; luac {luac_start * 1000:.1f} ms; "
              f"ratio {store_start / luac_start:.2f}, instructions {one_ir}")
        print(f"{'lines':>6} {'segs':>4} {'store -n':>9} {'store -r 2':>10} {'luac -p':>8} {'ratio':>6} "
              f"{'net ratio':>9} {'Ir ratio':>8} {'us/line':>8} {'luac us/line':>12} {'peak KiB':>9} "
              f"{'image KiB':>9} {'growth/image':>12}")
        for size in SIZES:
            basic, lua, segments = program(size)
            write(os.path.join(work, "prog.src"), basic)
            write(os.path.join(work, "prog.lua"), lua)
            store_n, luac_p = paired([[store, "-n", "prog.src"], [luac, "-p", "prog.lua"]], work)
            store_r2 = best([store, "-r", "2", "-o", "prog", "prog.src"], work)
            peak = peak_memory([store, "-r", "2", "-o", "prog", "prog.src"], work)
            image = os.path.getsize(os.path.join(work, "prog.PROG"))
            ir = instruction_ratio([store, "-n", "prog.src"], [luac, "-p", "prog.lua"], work)
            store_net = store_n - store_start
            luac_net = luac_p - luac_start
            print(f"{size:>6} {segments:>4} {store_n * 1000:>7.1f}ms {store_r2 * 1000:>8.1f}ms "
                  f"{luac_p * 1000:>6.1f}ms {store_n / luac_p:>6.2f} {store_net / luac_net:>9.2f} "
                  f"{ir:>8} {store_net / size * 1e6:>8.2f} {luac_net / size * 1e6:>12.2f} {peak:>9} "
                  f"{image / 1024:>9.0f} {(peak - baseline) * 1024 / image:>12.2f}")
        print("ratio: store -n time over luac -p time; net: less each tool's one-line time; "
              "Ir ratio: store -n instructions over luac -p instructions (callgrind); us/line: net time per line; growth/image: store -r 2's peak memory above the "
              "one-line run, over the size of the program image")


if __name__ == "__main__":
    main()
