#!/usr/bin/env python3
"""Times list and list -x against store on the same generated programs.

Usage: list_bench.py STORE LIST

The programs come from the generator of the store benchmark (bench/store/store_bench.py): a
main segment and SUB segments of 1,000 lines each, up to the line-number limit. Each is
stored in the tagged format, then listed plainly and with the cross-reference of every
class. The three commands run in turn in one loop; prints the median wall time of each, the ratios to store's time, the time per
line and list's peak resident memory; where valgrind is installed, also the ratios of the
instructions executed (callgrind).
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "store"))
# The store benchmark's program generator and timers.
from store_bench import RUNS, SIZES, instruction_ratio, paired, peak_memory, program  # noqa: E402


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    store, lister = (os.path.abspath(p) for p in sys.argv[1:3])
    with tempfile.TemporaryDirectory(prefix="kest-list-bench-") as work:
        print(f"list against store on the same program, medians of {RUNS} runs in turn")
        print(f"{'lines':>6} {'segs':>4} {'store -r 2':>10} {'list':>8} {'list -x':>8} "
              f"{'list/store':>10} {'-x/store':>8} {'Ir list':>7} {'Ir -x':>6} {'us/line':>8} "
              f"{'-x peak KiB':>11}")
        for size in SIZES:
            basic, _, segments = program(size)
            with open(os.path.join(work, "prog.src"), "w") as f:
                f.write(basic)
            storing = [store, "-r", "2", "-o", "prog", "prog.src"]
            stored, listed, xref = paired([storing, [lister, "prog"], [lister, "-x", "prog"]], work)
            peak = peak_memory([lister, "-x", "prog"], work)
            ir_list = instruction_ratio([lister, "prog"], storing, work)
            ir_xref = instruction_ratio([lister, "-x", "prog"], storing, work)
            print(f"{size:>6} {segments:>4} {stored * 1000:>8.1f}ms {listed * 1000:>6.1f}ms "
                  f"{xref * 1000:>6.1f}ms {listed / stored:>10.2f} {xref / stored:>8.2f} "
                  f"{ir_list:>7} {ir_xref:>6} {listed / size * 1e6:>8.2f} {peak:>11}")
        print("list/store and -x/store: listing time over store's time (aim: at most 1); "
              "Ir: the same ratios in instructions (callgrind); us/line: list time per line")


if __name__ == "__main__":
    main()
