#!/usr/bin/env python3
"""The speed goals side by side, from the JSON files the benchmarks of one `make bench` run
wrote (scripts/run-bench): the analysis of both axes of the longest run against numpy, the
longest-run file read and written, `table` over 100 files, File > Open in the window, and the
timing of a real tracking run (quiet and loaded, with and without real-time priority).
Usage: summary.py RESULT.json..."""
import json
import sys


def load(paths, whole_names=False):
    found = {}
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError):
            continue
        for bench in data.get("benchmarks", []):
            name = bench["name"] if whole_names else bench["name"].split("/")[0]
            found[name] = bench
    return found


def timing_rows(paths):
    """One row per timing run; the goal holds for the runs with priority granted."""
    runs = load(paths, whole_names=True)
    for load_arg, priority_arg in ((0, 0), (1, 0), (0, 1), (1, 1)):
        label = (f"timing, {'loaded' if load_arg else 'quiet'}, "
                 f"{'real-time' if priority_arg else 'normal'} priority")
        name = f"BM_RealTimeTiming/load:{load_arg}/priority:{priority_arg}"
        b = next((v for k, v in runs.items() if k.startswith(name + "/")), None)
        if not b or "late" not in b:
            row(label, "not measured in this run", "")
            continue
        goal = "goal 0 late, p99 < 0.1 ms" if priority_arg else "(no goal)"
        if priority_arg and not b.get("granted"):
            goal = "priority not granted"
        row(label, f"{b['late']:.0f} late, p99 {b['p99_dev_ms']:.2g} ms, {b['frames']:.0f} frames",
            goal)


def row(label, value, goal):
    print(f"  {label:<44} {value:<28} {goal}")


def main():
    found = load(sys.argv[1:])
    missing = "not measured in this run"
    print("Speed goals (best of the run; cores as the benchmark saw them)")
    a = found.get("BM_AnalyseBothAxesOfLongestRun")
    # Like with like: numpy's script computes the spectra and bin ratios, not the fits.
    if a and "numpy_ms" in a:
        row("spectra and bin ratios, both axes, 131072",
            f"{a['spectra_ms']:.1f} ms vs numpy {a['numpy_ms']:.1f} ms",
            f"ratio {a['numpy_ratio']:.2f} (goal <= 0.5)")
        row("  whole analysis (fits, score, rows copied)",
            f"{a['best_ms']:.1f} ms",
            f"ratio {a['analysis_ratio']:.2f} to the same numpy")
    else:
        row("spectra and bin ratios, both axes, 131072", missing, "goal <= 0.5 of numpy")
    for name, label in (("BM_LoadLongestRun", "longest-run file read"),
                        ("BM_CheckedLoadLongestRun", "longest-run file read, damage check"),
                        ("BM_SerialiseLongestRun", "longest-run file made in memory"),
                        ("BM_SaveLongestRun", "longest-run file written, flushed to disk")):
        b = found.get(name)
        value = f"{b['MB_per_s']:.0f} MB/s" if b and "MB_per_s" in b else missing
        row(label, value, "goal >= 200 MB/s")
    t = found.get("BM_TableOf100LongestRuns")
    if t:
        seconds = t["real_time"] / 1000.0 if t.get("time_unit") == "ms" else t["real_time"]
        row(f"table, 100 files of 1400 s, {t['cores']:.0f} cores",
            f"{seconds:.2f} s, {t['files_per_s_per_core']:.2f} files/s/core",
            "goal < 3 s on 15 cores")
    else:
        row("table, 100 files of 1400 s", missing, "goal < 3 s on 15 cores")
    o = found.get("BM_FileOpenOfLongestRunInTheWindow")
    if o:
        row("File > Open of the longest run, window shown", f"{o['real_time']:.0f} ms",
            "goal < 500 ms")
    else:
        row("File > Open of the longest run, window shown", missing, "goal < 500 ms")
    timing_rows(sys.argv[1:])


if __name__ == "__main__":
    main()
