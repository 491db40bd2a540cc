"""Numbers in place of ears: levels, spectrum and loop seam of a rendered sound."""
import cmath
import math

import wavfile
from synth import RATE

BANDS = [("low", 0, 250), ("mid", 250, 2000), ("high", 2000, 6000), ("air", 6000, RATE / 2)]


def _fft(x):
    """Radix-2 FFT of a list whose length is a power of two."""
    n = len(x)
    a = [complex(v) for v in x]
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            a[i], a[j] = a[j], a[i]
    size = 2
    while size <= n:
        w = cmath.exp(-2j * math.pi / size)
        half = size // 2
        for start in range(0, n, size):
            wk = 1.0
            for k in range(half):
                u = a[start + k]
                v = a[start + k + half] * wk
                a[start + k] = u + v
                a[start + k + half] = u - v
                wk *= w
        size *= 2
    return a


def spectrum(samples, size=1024, frames=48):
    """Mean power per FFT bin over up to `frames` Hann-windowed frames spread over the sound."""
    if len(samples) < size:
        samples = samples + [0.0] * (size - len(samples))
    window = [0.5 - 0.5 * math.cos(2 * math.pi * i / size) for i in range(size)]
    count = min(frames, max(1, (len(samples) - size) // (size // 2) + 1))
    stride = (len(samples) - size) / max(1, count - 1) if count > 1 else 0
    power = [0.0] * (size // 2)
    for f in range(count):
        start = int(f * stride)
        bins = _fft([samples[start + i] * window[i] for i in range(size)])
        for k in range(size // 2):
            power[k] += abs(bins[k]) ** 2
    return power


def describe(samples, loop=False):
    peak = max(abs(s) for s in samples)
    power = spectrum(samples)
    total = sum(power) or 1.0
    bin_hz = RATE / (2 * len(power))
    centroid = sum(k * bin_hz * p for k, p in enumerate(power)) / total
    bands = {}
    for name, lo, hi in BANDS:
        bands[name] = sum(p for k, p in enumerate(power) if lo <= k * bin_hz < hi) / total
    diffs = sorted(abs(samples[i + 1] - samples[i]) for i in range(len(samples) - 1))
    info = {
        "seconds": len(samples) / RATE,
        "peak_db": 20 * math.log10(peak) if peak > 0 else -120.0,
        "rms_db": 20 * math.log10(max(1e-6, wavfile.rms(samples))),
        "loud_db": 20 * math.log10(max(1e-6, wavfile.short_term_peak_rms(samples))),
        "centroid": centroid,
        "bands": bands,
        "dc": sum(samples) / len(samples),
        "ends": (samples[0], samples[-1]),
    }
    if loop:
        # The step from the last sample to the first, against the track's own steps.
        info["seam"] = abs(samples[0] - samples[-1])
        info["step99"] = diffs[int(0.99 * (len(diffs) - 1))]
    return info


def table_header():
    return ("%-14s %6s %7s %7s %7s %8s  %s" %
            ("clip", "secs", "peak", "rms", "loud50", "centroid", "bands low/mid/high/air %"))


def table_row(name, info):
    b = info["bands"]
    row = ("%-14s %6.2f %7.1f %7.1f %7.1f %8.0f  %3.0f/%3.0f/%3.0f/%3.0f" %
           (name, info["seconds"], info["peak_db"], info["rms_db"], info["loud_db"],
            info["centroid"], 100 * b["low"], 100 * b["mid"], 100 * b["high"], 100 * b["air"]))
    if "seam" in info:
        row += "  seam %.4f (99%% step %.4f) dc %+.5f" % (info["seam"], info["step99"], info["dc"])
    return row


def spectrogram_png(samples, path, seconds=None, height=256, columns=900):
    """A log-frequency spectrogram (50 Hz..11 kHz bottom to top, time left to right) as a
    greyscale PNG: a way to look at a sound's notes, hits and tails."""
    import struct
    import zlib

    size = 1024
    if seconds:
        samples = samples[:int(seconds * RATE)]
    samples = samples + [0.0] * size
    window = [0.5 - 0.5 * math.cos(2 * math.pi * i / size) for i in range(size)]
    hop = max(1, (len(samples) - size) // columns)
    cols = []
    lo, hi = math.log(50), math.log(RATE / 2)
    rows = [int(math.exp(lo + (hi - lo) * (height - 1 - r) / (height - 1)) * size / RATE)
            for r in range(height)]
    for c in range(0, len(samples) - size, hop):
        bins = _fft([samples[c + i] * window[i] for i in range(size)])
        mags = [abs(bins[min(k, size // 2 - 1)]) for k in rows]
        cols.append([max(0, min(255, int(255 + 255 * math.log10(m / size * 4 + 1e-9) / 4)))
                     for m in mags])
    width = len(cols)
    raw = b"".join(b"\x00" + bytes(cols[x][y] for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)
