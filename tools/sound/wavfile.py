"""16-bit mono WAV files at the game's rate, and the last steps before a sound is written:
centring, loudness and a soft ceiling."""
import math
import struct
import wave

from synth import RATE, db

CEILING = db(-0.5)  # the limiter never lets a sample past this
KNEE = db(-3.0)  # and leaves everything below this untouched


def write(path, samples):
    frames = bytearray()
    for s in samples:
        v = int(round(max(-1.0, min(1.0, s)) * 32767))
        frames += struct.pack("<h", v)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def read(path):
    """Samples in -1..1 and the file's format (rate, channels, bytes per sample)."""
    with wave.open(path, "rb") as w:
        fmt = (w.getframerate(), w.getnchannels(), w.getsampwidth())
        data = w.readframes(w.getnframes())
    if fmt[1:] != (1, 2):
        return [], fmt
    count = len(data) // 2
    return [v / 32767.0 for v in struct.unpack("<%dh" % count, data[:count * 2])], fmt


def short_term_peak_rms(samples, window=0.05):
    """The loudest 50 ms of the sound, as RMS: how loud a short effect is heard."""
    n = max(1, int(window * RATE))
    if len(samples) <= n:
        return math.sqrt(sum(s * s for s in samples) / max(1, len(samples)))
    squares = [s * s for s in samples]
    acc = sum(squares[:n])
    best = acc
    for i in range(n, len(squares)):
        acc += squares[i] - squares[i - n]
        if acc > best:
            best = acc
    return math.sqrt(max(0.0, best) / n)


def rms(samples):
    return math.sqrt(sum(s * s for s in samples) / max(1, len(samples)))


def limit(s):
    """Soft knee above KNEE, asymptotic to CEILING; memoryless, so a loop stays seamless."""
    a = abs(s)
    if a <= KNEE:
        return s
    room = CEILING - KNEE
    v = KNEE + room * math.tanh((a - KNEE) / room)
    return v if s > 0 else -v


def finish(samples, level_db, measure, loop):
    """Removes any DC, scales to the target level, limits. A one-shot also gets a 1.5 ms fade-in
    and a 5 ms fade-out so it starts and ends at silence; a loop keeps its ends, which meet."""
    if not samples:
        raise ValueError("nothing to write")
    mean = sum(samples) / len(samples)
    out = [s - mean for s in samples]
    if not loop:
        fade_in = min(len(out), 32)
        for i in range(fade_in):
            out[i] *= i / fade_in
        fade_out = min(len(out), int(0.005 * RATE))
        for i in range(fade_out):
            out[-1 - i] *= i / fade_out
    current = measure(out)
    if current <= 0:
        raise ValueError("the sound is silent")
    gain = db(level_db) / current
    limited = sum(1 for s in out if abs(s * gain) > KNEE)
    return [limit(s * gain) for s in out], limited
