"""Prints Google Benchmark JSON results as one table with each benchmark's
ratio to its baseline from the same run.

baselines.txt lines: <program> <benchmark> <baseline benchmark>, '#' comments;
a benchmark with several baselines gets a row for each.
A benchmark without a listed baseline shows its own 'ratio' counter if it
reports one (a program that times its baseline inside the benchmark)."""
import json
import pathlib
import sys


NANOSECONDS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def nanoseconds(run):
    return run["real_time"] * NANOSECONDS[run["time_unit"]]


def readable(ns):
    for unit, size in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= size:
            return f"{ns / size:.4g} {unit}"
    return f"{ns:.4g} ns"


def load_baselines(path):
    pairs = {}
    for line in pathlib.Path(path).read_text().splitlines():
        words = line.split("#", 1)[0].split()
        if len(words) == 3:
            pairs.setdefault((words[0], words[1]), []).append(words[2])
    return pairs


def main():
    pairs = load_baselines(sys.argv[1])
    rows = []
    for result in sys.argv[2:]:
        program = pathlib.Path(result).stem
        data = json.loads(pathlib.Path(result).read_text())
        runs = {b["name"]: b for b in data["benchmarks"] if b.get("run_type") == "iteration"}
        for name, run in runs.items():
            time = readable(nanoseconds(run))
            for baseline in pairs.get((program, name), [""]):
                if baseline in runs:
                    base = runs[baseline]
                    ratio = f"{nanoseconds(run) / nanoseconds(base):.2f}"
                elif baseline:
                    ratio = "missing"
                elif "ratio" in run:
                    baseline, ratio = "(own counter)", f'{run["ratio"]:.2f}'
                else:
                    ratio = ""
                rows.append((program, name, time, baseline, ratio))
    header = ("program", "benchmark", "time", "baseline", "ratio")
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(5)]
    for row in [header] + rows:
        print("  ".join(str(v).ljust(w) for v, w in zip(row, widths)).rstrip())


if __name__ == "__main__":
    main()
