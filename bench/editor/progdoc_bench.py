#!/usr/bin/env python3
"""Times the program document core against store -n on the store benchmark's programs.

Usage: progdoc_bench.py STORE PROGDOC_BENCH

Each program is stored, then opened, compiled (F7) and saved in mode 3 by the document
core; leaving an edited line is timed per line. The aims: open at most 2 x store -n, F7
at most 3 x, save at most 3.5 x; leaving a line about the same at 3,000 and 30,000 lines.
"""
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "store"))

from store_bench import RUNS, ide_program, write  # noqa: E402
from store_bench import run as store_run  # noqa: E402

SIZES = (3000, 30000)


def in_turn(store, bench, source, stored, work):
    """Medians of store -n and of the document core's four times, the two run in turn."""
    store_times, core_times = [], []
    for _ in range(RUNS):
        store_times.append(store_run([store, "-n", source], work))
        out = subprocess.run([bench, stored, work], check=True, capture_output=True,
                             text=True).stdout
        core_times.append([float(v) for v in out.split()])
    return statistics.median(store_times), [statistics.median(t) for t in zip(*core_times)]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    store = os.path.abspath(sys.argv[1])
    bench = os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix="kest-progdoc-bench-") as work:
        print(f"{'lines':>6} {'store -n':>9} {'open':>9} {'ratio':>6} {'F7':>9} {'ratio':>6} "
              f"{'save':>9} {'ratio':>6} {'leave line':>11}")
        for size in SIZES:
            basic = ide_program(size)
            source = os.path.join(work, f"prog{size}.src")
            write(source, basic)
            subprocess.run([store, source], cwd=work, check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            stored = os.path.join(work, f"prog{size}.PROG")
            store_n, (opened, compiled, saved, leave) = in_turn(store, bench, source, stored, work)
            print(f"{size:>6} {store_n * 1000:>7.1f}ms {opened * 1000:>7.1f}ms "
                  f"{opened / store_n:>6.2f} {compiled * 1000:>7.1f}ms {compiled / store_n:>6.2f} "
                  f"{saved * 1000:>7.1f}ms {saved / store_n:>6.2f} {leave * 1e6:>9.1f}us")
        print("ratio: the document core's time over store -n's on the same program (aims: open 2, "
              "F7 3, save 3.5)")


if __name__ == "__main__":
    main()
