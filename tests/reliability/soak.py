#!/usr/bin/env python3
"""A simulated day of mixed play on the headless game, watched for leaks of memory and of time.

    soak.py LIFTER [--hours 24] [--dt SECONDS] [--seed N] [--max-rss-growth-mb 4]
                   [--max-cost-ratio 2.5]

Each simulated hour: a stretch of active play (taps, sales, dumbbells and upgrades bought,
popups closed as a player would), a duel, then idle spells in which the figure keeps lifting by itself,
and a pause. The game runs on a save folder of its own, so the store's commits are part of it.
After each hour the game's resident memory (VmRSS) and the wall time of the hour are taken.

Checks: resident memory at the end is within --max-rss-growth-mb of what it was after the
first hour (the warm-up: scene built, tables loaded, caches filled), and the cost of a frame in
the last hours is within --max-cost-ratio of the first hours' (medians of three hours each), so
nothing grows per frame. Exit code 0 when both hold; the last line gives the figures.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def rss_kb(pid):
    with open(f'/proc/{pid}/status') as f:
        for line in f:
            if line.startswith('VmRSS:'):
                return int(line.split()[1])
    raise RuntimeError('no VmRSS')


class Game:
    def __init__(self, binary, data_dir, seed, dt):
        self.proc = subprocess.Popen(
            [binary, '--headless', '--data-dir', data_dir, '--seed', str(seed), '--now', '2024-05-06T08:00:00',
             '--utc-offset', '+00:00', '--dt', repr(dt)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def send(self, lines):
        self.proc.stdin.write(''.join(l + '\n' for l in lines))
        self.proc.stdin.flush()

    def ask(self, query):
        """Sends a query after everything sent so far and returns its answer (errors before it,
        from refused taps or clicks, are skipped)."""
        self.send([query])
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError('the game ended')
            if not line.startswith('error: '):
                return line.rstrip('\n')

    def close(self):
        self.proc.stdin.close()
        return self.proc.wait(timeout=60)


# Popups of normal play, and the button that closes each without paying.
DISMISS = ['noThankAutoClick', 'noThankDoubleGain', 'noThankDoubleHand', 'noThankSuperLift', 'btnLater',
           'UpgradeClose', 'CloseBtn', 'noThankOffline', 'DailyClaim']


def play_hour(game, rng, dt):
    lines = []
    # About ten minutes of active play: a tap every half second, a sale now and then.
    for minute in range(10):
        for _ in range(120):
            lines += ['tap', f'frames {max(1, round(0.5 / dt))}']
        lines.append('click BtnSell')
        lines.append(f'run 2.5')
        if rng.random() < 0.5:
            lines.append('click NextItemBtnBuyEnough')
        if rng.random() < 0.3:
            track = rng.choice(['LIFT', 'EARN', 'OFFBONUS'])
            lines += ['click ShowUpgradePanel', f'click Upgrade{track}/BuyUpgrade', 'click UpgradeClose']
        lines += [f'click {b}' for b in DISMISS]
    # A duel: search, fight by taps for its half minute, take the single reward, go home (the
    # buttons of the other outcome are refused).
    lines += ['click PVPBtn', 'run 1.6', 'click FightBtn', 'frames 2']
    for _ in range(70):
        lines += ['tap', f'frames {max(1, round(0.45 / dt))}']
    lines += ['run 2.5', 'click NothanksEarnDoublePvpBtn', 'click BackBtn', 'click BackBtn2', 'click noThankSuperLift']
    game.send(lines)
    # Then idle spells, the figure lifting by itself, sold now and then; and a pause.
    for _ in range(5):
        game.send(['run 600', 'click BtnSell'])
    game.send(['pause', 'resume'])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('binary')
    ap.add_argument('--hours', type=int, default=24)
    ap.add_argument('--dt', type=float, default=1 / 60)
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--max-rss-growth-mb', type=float, default=4.0)
    ap.add_argument('--max-cost-ratio', type=float, default=2.5)
    args = ap.parse_args()

    data_dir = tempfile.mkdtemp(prefix='lifter-soak-')
    rng = random.Random(args.seed)
    game = Game(args.binary, data_dir, args.seed, args.dt)
    frames_per_hour = round(3600 / args.dt)
    try:
        game.send(['start', 'click Gender1', 'click StartGameBtn'])
        game.ask('pref KEY_POWER')
        rss, cost = [], []
        t0 = time.monotonic()
        for hour in range(args.hours):
            start = time.monotonic()
            play_hour(game, rng, args.dt)
            power = game.ask('pref KEY_POWER')
            cost.append((time.monotonic() - start) / frames_per_hour * 1e6)
            rss.append(rss_kb(game.proc.pid))
            print(f'hour {hour + 1:2d}: {cost[-1]:6.2f} us/frame, RSS {rss[-1] / 1024:6.1f} MB, '
                  f'power {power}, money {game.ask("pref KEY_MONEY")}, dumbbell {game.ask("pref KEY_MAX_ITEM")}',
                  flush=True)
        wall = time.monotonic() - t0
        code = game.close()
    finally:
        if game.proc.poll() is None:
            game.proc.kill()
        shutil.rmtree(data_dir, ignore_errors=True)

    growth_mb = (rss[-1] - rss[0]) / 1024
    k = min(3, max(1, len(cost) // 3))
    first, last = statistics.median(cost[:k]), statistics.median(cost[-k:])
    ratio = last / first
    failures = []
    if code != 0 and code != 1:
        failures.append(f'the game ended with {code}')
    if growth_mb > args.max_rss_growth_mb:
        failures.append(f'resident memory grew {growth_mb:.1f} MB (at most {args.max_rss_growth_mb})')
    if ratio > args.max_cost_ratio:
        failures.append(f'a frame costs {ratio:.2f}x what it did in the first hours (at most {args.max_cost_ratio})')
    for f in failures:
        print(f'soak: FAIL {f}')
    print(f'soak: {args.hours} h of play ({args.hours * frames_per_hour} frames at {args.dt:.4f} s) in {wall:.1f} s; '
          f'RSS {rss[0] / 1024:.1f} -> {rss[-1] / 1024:.1f} MB (peak {max(rss) / 1024:.1f}); '
          f'{first:.2f} -> {last:.2f} us/frame')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
