#!/usr/bin/env python3
"""The kill soak: the real game is killed (SIGKILL) at random moments of play and started again.

The autoplay plays a few levels on one data folder; each run is killed at a moment drawn
uniformly over an unkilled run's wall time (so kills land in level ends, record writes, the
daily gift, prayer and The Way alike), then the game starts again on the same folder with the
next seed and its clock where the killed run's stood (a day later every few runs). The autoplay prints a state line whenever
what the records hold changes; each restart's first state is checked against the last state the
killed run printed:

    start    the game starts again (a state line), no record is set aside as damaged (writes are
             atomic, so no kill may leave a broken file) and no error is logged; every run that
             is not killed ends with exit 0
    level    the level reached never goes back, and moves by at most the level being played
    balance  coins, gems and faith (counting what is still owed to the player) never fall by
             more than one frame can spend (an entry, a revive); and where nothing on screen can
             earn them they do not rise either (a reward paid twice)
    gift     the daily gift is claimed at most once a day, and its day never goes back; the
             ten-level gift a win leaves owed is paid once
    prayer   the prayer progress never goes back, and moves by at most one piece; each piece's ten
             gems are paid once, and a piece is not counted passed unpaid

    cmake --preset release && cmake --build --preset release -j 4
    bench/killsoak.py [--kills 300] [--levels 6] [--seed 1] [--preset release]

It reports figures and every invariant's result; exit 1 when an invariant was broken or a run
failed. --quick is the short form the test suite runs.
"""
import argparse
import collections
import datetime
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STATE = re.compile(r"^autoplay: state now=(\S+) lv=(\d+) coins=(\d+) gems=(\d+) faith=(\d+) owed=(\d+)/(\d+)/(\d+)/(\d+) "
                   r"pray=(\d+) giftday=(\S+) giftowed=(\d+)x(\d+)@(\d+) panels=(\S+)$")
COINS, GEMS, FAITH = 1, 2, 3
# What one frame can spend: a level's entry in coins, a revive in gems (a hint costs less).
SPEND = {COINS: 100, GEMS: 60, FAITH: 0}
# Screens on which the player earns: a kill there may leave more than the last state showed.
EARNING = {"EndPanel", "BattlePanel", "QuizPanel", "AdCardPanel", "AdFreeMoneyPanel", "RebirthDiamondPanel",
           "CommonRewardPanel"}
INVARIANTS = ["start", "level", "balance", "gift", "prayer"]


class State:
    def __init__(self, m):
        g = m.groups()
        self.now = datetime.datetime.strptime(g[0], "%Y-%m-%dT%H:%M:%S")
        self.lv = int(g[1])
        self.bag = {COINS: int(g[2]), GEMS: int(g[3]), FAITH: int(g[4])}
        self.owed_lv, self.owed_gold, self.owed_faith, self.owed_gift = map(int, g[5:9])
        self.pray = int(g[9])
        self.giftday = g[10]
        self.gift_id, self.gift_num, self.gift_day = int(g[11]), int(g[12]), g[13]
        self.panels = set(g[14].split(","))
        self.line = m.group(0)

    def day(self):
        return self.now.strftime("%Y%m%d")

    def worth(self, item):
        """An item with what is still owed of it: a payment moves an amount, it does not make one."""
        v = self.bag[item]
        if item == COINS:
            v += self.owed_gold
        if item == FAITH:
            v += self.owed_faith
        if self.gift_num > 0 and (item == COINS if self.gift_id == 1 else item == GEMS):
            v += self.gift_num
        return v

    def earnable(self, item):
        """How much one frame on these screens may add to the item's worth (None: no bound)."""
        if self.panels & EARNING or self.owed_gift:
            return None  # (the ten-level gift left owed is paid at the next start)
        if "DRReceivePanel" in self.panels:
            # The gift owed is only moved into the bag here; with none owed the dialog belongs
            # to some other reward.
            return 0 if self.gift_num > 0 else None
        if "DailyRewardPanel" in self.panels and self.gift_num == 0:
            return {COINS: 1000, GEMS: 150, FAITH: 0}[item]  # a pick: the largest box
        if "PrayPanel" in self.panels and item == FAITH:
            return 1000  # a picture completed
        return 0


class Run:
    """One run of the game, its output read as it comes."""

    def __init__(self, cmd, env):
        self.started = time.perf_counter()
        self.proc = subprocess.Popen(cmd, env=env, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                     errors="replace")
        self.lines = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.append(line.rstrip("\n"))

    def finish(self, kill_after, limit):
        """Kills the run `kill_after` seconds after its start (None: lets it end). True when killed."""
        killed = False
        try:
            self.proc.wait(timeout=kill_after if kill_after is not None else limit)
        except subprocess.TimeoutExpired:
            self.proc.send_signal(signal.SIGKILL)
            killed = kill_after is not None
            self.proc.wait()
        self.wall = time.perf_counter() - self.started
        self.reader.join()
        self.states = [State(m) for m in (STATE.match(l) for l in self.lines) if m]
        return killed


class Soak:
    def __init__(self, args):
        self.args = args
        self.game = args.game or os.path.join(ROOT, "build", args.preset, "bin", "lamplight")
        self.data = tempfile.mkdtemp(prefix="lamplight-killsoak-")
        self.env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                        ASAN_OPTIONS="halt_on_error=1:detect_leaks=0", UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1")
        self.now = datetime.datetime.strptime(args.now, "%Y-%m-%d %H:%M:%S")
        self.results = {k: [0, 0] for k in INVARIANTS}  # checks, failures
        self.faults = []
        self.claims = collections.Counter()  # day -> daily gifts claimed
        self.claim_lines = {}  # day -> the state that showed its first claim
        self.recent = collections.deque(maxlen=4)  # the states before the one being checked
        self.pieces_paid = collections.Counter()  # prayer piece -> its ten gems paid
        self.gifts10_paid = collections.Counter()  # level -> its ten-level gift paid
        self.last = None  # the last state seen
        self.figures = collections.Counter()

    def check(self, name, ok, what):
        self.results[name][0] += 1
        if not ok:
            self.results[name][1] += 1
            if len(self.faults) < 40:
                self.faults.append(f"{name}: {what}")

    def command(self, seed, levels):
        return [self.game, "--headless", "--size", "270x480", "--autoplay", str(levels), "--seed", str(seed),
                "--data-dir", self.data, "--now", self.now.strftime("%Y-%m-%d %H:%M:%S")]

    def follow(self, states, where, across_kill):
        """Walks a run's states, the first against the last state before it."""
        for s in states:
            prev = self.last
            if prev is not None:
                self.compare(prev, s, where if across_kill else None)
                self.recent.append(prev)
            across_kill = False
            self.last = s

    def compare(self, a, b, kill):
        """b follows a: in the same run (kill None) or at the start after a kill."""
        # A claim: a gift becomes owed, under the day it was picked.
        if b.gift_num > 0 and a.gift_num == 0:
            day = b.gift_day
            self.claims[day] += 1
            self.claim_lines.setdefault(day, f"{b.line}{' (' + kill + ')' if kill else ''}")
            self.check("gift", self.claims[day] <= 1, f"the daily gift of {day} claimed a second time"
                       f"{' after ' + kill if kill else ''}:\n      first: {self.claim_lines[day]}\n      before: "
                       + "\n      before: ".join(s.line for s in self.recent) + f"\n      now: {b.line}")
        # While a win owes its ten-level gift, the only thing that adds to coins or gems (beyond
        # what is owed, and besides the card's multiplier on what is owed) is that gift.
        if a.owed_gift and b.owed_gold <= a.owed_gold and b.owed_faith <= a.owed_faith and any(
                b.worth(i) > a.worth(i) for i in (COINS, GEMS)):
            self.gifts10_paid[a.owed_lv] += 1
            self.check("gift", self.gifts10_paid[a.owed_lv] <= 1,
                       f"the ten-level gift of level {a.owed_lv} paid a second time{' after ' + kill if kill else ''}"
                       f"\n      {a.line}\n      {b.line}")
        # A prayer piece pays ten gems as it is passed (nothing else pays ten there).
        if "PrayPanel" in a.panels and b.bag[GEMS] - a.bag[GEMS] == 10:
            self.pieces_paid[a.pray] += 1
            self.check("prayer", self.pieces_paid[a.pray] <= 1,
                       f"prayer piece {a.pray} paid a second time{' after ' + kill if kill else ''}\n      {a.line}\n      {b.line}")
        if b.pray == a.pray + 1:
            self.check("prayer", self.pieces_paid[a.pray] >= 1,
                       f"prayer piece {a.pray} counted passed but never paid{' after ' + kill if kill else ''}\n      {a.line}\n      {b.line}")
        if a.giftday != "-":
            self.check("gift", b.giftday != "-" and b.giftday >= a.giftday,
                       f"the gift's day went back {a.giftday} -> {b.giftday}{' after ' + kill if kill else ''}")
        if kill is None:
            return
        self.check("level", a.lv <= b.lv <= a.lv + 1, f"level {a.lv} -> {b.lv} {kill}")
        self.check("prayer", a.pray <= b.pray <= a.pray + 1, f"prayer {a.pray} -> {b.pray} {kill}")
        for item, name in ((COINS, "coins"), (GEMS, "gems"), (FAITH, "faith")):
            before, after = a.worth(item), b.worth(item)
            self.check("balance", after >= before - SPEND[item],
                       f"{name} {before} -> {after} (counting what is owed) {kill}\n      {a.line}\n      {b.line}")
            gain = a.earnable(item)
            if gain is not None:
                self.check("balance", after <= before + gain,
                           f"{name} {before} -> {after}, more than the screens could pay {kill}\n      {a.line}\n      {b.line}")

    def judge_output(self, run, where, killed):
        errors = [l for l in run.lines if "damaged" in l or "读取数据失败" in l or "autoplay: failed" in l
                  or "Sanitizer" in l or "runtime error:" in l]
        self.check("start", not errors, f"{where}: " + "; ".join(errors[:3]))
        if not killed:
            self.check("start", run.proc.returncode == 0,
                       f"{where}: exit {run.proc.returncode}:\n      " + "\n      ".join(run.lines[-6:]))

    def go(self):
        a = self.args
        if not os.path.exists(self.game):
            print(f"{self.game} is not built")
            return 2
        rng = random.Random(a.seed)
        # An unkilled run on a folder of its own: how long a run takes, so kills spread over it.
        calib = tempfile.mkdtemp(prefix="lamplight-killsoak-calib-")
        cmd = self.command(a.seed, a.levels)
        cmd[cmd.index("--data-dir") + 1] = calib
        whole = Run(cmd, self.env)
        whole.finish(None, a.limit)
        shutil.rmtree(calib, ignore_errors=True)
        if whole.proc.returncode != 0:
            print(f"the unkilled run failed (exit {whole.proc.returncode}):\n" + "\n".join(whole.lines[-10:]))
            return 1
        span = whole.wall
        print(f"== kill soak: {a.kills} kills, {a.levels} levels a run, an unkilled run {span:.2f} s, "
              f"{len(whole.states)} state lines; game {os.path.relpath(self.game, ROOT)}")
        seed = a.seed
        kills = runs = 0
        started = time.perf_counter()
        while kills < a.kills:
            seed += 1
            runs += 1
            kill_at = rng.uniform(0, span)
            run = Run(self.command(seed, a.levels), self.env)
            killed = run.finish(kill_at, a.limit)
            where = f"run {runs} (seed {seed}, {'killed at %.3f s' % kill_at if killed else 'ran to its end'})"
            self.judge_output(run, where, killed)
            if not run.states:
                self.figures["killed before the first state"] += 1
            self.follow(run.states, f"after {where}", across_kill=True)
            if killed:
                kills += 1
                self.figures["kills"] += 1
                if run.states:
                    top = run.states[-1].panels - {"MainBgPanel", "CommonFlyItemPanel", "CommonTipPanel", "GMPanel"}
                    self.figures["killed on " + ("+".join(sorted(top)) or "no screen")] += 1
            else:
                self.figures["runs that ended before their kill"] += 1
            if self.last is not None:
                # The next run's clock goes on from where this one's stood.
                self.now = max(self.now, self.last.now) + datetime.timedelta(seconds=1)
            if runs % a.day_every == 0:
                # The player comes back the next day: a daily gift, a free entry.
                self.now += datetime.timedelta(days=1)
        # A last start, to its end: what the last kill left reads back and plays on.
        run = Run(self.command(seed + 1, a.levels), self.env)
        run.finish(None, a.limit)
        runs += 1
        self.judge_output(run, "the last run", False)
        self.follow(run.states, "after the last kill", across_kill=True)
        wall = time.perf_counter() - started
        self.report(kills, runs, wall)
        shutil.rmtree(self.data, ignore_errors=True)
        return 1 if any(f for _, f in self.results.values()) else 0

    def report(self, kills, runs, wall):
        last = self.last
        print(f"   {kills} kills, {runs} starts in {wall:.1f} s; reached level {last.lv if last else '?'}, "
              f"prayer piece {last.pray if last else '?'}; seen: {len(self.claims)} daily gifts claimed, "
              f"{sum(self.gifts10_paid.values())} ten-level gifts and {sum(self.pieces_paid.values())} prayer pieces paid")
        for name, n in sorted(self.figures.items(), key=lambda kv: (-kv[1], kv[0])):
            print(f"   {n:5d}  {name}")
        for name in INVARIANTS:
            checks, failures = self.results[name]
            print(f"   {name:8s} {'ok' if not failures else 'BROKEN'}: {checks} checks, {failures} failed")
        for f in self.faults:
            print("   fault: " + f)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--kills", type=int, default=300)
    ap.add_argument("--levels", type=int, default=6, help="levels a run plays when not killed")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--preset", default="release")
    ap.add_argument("--game", help="the lamplight program (default: the preset's build)")
    ap.add_argument("--now", default="2026-12-30 09:00:00", help="the game's clock at the first start")
    ap.add_argument("--day-every", type=int, default=3, help="runs between two days")
    ap.add_argument("--limit", type=float, default=600, help="seconds a run may take at most")
    ap.add_argument("--quick", action="store_true", help="the short form: 20 kills, 3 levels a run")
    a = ap.parse_args()
    if a.quick:
        a.kills, a.levels = 20, 3
    return Soak(a).go()


if __name__ == "__main__":
    sys.exit(main())
