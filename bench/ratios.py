#!/usr/bin/env python3
"""Runs the benchmark binary several times and prints each ratio of the cost issue: every ratio
is taken within one run (the machine is shared and noisy; within a run the repetitions of all
benchmarks are interleaved), and the median over the runs is printed beside the lowest and
highest.

  bench/ratios.py build/bench/breko_bench [runs] [extra benchmark flags...]
"""
import json, statistics, subprocess, sys

def one_run(binary, flags):
    # Within a run the benchmarks' repetitions are interleaved at random, so that a change in
    # the machine's load falls on all of them alike; each figure is the median repetition.
    out = subprocess.run([binary, "--benchmark_format=json", "--benchmark_min_time=0.1",
                          "--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
                          "--benchmark_report_aggregates_only=true", *flags],
                         check=True, capture_output=True, text=True).stdout
    return {b["run_name"].replace("/real_time", ""): b for b in json.loads(out)["benchmarks"]
            if b.get("aggregate_name") == "median"}

def rate(b):
    return b.get("items_per_second")

PROGRAMS = ["CountingLoop", "ArithmeticLoop", "CountingLoopWithOutput"]
MODES = ["bin", "symb", "dec"]

def ratios(run):
    r = {}
    def put(name, value):
        if value is not None:
            r[name] = value
    for prog in PROGRAMS:
        bare_loop = rate(run[f"BM_BareInterpreterLoop/{prog}"])
        bare_step = rate(run[f"BM_BareStep/{prog}"])
        put(f"{prog}: bare loop, M instr/s", bare_loop / 1e6)
        put(f"{prog}: bare step / bare loop", bare_step / bare_loop)
        put(f"{prog}: breko run loop / bare loop", rate(run[f"BM_BatchRunLoop/{prog}"]) / bare_loop)
        for variant in ["BM_RunFullDisplay", "BM_RunFullDisplayPresented"]:
            for mode in MODES:
                b = run.get(f"{variant}/{prog}_{mode}")
                if b:
                    label = "Run presented" if variant.endswith("Presented") else "Run"
                    put(f"{prog}: {label} {mode} / bare step", rate(b) / bare_step)
                    put(f"{prog}: {label} {mode} / bare loop", rate(b) / bare_loop)
    empty = run["BM_ProcessEmptyProgram"]
    for name in ["BM_ProcessVersion", "BM_ProcessAsm201", "BM_ProcessTerminalTitleScreen",
                 "BM_ProcessBatchRunWaiting"]:
        b = run.get(name)
        if b and "error_occurred" not in b:
            put(f"{name} / empty program (time)", b["real_time"] / empty["real_time"])
            put(f"{name}, ms", b["real_time"])
            for counter in ["rss_kB", "process_threads"]:
                if counter in b:
                    put(f"{name}, {counter}", b[counter])
    put("BM_ProcessEmptyProgram, ms", empty["real_time"])
    return r

def main():
    binary = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    flags = sys.argv[3:]
    table = {}
    for _ in range(runs):
        for name, value in ratios(one_run(binary, flags)).items():
            table.setdefault(name, []).append(value)
    width = max(len(n) for n in table)
    print(f"{'':{width}}  {'median':>9} {'low':>9} {'high':>9}   ({runs} runs)")
    for name, values in table.items():
        print(f"{name:{width}}  {statistics.median(values):9.3f} {min(values):9.3f} {max(values):9.3f}")

if __name__ == "__main__":
    main()
