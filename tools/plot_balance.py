#!/usr/bin/python3
"""Plots a farmstand-sim run written with --csv: money, player level, guide
step and open buildings over game time, with the stage changes marked.

    build/default/tools/farmstand-sim --minutes 180 --csv run.csv
    tools/plot_balance.py run.csv balance.png

Needs matplotlib (Debian: python3-matplotlib).
"""
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main(argv):
    if len(argv) != 3:
        print("usage: plot_balance.py RUN.csv OUT.png", file=sys.stderr)
        return 2
    rows = []
    with open(argv[1], newline="") as f:
        for row in csv.DictReader(f):
            rows.append({k: float(v) for k, v in row.items() if k != "activity"})
    if not rows:
        print("plot_balance.py: no rows in " + argv[1], file=sys.stderr)
        return 1
    minutes = [r["minute"] for r in rows]
    fig, axes = plt.subplots(4, 1, sharex=True, figsize=(9, 9))
    for ax, key, label in zip(axes, ["money", "level", "guide", "open"],
                              ["money", "player level", "guide step", "open buildings"]):
        ax.plot(minutes, [r[key] for r in rows], drawstyle="steps-post")
        ax.set_ylabel(label)
        ax.grid(True, alpha=0.3)
        for prev, cur in zip(rows, rows[1:]):
            if cur["stage"] != prev["stage"]:
                ax.axvline(cur["minute"], color="red", alpha=0.5)
    axes[0].set_title("farmstand-sim: stage changes in red")
    axes[-1].set_xlabel("game minutes")
    fig.tight_layout()
    fig.savefig(argv[2], dpi=80)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
