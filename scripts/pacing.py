#!/usr/bin/env python3
"""Balance table: plays every map headless with the idle and the kite bot over a few seeds
and prints, per map and seed, how the run paced.

  scripts/pacing.py [--horde build/release/horde] [--maps 0-9] [--seeds 11,12,13] [--data-dir DIR]

Columns: idle result and first fall (game seconds), kite first level-up, kite level at 5 and
10 minutes, kite result and first fall, foes alive at 2, 5 and 10 minutes and most foes
alive at once (kite run).
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile


def play(horde, data_dir, map_index, seed, bot, work):
    tag = f"m{map_index}_s{seed}_{bot}"
    report = os.path.join(work, tag + ".json")
    trace = os.path.join(work, tag + ".jsonl")
    args = [horde, "--headless", "--map", str(map_index), "--seed", str(seed), "--bot", bot,
            "--report", report, "--trace", trace, "--profile-dir", os.path.join(work, tag + "_profile")]
    if data_dir:
        args += ["--data-dir", data_dir]
    subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    with open(report) as f:
        r = json.load(f)
    events = []
    with open(trace) as f:
        for line in f:
            events.append(json.loads(line))
    return r, events


def first_fall(events):
    for e in events:
        if e["ev"] in ("hero_died",):
            return e["t"]
    return None


def level_at(events, seconds):
    level = 1
    for e in events:
        if e["ev"] == "level_up" and e["t"] <= seconds:
            level = e["level"]
    return level


def alive_at(events, seconds):
    alive = 0
    for e in events:
        if e["ev"] == "enemy_die" and e["t"] <= seconds:
            alive = e.get("alive", 0)
    return alive


def first_level_up(events):
    for e in events:
        if e["ev"] == "level_up":
            return e["t"]
    return None


def fmt(v):
    if v is None:
        return "-"
    if isinstance(v, float):
        return f"{v:.0f}"
    return str(v)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--horde", default="build/release/horde")
    p.add_argument("--maps", default="0-9")
    p.add_argument("--seeds", default="11,12,13")
    p.add_argument("--data-dir", default="")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    a = p.parse_args()
    lo, _, hi = a.maps.partition("-")
    maps = list(range(int(lo), int(hi or lo) + 1))
    seeds = [int(s) for s in a.seeds.split(",")]
    work = tempfile.mkdtemp(prefix="pacing-")
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for m in maps:
            for s in seeds:
                for bot in ("idle", "kite"):
                    jobs[(m, s, bot)] = pool.submit(play, a.horde, a.data_dir, m, s, bot, work)
    print("| map | seed | idle result | idle first fall s | kite 1st level-up s | kite level 5 min | "
          "kite level 10 min | kite result | kite first fall s | foes alive at 2 / 5 / 10 min | most foes alive |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for m in maps:
        for s in seeds:
            ir, ie = jobs[(m, s, "idle")].result()
            kr, ke = jobs[(m, s, "kite")].result()
            row = [m, s, f"{ir['result']} at {ir['clock_seconds']}", first_fall(ie), first_level_up(ke),
                   level_at(ke, 300), level_at(ke, 600), f"{kr['result']} at {kr['clock_seconds']}",
                   first_fall(ke), " / ".join(str(alive_at(ke, t)) for t in (120, 300, 600)),
                   kr.get("max_alive")]
            print("| " + " | ".join(fmt(v) for v in row) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
