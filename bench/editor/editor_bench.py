#!/usr/bin/env python3
"""Times the editor view against store -n on the store benchmark's generated programs.

Usage: editor_bench.py STORE KESTIDE  (on a display: run under xvfb-run)

kestide opens a view and its editor probe lists the stored program into the view's text
with the IDE's colour codes, paints it into a bitmap, jumps to the end with line wrap on and
paints, then types one character into the middle line, undoes it and paints. The aims, on
30,000 lines: fill and first paint at most 2 x store -n; Ctrl+End at most 0.1 x; the typed
character at most 1/100 x, and about the same time at 3,000 lines.
"""
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "store"))

from store_bench import ide_program, write  # noqa: E402
from store_bench import run as store_run  # noqa: E402

SIZES = (3000, 30000)
RUNS = 7


def editor_run(kestide, work, stored, run):
    """Seconds of fill and paint, Ctrl+End and typed character of one start of kestide."""
    probe = os.path.join(work, f"probe{os.path.basename(stored)}-{run}")
    os.makedirs(probe)
    result = os.path.join(probe, "times.txt")
    write(os.path.join(probe, "steps.txt"), f"bench {stored} {result}\nunmodified\n")
    opened = os.path.join(probe, "view.txt")
    write(opened, "\n")
    env = {
        "HOME": work, "XDG_CONFIG_HOME": os.path.join(work, "config"),
        "XDG_STATE_HOME": os.path.join(work, "state"),
        "XDG_CONFIG_DIRS": os.path.join(work, "etc"),
        "KESTIDE_EDITOR_PROBE": probe, "KESTIDE_STATE_REPORT": probe,
        "DISPLAY": os.environ.get("DISPLAY", ""), "PATH": os.environ.get("PATH", ""),
    }
    if "XAUTHORITY" in os.environ:
        env["XAUTHORITY"] = os.environ["XAUTHORITY"]
    subprocess.run([kestide, opened], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=600, check=True)
    with open(result) as f:
        return [float(v) for v in f.read().split()]


def in_turn(store, kestide, work, source, stored):
    """Medians of store -n on the source and of the editor's three times on the stored
    program, the two run in turn."""
    store_times, editor_times = [], []
    for run in range(RUNS):
        store_times.append(store_run([store, "-n", source], work))
        editor_times.append(editor_run(kestide, work, stored, run))
    return statistics.median(store_times), [statistics.median(t) for t in zip(*editor_times)]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    store = os.path.abspath(sys.argv[1])
    kestide = os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix="kest-editor-bench-") as work:
        print(f"{'lines':>6} {'store -n':>9} {'fill+paint':>10} {'ratio':>6} {'Ctrl+End':>9} "
              f"{'ratio':>6} {'typed':>8} {'ratio':>7}")
        for size in SIZES:
            basic = ide_program(size)
            source = os.path.join(work, f"prog{size}.src")
            write(source, basic)
            subprocess.run([store, source], cwd=work, check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            stored = os.path.join(work, f"prog{size}.PROG")
            store_n, (fill, ctrl_end, typed) = in_turn(store, kestide, work, source, stored)
            print(f"{size:>6} {store_n * 1000:>7.1f}ms {fill * 1000:>8.1f}ms {fill / store_n:>6.2f} "
                  f"{ctrl_end * 1000:>7.2f}ms {ctrl_end / store_n:>6.3f} {typed * 1000:>6.2f}ms "
                  f"{typed / store_n:>7.4f}")
        print("ratio: the editor's time over store -n's on the same program (aims at 30000: "
              "fill 2, Ctrl+End 0.1, typed character 0.01)")


if __name__ == "__main__":
    main()
