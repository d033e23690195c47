#!/usr/bin/env python3
"""The speed goals side by side, from the JSON files the benchmarks of one `make bench` run
wrote (scripts/run-bench): the analysis of both axes of the longest run against numpy, the
longest-run file read and written, `table` over 100 files, and File > Open in the window.
Usage: summary.py RESULT.json..."""
import json
import sys


def load(paths):
    found = {}
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError):
            continue
        for bench in data.get("benchmarks", []):
            found[bench["name"].split("/")[0]] = bench
    return found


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
                        ("BM_SaveLongestRun", "longest-run file written")):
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


if __name__ == "__main__":
    main()
