#!/usr/bin/env python3
"""A fuzz target's smoke run, and its speed: the target runs the seeds and
their mutations (libFuzzer's -runs, -seed=1) and must find nothing, and its
executions per second of CPU time must reach the rate at which eight cores
make 100 million executions in an hour (docs/FUZZING.md).

Usage: fuzz_rate.py FUZZER ARGUMENT...   (the fuzzer's own arguments)
"""
import os
import re
import resource
import subprocess
import sys

# 100 million executions in 3600 s on eight cores, per core.
NEEDED_PER_SECOND = 100_000_000 / 3600 / 8


def main():
    command = sys.argv[1:] + ["-print_final_stats=1"]
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    output = run.stdout.decode("utf-8", "replace")
    name = os.path.basename(command[0])
    if run.returncode != 0:
        print(output[-6000:])
        print(f"FAIL: {name} ended with status {run.returncode}")
        return 1
    executed = re.search(r"stat::number_of_executed_units:\s*(\d+)", output)
    if not executed:
        print(output[-3000:])
        print(f"FAIL: {name} printed no count of its executions")
        return 1
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    rate = int(executed.group(1)) / max(cpu, 1e-3)
    verdict = "ok" if rate >= NEEDED_PER_SECOND else "FAIL"
    print(f"{verdict}: {name}: {executed.group(1)} executions in {cpu:.2f} s of CPU, "
          f"{rate:.0f} a second (at least {NEEDED_PER_SECOND:.0f} needed)")
    return 0 if verdict == "ok" else 1


if __name__ == "__main__":
    sys.exit(main())
