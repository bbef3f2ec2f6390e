#!/usr/bin/env python3
"""Writes the short sounds of the OSM information window (own work):
resources/sounds/wavkuckkuck.wav, a cuckoo call of two soft tones (a public
clock was clicked), and resources/sounds/wavstoehn.wav, a low sighing tone
that glides down. 16-bit mono PCM at 22,050 Hz. Run from the repository root."""
import math
import struct
import wave

RATE = 22050


def ton(sek, frequenz, lautst=0.5, vibrato=0.0):
    n = int(sek * RATE)
    werte = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = frequenz(t) if callable(frequenz) else frequenz
        f *= 1 + vibrato * math.sin(2 * math.pi * 5 * t)
        phase += 2 * math.pi * f / RATE
        # soft attack and release, no clicks
        huelle = min(1.0, t / 0.02, (sek - t) / 0.06)
        # a little of the octave makes it sound less like a test tone
        werte.append(lautst * huelle * (math.sin(phase) + 0.25 * math.sin(2 * phase)) / 1.25)
    return werte


def stille(sek):
    return [0.0] * int(sek * RATE)


def schreibe(pfad, werte):
    with wave.open(pfad, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, v)) * 32000)) for v in werte))


kuckuck = ton(0.20, 698.5) + stille(0.07) + ton(0.34, 587.3)
schreibe("resources/sounds/wavkuckkuck.wav", kuckuck + stille(0.25) + kuckuck)
schreibe("resources/sounds/wavstoehn.wav",
         ton(0.9, lambda t: 220 - 70 * t / 0.9, lautst=0.45, vibrato=0.015))
print("2 sounds")
