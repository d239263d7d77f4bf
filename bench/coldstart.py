#!/usr/bin/env python3
"""Cold start of the game beside a bare SDL process, in the release build, headless.

The game (lamplight-coldstart) starts as a player's first start does (Release environment, the
built package, a fresh data folder) and ends at its first interactive screen: start-up chain
finished, loading screen closed, input live. The bare process (lamplight-bare-sdl) opens the same
offscreen software renderer, loads the same font and draws one frame. Both are timed from launch
to exit, alternately, RUNS times each (default 11); the medians and their ratio are printed.
A later start is also run drawing every frame (as headless runs did before they drew only the
frames looked at), with its CPU time beside the usual one. Then first and later starts run again
with --steps, and the median time of each stretch of the start is printed, from the launch
(before main(): loading the program and its libraries) to the process's end.

    cmake --preset release && cmake --build --preset release -j 4
    bench/coldstart.py [RUNS]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BIN = os.path.join(ROOT, "build", "release", "bin")
GAME = os.path.join(BIN, "lamplight-coldstart")
BARE = os.path.join(BIN, "lamplight-bare-sdl")
FONT = os.path.join(ROOT, "Assets", "App", "Font", "Quicksand-Medium.ttf")


def timed(cmd, env, cpu=None):
    before = os.times()
    start = time.perf_counter()
    done = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    elapsed = (time.perf_counter() - start) * 1000
    after = os.times()
    if done.returncode != 0:
        sys.exit(f"{cmd[0]} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    if cpu is not None:
        cpu.append((after.children_user + after.children_system - before.children_user - before.children_system) * 1000)
    return elapsed, done.stdout.strip()


def report(label, walls, readies, frames, bare):
    g = statistics.median(walls)
    print(f"{label}: launch to exit median {g:.1f} ms (min {min(walls):.1f}, max {max(walls):.1f}); "
          f"ready in-process median {statistics.median(readies):.1f} ms; {frames}; "
          f"ratio to bare SDL {g / bare:.2f}")


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 11
    for exe in (GAME, BARE):
        if not os.access(exe, os.X_OK):
            sys.exit(f"{exe} missing: build the release preset first")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    first, first_ready, second, second_ready, bare = [], [], [], [], []
    drawn, drawn_ready = [], []
    cpu = {"first": [], "later": [], "drawn": [], "bare": []}
    frames = {}
    for _ in range(runs):
        data = tempfile.mkdtemp(prefix="lamplight-coldstart-")
        try:
            # The first start on a fresh folder (creates the records), then later starts on it.
            for label, walls, readies, extra in (("first", first, first_ready, []), ("later", second, second_ready, []),
                                                 ("drawn", drawn, drawn_ready, ["--draw-every-frame"])):
                ms, out = timed([GAME, data] + extra, env, cpu[label])
                fields = out.split()
                walls.append(ms)
                readies.append(float(fields[fields.index("ready") + 1]))
                frames[label] = "frames " + fields[fields.index("frames") + 1] + " of 1/60 s"
        finally:
            shutil.rmtree(data, ignore_errors=True)
        bare.append(timed([BARE, FONT], env, cpu["bare"])[0])
    b = statistics.median(bare)
    print(f"bare SDL offscreen renderer + font + one frame: median {b:.1f} ms "
          f"(min {min(bare):.1f}, max {max(bare):.1f}), {runs} runs")
    report("first start (fresh data folder)", first, first_ready, frames["first"], b)
    report("later start", second, second_ready, frames["later"], b)
    report("later start, every frame drawn", drawn, drawn_ready, frames["drawn"], b)
    bare_cpu = statistics.median(cpu["bare"])
    print(f"CPU bare: median {bare_cpu:.1f} ms")
    for label in ("first", "later", "drawn"):
        c = statistics.median(cpu[label])
        print(f"CPU {label}: median {c:.1f} ms; ratio to bare SDL {c / bare_cpu:.2f}")
    print("budget: 250 ms and 3x the bare process")
    steps(runs, env)


def steps(runs, env):
    """Median milliseconds of each stretch of a first and a later start, launch to exit."""
    stretches = {"first": {}, "later": {}}
    order = {"first": [], "later": []}
    for _ in range(runs):
        data = tempfile.mkdtemp(prefix="lamplight-coldstart-")
        try:
            for label in ("first", "later"):
                launched = time.time() * 1000
                start = time.perf_counter()
                out = subprocess.run([GAME, data, "--steps"], env=env, stdout=subprocess.PIPE, text=True,
                                     check=True).stdout
                ended = (time.perf_counter() - start) * 1000
                lines = out.splitlines()
                main_at = float(next(l.split()[1] for l in lines if l.startswith("main "))) - launched
                marks = [("main() entered (program and libraries loaded)", main_at)]
                for l in lines:
                    if l.startswith("step "):
                        _, ms, what = l.split(" ", 2)
                        marks.append((what, main_at + float(ms)))
                marks.append(("process ended", ended))
                previous = 0.0
                for what, at in marks:
                    if what not in stretches[label]:
                        stretches[label][what] = []
                        order[label].append(what)
                    stretches[label][what].append(at - previous)
                    previous = at
        finally:
            shutil.rmtree(data, ignore_errors=True)
    for label in ("first", "later"):
        print(f"{label} start, by stretch (median ms up to each mark, from the one before):")
        for what in order[label]:
            print(f"  {statistics.median(stretches[label][what]):7.1f}  {what}")


if __name__ == "__main__":
    main()
