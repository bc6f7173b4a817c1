#!/usr/bin/env python3
"""Writes the game's short sound clips to data/sounds/ as small 8-bit mono WAV
files made of simple tones. The output is the same on every run.

    python3 tools/make_sounds.py [output-dir]
"""
import math
import os
import struct
import sys

RATE = 8000


def tone(freqs, seconds, volume=0.6, attack=0.005, decay=None, slide=0.0, square=False):
    """Samples in [-1, 1]: the given frequencies (Hz) played one after another,
    each for an equal share of `seconds`, with a short attack and a fade-out."""
    out = []
    n = int(seconds * RATE)
    per = max(1, n // len(freqs))
    phase = 0.0
    for i in range(n):
        f = freqs[min(i // per, len(freqs) - 1)] * (1.0 + slide * i / n)
        phase += 2 * math.pi * f / RATE
        s = math.sin(phase)
        if square:
            s = 0.6 if s >= 0 else -0.6
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        d = decay if decay is not None else seconds
        env *= max(0.0, 1.0 - t / d)
        out.append(s * env * volume)
    return out


def music(seconds):
    """A gentle looping tune: a plucked note every quarter second."""
    notes = [262, 330, 392, 330, 294, 349, 440, 349]
    out = []
    step = int(RATE * 0.25)
    total = int(seconds * RATE)
    for i in range(total):
        k = (i // step) % len(notes)
        t = (i % step) / RATE
        f = notes[k]
        env = math.exp(-t * 6)
        out.append(0.35 * env * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t)))
    return out


CLIPS = {
    "BGM": lambda: music(2.0),
    "Build_Low": lambda: tone([110, 82], 0.4, volume=0.7, square=True),
    "PickUp": lambda: tone([660, 990], 0.12),
    "MoneyCollect": lambda: tone([988, 1319], 0.25),
    "SFX_UI_Appear_1": lambda: tone([520], 0.15, slide=0.8),
    "car_klaxon": lambda: tone([392, 392], 0.5, volume=0.5, square=True, attack=0.01),
    "SFX_Powerup_Crystal_1": lambda: tone([784, 988, 1175, 1568], 0.4),
    "SFX_Match_Pop_3": lambda: tone([300], 0.12, slide=2.0),
    "Positive 2": lambda: tone([523, 659, 784, 1047], 0.6),
    "Prize Wheel Spin 2 Reward": lambda: tone([440, 554, 659, 880, 1109, 1319, 1760], 0.8),
    "Popup": lambda: tone([880], 0.15, slide=-0.5),
    "Button": lambda: tone([1200], 0.08),
}


def write_wav(path, samples):
    data = bytes(max(0, min(255, int(round(128 + s * 127)))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
    with open(path, "wb") as f:
        f.write(header + fmt + b"data" + struct.pack("<I", len(data)) + data)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "sounds")
    os.makedirs(out, exist_ok=True)
    for name, make in CLIPS.items():
        write_wav(os.path.join(out, name + ".wav"), make())


if __name__ == "__main__":
    main()
