#!/usr/bin/env python3
"""Synthesises the game's sound effects and music into content/Resources/.

    python3 tools/make_sounds.py [--out DIR]

Writes, under DIR (default: the repository's content/Resources):

    Sounds/click.wav  Sounds/coin.wav  Sounds/shoot1.wav  Sounds/shoot2.wav
    Music/Menu/harbour.ogg  Music/Menu/lighthouse.ogg
    Music/Game/broadside.ogg  Music/Game/cannon_run.ogg

Everything is 22050 Hz mono. Effects are 16-bit WAV (written with the standard library); music is Ogg
Vorbis, encoded by libsndfile (the libsndfile1 package, which the engine links anyway) through ctypes.
The output is the same bytes on every run: noise comes from seeded generators, and the Ogg stream
serial number, which libsndfile picks at random, is rewritten to a fixed value (with the page checksums
recomputed). Each music track is a whole number of bars and note tails wrap round to its start, so it
loops without a seam. After writing, the tool decodes every file again and prints its length, peak and
RMS level, which is how to check the result without listening.
"""

import argparse
import array
import ctypes
import ctypes.util
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi


def hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


class Buffer:
    """A mono mix bus; with wrap=True anything past the end comes back in at the start."""

    def __init__(self, samples, wrap=False):
        self.data = array.array("d", bytes(8 * samples))
        self.wrap = wrap

    def add(self, start, samples, gain=1.0):
        data, n = self.data, len(self.data)
        for i, v in enumerate(samples):
            j = start + i
            if j >= n:
                if not self.wrap:
                    break
                j %= n
            data[j] += v * gain

    def normalised(self, peak):
        top = max(abs(v) for v in self.data) or 1.0
        return [v * peak / top for v in self.data]


def one_pole_lowpass(samples, cutoff):
    a = math.exp(-TAU * cutoff / RATE)
    out, y = [], 0.0
    for x in samples:
        y = (1.0 - a) * x + a * y
        out.append(y)
    return out


def noise(rng, count):
    return [rng.uniform(-1.0, 1.0) for _ in range(count)]


# Instruments. Each returns the samples of one note, tail included.

def electric_piano(freq, seconds, amp):
    """Three partials with their own decays: a soft, bell-like keyboard."""
    partials = ((1.0, 1.0, 1.6), (2.0, 0.35, 0.7), (3.0, 0.12, 0.35))
    count = int((seconds + 1.2) * RATE)
    release_at = seconds * RATE
    out = []
    for i in range(count):
        t = i / RATE
        v = 0.0
        for mult, a, t60 in partials:
            v += a * math.exp(-6.9 * t / t60) * math.sin(TAU * freq * mult * t)
        env = min(1.0, i / (0.004 * RATE))
        if i > release_at:
            env *= math.exp(-(i - release_at) / (0.12 * RATE))
        out.append(amp * env * v)
    return out


def bass(freq, seconds, amp):
    count = int((seconds + 0.08) * RATE)
    gate = seconds * RATE
    out = []
    for i in range(count):
        t = i / RATE
        v = math.sin(TAU * freq * t) + 0.3 * math.sin(TAU * 2 * freq * t) + 0.08 * math.sin(TAU * 3 * freq * t)
        env = min(1.0, i / (0.01 * RATE)) * (0.75 + 0.25 * math.exp(-t / 0.25))
        if i > gate:
            env *= max(0.0, 1.0 - (i - gate) / (0.08 * RATE))
        out.append(amp * env * v)
    return out


def pad(freqs, seconds, amp):
    """A slow-swelling chord of slightly detuned sine pairs."""
    attack, release = 0.6, 0.9
    count = int((seconds + release) * RATE)
    out = []
    detune = (0.997, 1.003)
    for i in range(count):
        t = i / RATE
        v = 0.0
        for f in freqs:
            for d in detune:
                v += math.sin(TAU * f * d * t)
        env = min(1.0, t / attack)
        if t > seconds:
            env *= max(0.0, 1.0 - (t - seconds) / release)
        out.append(amp * env * v / (2 * len(freqs)))
    return out


def kick(amp):
    out = []
    phase = 0.0
    for i in range(int(0.35 * RATE)):
        t = i / RATE
        f = 45.0 + 75.0 * math.exp(-t / 0.04)
        phase += TAU * f / RATE
        out.append(amp * math.exp(-t / 0.11) * math.sin(phase))
    return out


def snare(rng, amp):
    count = int(0.22 * RATE)
    body = one_pole_lowpass(noise(rng, count), 5000.0)
    out = []
    for i in range(count):
        t = i / RATE
        tone = 0.5 * math.sin(TAU * 190.0 * t) * math.exp(-t / 0.03)
        out.append(amp * (body[i] * math.exp(-t / 0.06) + tone))
    return out


def hat(rng, amp):
    count = int(0.06 * RATE)
    raw = noise(rng, count + 1)
    return [amp * (raw[i + 1] - raw[i]) * 0.5 * math.exp(-(i / RATE) / 0.015) for i in range(count)]


# Sound effects.

def make_click():
    rng = random.Random(11)
    count = int(0.05 * RATE)
    tick = noise(rng, count)
    out = []
    for i in range(count):
        t = i / RATE
        out.append(math.exp(-t / 0.004) * math.sin(TAU * 1800.0 * t) + 0.4 * tick[i] * math.exp(-t / 0.0015))
    return out


def make_coin():
    out = []
    first = 0.075
    for i in range(int(0.55 * RATE)):
        t = i / RATE
        if t < first:
            f, local, env = hz(83), t, min(1.0, t / 0.002) * (1.0 if t < first - 0.005 else (first - t) / 0.005)
        else:
            f, local = hz(88), t - first
            env = min(1.0, local / 0.002) * math.exp(-local / 0.14)
        w = TAU * f * local
        out.append(env * (math.sin(w) + 0.3 * math.sin(3 * w) + 0.1 * math.sin(5 * w)))
    return out


def make_shot(seed, boom_low, boom_sweep, noise_decay, echo_delay):
    """A cannon: a crack of filtered noise over a low boom that falls in pitch, and an echo off the water."""
    rng = random.Random(seed)
    count = int(1.0 * RATE)
    burst = one_pole_lowpass(noise(rng, count), 1400.0)
    dry = []
    phase = 0.0
    for i in range(count):
        t = i / RATE
        f = boom_low + boom_sweep * math.exp(-t / 0.07)
        phase += TAU * f / RATE
        boom = math.exp(-t / 0.28) * math.sin(phase)
        crack = burst[i] * min(1.0, t / 0.002) * math.exp(-t / noise_decay) * 2.2
        dry.append(0.85 * boom + crack)
    out = list(dry)
    lag = int(echo_delay * RATE)
    for i in range(lag, count):
        out[i] += 0.3 * dry[i - lag]
    fade = int(0.1 * RATE)
    for i in range(fade):
        out[count - fade + i] *= 1.0 - i / fade
    return out


# Music.

CHORDS = {
    "C": (48, (0, 4, 7)), "Am": (45, (0, 3, 7)), "F": (41, (0, 4, 7)), "G": (43, (0, 4, 7)),
    "Dm": (38, (0, 3, 7)), "Bb": (46, (0, 4, 7)), "E": (40, (0, 4, 7)),
}

RHYTHMS_CALM = ([2, 1, 1], [1, 1, 2], [1.5, 0.5, 2], [3, 1], [1, 1, 1, 1], [2, 2])
RHYTHMS_DRIVE = ([1, 0.5, 0.5, 1, 1], [0.5, 0.5, 1, 0.5, 0.5, 1], [1.5, 0.5, 1, 1], [1, 1, 0.5, 0.5, 1],
                 [0.5, 0.5, 0.5, 0.5, 2])


def scale_notes(tonic, minor, low, high):
    steps = (0, 2, 3, 5, 7, 8, 10) if minor else (0, 2, 4, 5, 7, 9, 11)
    return [n for n in range(low, high + 1) if (n - tonic) % 12 in steps]


def phrase(rng, chords, rhythms, scale, start_note):
    """One bar of melody per chord: chord tones on the beats, steps of the scale between them."""
    notes, prev = [], start_note
    for bar, name in enumerate(chords):
        root, shape = CHORDS[name]
        tones = {(root + s) % 12 for s in shape}
        beat = 0.0
        for length in rng.choice(rhythms):
            on_beat = abs(beat - round(beat)) < 1e-6
            if on_beat:
                candidates = [n for n in scale if n % 12 in tones and abs(n - prev) <= 7]
            else:
                candidates = [n for n in scale if 0 < abs(n - prev) <= 2]
            note = rng.choice(candidates or scale)
            notes.append((bar * 4 + beat, length, note))
            prev = note
            beat += length
    return notes, prev


def make_track(seed, bpm, chords, form, tonic, minor, drive):
    rng = random.Random(seed)
    spb = RATE * 60.0 / bpm
    bars = len(chords) * len(form)
    mix = Buffer(int(round(bars * 4 * spb)), wrap=True)
    scale = scale_notes(tonic, minor, 64, 84)
    rhythms = RHYTHMS_DRIVE if drive else RHYTHMS_CALM

    phrases, last = {}, scale[len(scale) // 2]
    for part in form:
        if part not in phrases:
            phrases[part], last = phrase(rng, chords, rhythms, scale, last)

    lead_gain = 0.32 if drive else 0.36
    for index, part in enumerate(form):
        offset = index * len(chords) * 4
        for beat, length, note in phrases[part]:
            start = int(round((offset + beat) * spb))
            mix.add(start, electric_piano(hz(note), length * 60.0 / bpm * 0.9, lead_gain))

    for bar in range(bars):
        root, shape = CHORDS[chords[bar % len(chords)]]
        bar_start = bar * 4 * spb
        voicing = [hz(root + 12 + s) for s in shape]
        mix.add(int(round(bar_start)), pad(voicing, 4 * 60.0 / bpm, 0.22 if drive else 0.3))
        if drive:
            for eighth in range(8):
                note = root - 12 + (12 if eighth % 2 else 0)
                mix.add(int(round(bar_start + eighth * spb / 2)), bass(hz(note), 60.0 / bpm * 0.45, 0.3))
        else:
            for beat, note in ((0, root - 12), (2, root - 5)):
                mix.add(int(round(bar_start + beat * spb)), bass(hz(note), 60.0 / bpm * 1.8, 0.34))

    if drive:
        drums = random.Random(seed + 1000)
        for bar in range(bars):
            bar_start = bar * 4 * spb
            for beat in range(4):
                at = int(round(bar_start + beat * spb))
                if beat in (0, 2):
                    mix.add(at, kick(0.55))
                else:
                    mix.add(at, snare(drums, 0.22))
            for eighth in range(8):
                mix.add(int(round(bar_start + eighth * spb / 2)), hat(drums, 0.12 if eighth % 2 else 0.07))
    return mix.normalised(0.6)


# Writing and checking.

def to_int16(samples):
    return array.array("h", (max(-32767, min(32767, int(round(v * 32767.0)))) for v in samples))


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        pcm = to_int16(samples)
        if sys.byteorder != "little":
            pcm.byteswap()
        w.writeframes(pcm.tobytes())


class SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


SFM_READ, SFM_WRITE = 0x10, 0x20
SF_FORMAT_OGG_VORBIS = 0x200000 | 0x0060
SFC_SET_VBR_ENCODING_QUALITY = 0x1300
OGG_SERIAL = 0x42534E44


def sndfile():
    name = ctypes.util.find_library("sndfile") or "libsndfile.so.1"
    lib = ctypes.CDLL(name)
    lib.sf_open.restype = ctypes.c_void_p
    lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SfInfo)]
    lib.sf_command.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    lib.sf_writef_float.restype = ctypes.c_int64
    lib.sf_writef_float.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_float), ctypes.c_int64]
    lib.sf_readf_float.restype = ctypes.c_int64
    lib.sf_readf_float.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_float), ctypes.c_int64]
    lib.sf_close.argtypes = [ctypes.c_void_p]
    lib.sf_strerror.restype = ctypes.c_char_p
    lib.sf_strerror.argtypes = [ctypes.c_void_p]
    return lib


def ogg_crc_table():
    table = []
    for i in range(256):
        r = i << 24
        for _ in range(8):
            r = ((r << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if r & 0x80000000 else (r << 1) & 0xFFFFFFFF
        table.append(r)
    return table


def fix_ogg_serial(data):
    """Gives every page the same stream serial and recomputes its checksum."""
    table = ogg_crc_table()
    out, pos = bytearray(data), 0
    while pos < len(out):
        if out[pos:pos + 4] != b"OggS":
            raise ValueError("not an Ogg page at byte %d" % pos)
        segments = out[pos + 26]
        size = 27 + segments + sum(out[pos + 27:pos + 27 + segments])
        out[pos + 14:pos + 18] = struct.pack("<I", OGG_SERIAL)
        out[pos + 22:pos + 26] = b"\0\0\0\0"
        crc = 0
        for b in out[pos:pos + size]:
            crc = ((crc << 8) & 0xFFFFFFFF) ^ table[((crc >> 24) ^ b) & 0xFF]
        out[pos + 22:pos + 26] = struct.pack("<I", crc)
        pos += size
    return bytes(out)


def write_ogg(lib, path, samples, quality=0.4):
    info = SfInfo(0, RATE, 1, SF_FORMAT_OGG_VORBIS, 0, 0)
    handle = lib.sf_open(path.encode(), SFM_WRITE, ctypes.byref(info))
    if not handle:
        raise RuntimeError("libsndfile cannot write %s: %s" % (path, lib.sf_strerror(None).decode()))
    q = ctypes.c_double(quality)
    lib.sf_command(handle, SFC_SET_VBR_ENCODING_QUALITY, ctypes.byref(q), ctypes.sizeof(q))
    buf = (ctypes.c_float * len(samples))(*samples)
    written = lib.sf_writef_float(handle, buf, len(samples))
    lib.sf_close(handle)
    if written != len(samples):
        raise RuntimeError("libsndfile wrote %d of %d frames to %s" % (written, len(samples), path))
    with open(path, "rb") as f:
        data = fix_ogg_serial(f.read())
    with open(path, "wb") as f:
        f.write(data)


def decode(lib, path):
    info = SfInfo()
    handle = lib.sf_open(path.encode(), SFM_READ, ctypes.byref(info))
    if not handle:
        raise RuntimeError("cannot read back %s" % path)
    buf = (ctypes.c_float * (info.frames * info.channels))()
    got = lib.sf_readf_float(handle, buf, info.frames)
    lib.sf_close(handle)
    return info.samplerate, list(buf[:got * info.channels])


def report(lib, root, path):
    rate, samples = decode(lib, path)
    peak = max(abs(v) for v in samples)
    rms = math.sqrt(sum(v * v for v in samples) / len(samples))
    print("%-28s %6.2f s  peak %5.3f (%6.1f dBFS)  rms %6.1f dBFS  %7d bytes" % (
        os.path.relpath(path, root), len(samples) / rate, peak, 20 * math.log10(peak),
        20 * math.log10(rms), os.path.getsize(path)))
    return os.path.getsize(path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "Resources"),
                        help="the Resources folder to write into")
    out = os.path.abspath(parser.parse_args().out)
    lib = sndfile()

    effects = {
        "click": make_click(),
        "coin": make_coin(),
        "shoot1": make_shot(21, 42.0, 70.0, 0.10, 0.085),
        "shoot2": make_shot(22, 36.0, 58.0, 0.16, 0.11),
    }
    peaks = {"click": 0.7, "coin": 0.6, "shoot1": 0.9, "shoot2": 0.9}
    music = {
        "Menu/harbour": dict(seed=1, bpm=88, chords=("C", "Am", "F", "G"), form="ABA", tonic=60, minor=False,
                             drive=False),
        "Menu/lighthouse": dict(seed=2, bpm=76, chords=("F", "C", "Dm", "Bb"), form="ABA", tonic=65,
                                minor=False, drive=False),
        "Game/broadside": dict(seed=3, bpm=132, chords=("Dm", "Bb", "F", "C"), form="AABA", tonic=62,
                               minor=True, drive=True),
        "Game/cannon_run": dict(seed=4, bpm=120, chords=("Am", "F", "G", "E"), form="ABAB", tonic=57,
                                minor=True, drive=True),
    }

    os.makedirs(os.path.join(out, "Sounds"), exist_ok=True)
    os.makedirs(os.path.join(out, "Music", "Menu"), exist_ok=True)
    os.makedirs(os.path.join(out, "Music", "Game"), exist_ok=True)

    written = []
    for name, samples in effects.items():
        top = max(abs(v) for v in samples)
        path = os.path.join(out, "Sounds", name + ".wav")
        write_wav(path, [v * peaks[name] / top for v in samples])
        written.append(path)
    for name, spec in music.items():
        path = os.path.join(out, "Music", name + ".ogg")
        write_ogg(lib, path, make_track(**spec))
        written.append(path)

    total = sum(report(lib, out, p) for p in written)
    print("%d files, %d bytes" % (len(written), total))


if __name__ == "__main__":
    main()
