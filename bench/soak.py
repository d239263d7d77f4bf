#!/usr/bin/env python3
"""The soak: the autoplay plays many levels in one run and the run is judged on its figures.

Release: 1,000 levels (Release environment, as a player gets it); ASan+UBSan: 200 levels in the
asan build. For each run it prints the wall time, the level reached, peak RSS, RSS at round 100
and at the last round (and their difference, and the rounds where it stepped up), the frame CPU
time (mean, max, frames over 16.7 ms outside the loading screens; where the longest came, and
the first question's frame), and whether a sanitizer reported or an error was logged, beside
the aims:

    no sanitizer report, no error logged, peak RSS <= 150 MB, RSS at the last level within 5 %
    of level 100, no frame over 16.7 ms of CPU, 1,000 release levels in under 10 minutes.

    cmake --preset release && cmake --build --preset release -j 4     # and/or the asan preset
    bench/soak.py [--release N] [--asan N] [--seed S] [--size WxH]     # N = 0 skips that run

It reports figures; it does not fail a build. Exit 1 only when a run itself failed.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVEL = re.compile(r"^level (\d+) (won|lost): coins (\d+), gems (\d+), faith (\d+), frame CPU ([0-9.]+) ms mean, "
                   r"([0-9.]+) ms max \(wall ([0-9.]+) ms max\), rss ([0-9.]+) MB \(textures ([0-9.]+), heap ([0-9.]+)\)$")
SUMMARY = re.compile(r"^autoplay: (\d+) levels \((\d+) won, (\d+) lost\), game time (\d+) s, wall ([0-9.]+) s, "
                     r"frames (\d+), frame CPU ([0-9.]+) ms mean, ([0-9.]+) ms max, (\d+) over 16.7 ms \(wall ([0-9.]+) ms max\), "
                     r"peak RSS ([0-9.]+) MB$")
FIRST_QUESTION = re.compile(r"^autoplay: first question's frame (.*)$")
LONGEST = re.compile(r"^autoplay: longest frame ([0-9.]+) ms CPU at game time ([0-9.]+) s, round (\d+), on: (.*)$")


def run(preset, levels, seed, size):
    game = os.path.join(ROOT, "build", preset, "bin", "lamplight")
    if not os.path.exists(game):
        print(f"{preset}: {game} is not built; skipped")
        return True
    data = tempfile.mkdtemp(prefix=f"lamplight-soak-{preset}-")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
               ASAN_OPTIONS="halt_on_error=1:detect_leaks=1", UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1")
    cmd = [game, "--headless", "--size", size, "--autoplay", str(levels), "--seed", str(seed), "--data-dir", data]
    if preset == "release":
        cmd += ["--env", "Release"]
    start = time.perf_counter()
    done = subprocess.run(cmd, env=env, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    wall = time.perf_counter() - start
    shutil.rmtree(data, ignore_errors=True)
    lines = done.stdout.splitlines()
    levels_seen = [m for m in (LEVEL.match(l) for l in lines) if m]
    summary = next((m for m in (SUMMARY.match(l) for l in lines) if m), None)
    longest = next((m for m in (LONGEST.match(l) for l in lines) if m), None)
    first_question = next((m for m in (FIRST_QUESTION.match(l) for l in lines) if m), None)
    sanitizer = [l for l in done.stderr.splitlines() if "Sanitizer" in l or "runtime error:" in l]
    errors = [l for l in (done.stdout + done.stderr).splitlines() if l.startswith("[error]") or "error logged" in l]
    print(f"== {preset}: {levels} levels, seed {seed}, {size}: exit {done.returncode}, wall {wall:.1f} s")
    if summary:
        n, won, lost, game_s, _, frames, mean, mx, slow, wall_mx, peak = summary.groups()
        print(f"   {n} levels ({won} won, {lost} lost), {game_s} s of game time, {frames} frames")
        print(f"   frame CPU {mean} ms mean, {mx} ms max, {slow} frames over 16.7 ms "
              f"(aim: none); longest frame by the wall clock {wall_mx} ms")
        print(f"   peak RSS {peak} MB (aim: <= 150 MB)")
    if longest:
        ms, at, round_, screens = longest.groups()
        print(f"   longest frame {ms} ms CPU: round {round_}, game time {at} s, on {screens.strip() or 'no screen yet'}")
    if first_question:
        print(f"   the first question's frame: {first_question.group(1)}")
    if levels_seen:
        rss = {i + 1: float(m.group(9)) for i, m in enumerate(levels_seen)}
        ref = 100 if len(rss) >= 100 else max(1, len(rss) // 10)
        last = len(rss)
        growth = (rss[last] - rss[ref]) / rss[ref] * 100 if rss[ref] else 0
        reached = max(int(m.group(1)) for m in levels_seen)
        print(f"   reached level {reached}")
        # Where the resident size rose by a megabyte or more from one round to the next: one-time
        # loads (a library opened at first use) look the same as a leak's first step, so each is
        # worth a look at /proc/PID/smaps around it.
        steps = [(i, rss[i] - rss[i - 1]) for i in range(2, last + 1) if rss[i] - rss[i - 1] >= 1.0]
        if len(steps) > 10:  # the allocator's own churn (ASan's quarantine): the largest few
            largest = sorted(steps, key=lambda s: -s[1])[:5]
            print(f"   RSS stepped up by 1 MB or more at {len(steps)} rounds; the largest: " +
                  ", ".join(f"round {i} ({d:+.1f} MB)" for i, d in sorted(largest)))
        elif steps:
            print("   RSS steps of 1 MB or more: " + ", ".join(f"round {i} ({d:+.1f} MB)" for i, d in steps))
        print(f"   RSS at round {ref}: {rss[ref]:.1f} MB, at round {last}: {rss[last]:.1f} MB ({growth:+.1f} %; "
              f"aim: within 5 %)")
        worst = max(levels_seen, key=lambda m: float(m.group(7)))
        print(f"   busiest level: {worst.group(1)} ({worst.group(7)} ms max frame)")
    if preset == "release" and levels >= 1000:
        print(f"   {levels} levels in {wall / 60:.1f} min (aim: under 10 min)")
    print(f"   sanitizer reports: {len(sanitizer)}; errors logged: {len(errors)}")
    for l in (sanitizer + errors)[:10]:
        print(f"     {l}")
    if done.returncode != 0:
        print("   the run failed:\n" + "\n".join(done.stderr.splitlines()[-15:]))
    return done.returncode == 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--release", type=int, default=1000)
    ap.add_argument("--asan", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--size", default="540x960", help="the offscreen size (a smaller one draws faster)")
    args = ap.parse_args()
    ok = True
    if args.release:
        ok = run("release", args.release, args.seed, args.size) and ok
    if args.asan:
        ok = run("asan", args.asan, args.seed, args.size) and ok
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
