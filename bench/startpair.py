#!/usr/bin/env python3
"""Two builds of the cold-start program side by side, with the bare SDL process as the reference.

Each round runs a later start (a data folder that a first start has made) of every program given,
then the bare process, in turn, so that the machine's load falls on all alike. Printed per program:
the median and spread of launch to exit, its ratio to the bare process, and the dynamic loader's
count of libraries and relocations (LD_DEBUG=statistics and LD_DEBUG=files, one run each).

    bench/startpair.py [--runs N] BEFORE AFTER [MORE...]

BEFORE, AFTER: lamplight-coldstart programs (copies kept from two builds).
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BARE = os.path.join(ROOT, "build", "release", "bin", "lamplight-bare-sdl")
FONT = os.path.join(ROOT, "Assets", "App", "Font", "Quicksand-Medium.ttf")


def run(cmd, env):
    start = time.perf_counter()
    done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    ms = (time.perf_counter() - start) * 1000
    if done.returncode != 0:
        sys.exit(f"{cmd[0]} failed ({done.returncode}):\n{done.stderr}")
    return ms


def loader(cmd, env):
    """Libraries loaded and relocations done, as the dynamic loader counts them."""
    files = subprocess.run(cmd, env=dict(env, LD_DEBUG="files"), stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, text=True).stderr
    stats = subprocess.run(cmd, env=dict(env, LD_DEBUG="statistics"), stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, text=True).stderr
    libraries = len(set(re.findall(r"file=(\S+) \[0\];  needed by", files)))

    def number(label):
        m = re.search(r"^\s*\d+:\s+" + label + r":\s+(\d+)", stats, re.M)
        return int(m.group(1)) if m else -1
    return libraries, number("number of relocations"), number("number of relative relocations")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    for exe in args.programs + [BARE]:
        if not os.access(exe, os.X_OK):
            sys.exit(f"{exe} missing")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    data = tempfile.mkdtemp(prefix="lamplight-startpair-")
    try:
        folders = {}
        for exe in args.programs:  # a first start each, so that every later start finds its records
            folders[exe] = os.path.join(data, str(len(folders)))
            os.makedirs(folders[exe])
            run([exe, folders[exe]], env)
        walls = {exe: [] for exe in args.programs}
        bare = []
        for _ in range(args.runs):
            for exe in args.programs:
                walls[exe].append(run([exe, folders[exe]], env))
            bare.append(run([BARE, FONT], env))
        b = statistics.median(bare)
        print(f"bare SDL process: median {b:.1f} ms (min {min(bare):.1f}, max {max(bare):.1f}), {args.runs} runs;"
              f" loader: %d libraries, %d symbol and %d relative relocations" % loader([BARE, FONT], env))
        for exe in args.programs:
            w = walls[exe]
            print(f"{exe}: later start median {statistics.median(w):.1f} ms (min {min(w):.1f}, max {max(w):.1f});"
                  f" ratio to bare {statistics.median(w) / b:.2f};"
                  f" loader: %d libraries, %d symbol and %d relative relocations" % loader([exe, folders[exe]], env))
    finally:
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
