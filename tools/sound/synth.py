"""The game's small synthesiser: renders a patch (a list of oscillator layers) to samples.

A patch is plain JSON data, the same for an effect clip and for a music instrument:

    {"layers": [{"wave": "square", "duty": 0.25, "env": {"a": 0.002, "d": 0.2, "s": 0},
                 "pitch": [[0, 12], [0.05, 0]], "lowpass": 3000, "gain": -6}]}

Layer members (all optional):
  wave       sine, triangle, square, saw or noise (default sine)
  duty       pulse width of square, 0..1 (default 0.5)
  freq       fixed frequency in Hz; without it the layer plays the note it is given
  ratio      multiple of that frequency (default 1); detune: cents
  pitch      semitone offsets over time, breakpoints [[seconds, semitones], ...]
  vibrato    [rate Hz, depth semitones, delay seconds]
  fm         {"ratio": r, "index": i, "decay": seconds}: a sine modulator (bells, sparkles)
  env        ADSR {"a", "d", "s", "r"} (attack s, decay and release s to -60 dB, sustain 0..1)
             or breakpoints [[seconds, level], ...] that ignore the note's length
  lowpass, highpass
             cutoff in Hz, or breakpoints [[seconds, Hz], ...]; with "keytrack": true the
             values are multiples of the layer's frequency; "q" sets the resonance (0.707)
  gain       dB (default 0); start: delay in seconds before the layer sounds
  voices, spread
             unison copies detuned across `spread` cents (pads)
  crush      keep only this many amplitude steps (a deliberate lo-fi grit; 0 = off)

Everything is deterministic: noise comes from a seeded LCG, so a render is the same every time.
"""
import math

RATE = 22050
TWO_PI = 2.0 * math.pi
_NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_frequency(name):
    """'A4' -> 440.0; sharps '#', flats 'b' ('F#3', 'Bb2'); a number passes through."""
    if isinstance(name, (int, float)):
        return float(name)
    text = name.strip()
    if not text or text[0].upper() not in _NOTE_STEPS:
        raise ValueError("not a note: %r" % name)
    step = _NOTE_STEPS[text[0].upper()]
    rest = text[1:]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    try:
        octave = int(rest)
    except ValueError:
        raise ValueError("not a note: %r" % name) from None
    midi = 12 * (octave + 1) + step
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def db(value):
    return 10.0 ** (value / 20.0)


def check_members(obj, known, what):
    """Parameter files are typed by hand: a misspelt member must not be silently ignored."""
    if not isinstance(obj, dict):
        raise ValueError("%s must be an object, not %r" % (what, obj))
    unknown = sorted(set(obj) - set(known))
    if unknown:
        raise ValueError("%s: unknown member %s (known: %s)" % (
            what, ", ".join(repr(u) for u in unknown), ", ".join(sorted(known))))


LAYER_MEMBERS = ("wave", "duty", "freq", "ratio", "detune", "pitch", "vibrato", "fm", "env",
                 "lowpass", "highpass", "bandpass", "keytrack", "q", "gain", "start", "voices",
                 "spread", "crush")


class Rng:
    """A 31-bit LCG: the same noise on every machine and Python version."""

    def __init__(self, seed):
        self.x = (seed * 2654435761 + 12345) & 0x7FFFFFFF or 1

    def uniform(self):
        self.x = (1103515245 * self.x + 12345) & 0x7FFFFFFF
        return self.x / 0x3FFFFFFF - 1.0  # -1 .. 1


def _curve(points, n, scale=1.0):
    """Breakpoints [[t, v], ...] sampled at n points (linear, held at both ends)."""
    pts = sorted((float(t), float(v)) for t, v in points)
    out = [0.0] * n
    j = 0
    for i in range(n):
        t = i / RATE
        while j + 1 < len(pts) and pts[j + 1][0] <= t:
            j += 1
        t0, v0 = pts[j]
        v = v0
        if j + 1 < len(pts) and t > t0:
            t1, v1 = pts[j + 1]
            v = v0 + (v1 - v0) * (t - t0) / (t1 - t0)
        out[i] = v * scale
    return out


def _envelope(env, hold):
    """The amplitude curve and the number of samples it lasts."""
    if isinstance(env, list):
        n = int(max(t for t, _ in env) * RATE) + 1
        return _curve(env, n), n
    a = float(env.get("a", 0.002))
    d = float(env.get("d", 0.1))
    s = float(env.get("s", 1.0))
    r = float(env.get("r", 0.05))
    # Percussive envelopes (no sustain) end with their decay, whatever the note length.
    if s <= 0.0:
        hold = a + d
        r = min(r, d) if r > 0 else 0.0
    na = max(1, int(a * RATE))
    nhold = max(na, int(hold * RATE))
    nrel = int(r * RATE)
    n = nhold + nrel
    out = [0.0] * n
    kd = 6.9 / (d * RATE) if d > 0 else 1e9  # -60 dB over the decay time
    level = 0.0
    for i in range(nhold):
        if i < na:
            level = (i + 1) / na
        else:
            level = s + (1.0 - s) * math.exp(-(i - na) * kd)
        out[i] = level
    if nrel:
        # Exponential to -60 dB, times a ramp that lands exactly on 0 at the end.
        kr = 6.9 / nrel
        for i in range(nrel):
            out[nhold + i] = level * math.exp(-i * kr) * (1.0 - i / nrel)
    return out, n


def _oscillate(wave, freqs, duty, rng, fm=None):
    """One oscillator over per-sample frequencies (Hz), band-limited where it matters."""
    n = len(freqs)
    out = [0.0] * n
    if wave == "noise":
        for i in range(n):
            out[i] = rng.uniform()
        return out
    phase = 0.0
    if wave == "sine" and fm:
        ratio = float(fm.get("ratio", 2.0))
        index = float(fm.get("index", 1.0))
        kd = 6.9 / (float(fm["decay"]) * RATE) if fm.get("decay") else 0.0
        mphase = 0.0
        for i in range(n):
            f = freqs[i]
            out[i] = math.sin(TWO_PI * phase + index * math.exp(-i * kd) * math.sin(mphase))
            phase += f / RATE
            phase -= int(phase)
            mphase += TWO_PI * f * ratio / RATE
        return out
    if wave == "sine":
        for i in range(n):
            out[i] = math.sin(TWO_PI * phase)
            phase += freqs[i] / RATE
            phase -= int(phase)
        return out
    if wave == "triangle":
        phase = 0.25  # starts at zero, as the sine does
        for i in range(n):
            out[i] = 4.0 * abs(phase - 0.5) - 1.0
            phase += freqs[i] / RATE
            phase -= int(phase)
        return out
    # PolyBLEP: a saw or pulse without the harsh aliasing of the naive shapes.
    def blep(t, dt):
        if t < dt:
            t /= dt
            return t + t - t * t - 1.0
        if t > 1.0 - dt:
            t = (t - 1.0) / dt
            return t * t + t + t + 1.0
        return 0.0

    if wave == "saw":
        phase = 0.5  # starts at zero
        for i in range(n):
            dt = min(0.5, freqs[i] / RATE)
            out[i] = 2.0 * phase - 1.0 - blep(phase, dt)
            phase += dt
            phase -= int(phase)
        return out
    if wave == "square":
        duty = min(0.95, max(0.05, duty))
        for i in range(n):
            dt = min(0.5, freqs[i] / RATE)
            v = 1.0 if phase < duty else -1.0
            v += blep(phase, dt)
            t2 = phase - duty
            if t2 < 0:
                t2 += 1.0
            v -= blep(t2, dt)
            out[i] = v
            phase += dt
            phase -= int(phase)
        # A pulse has a DC level of (2 * duty - 1); remove it so mixes stay centred.
        offset = 2.0 * duty - 1.0
        return [v - offset for v in out]
    raise ValueError("unknown wave %r" % wave)


def _filter(samples, cutoff, mode, q, keyfreq):
    """Zavalishin's state-variable filter; a moving cutoff is updated every 16 samples."""
    n = len(samples)
    if isinstance(cutoff, list):
        curve = _curve(cutoff, n, keyfreq)
    else:
        curve = None
        fixed = float(cutoff) * keyfreq
    k = 1.0 / max(0.3, q)
    ic1 = ic2 = 0.0
    out = [0.0] * n
    g = a1 = a2 = a3 = 0.0
    for i in range(n):
        if i % 16 == 0:
            fc = curve[i] if curve else fixed
            fc = min(max(fc, 10.0), RATE * 0.45)
            g = math.tan(math.pi * fc / RATE)
            a1 = 1.0 / (1.0 + g * (g + k))
            a2 = g * a1
            a3 = g * a2
        v0 = samples[i]
        v3 = v0 - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == "low":
            out[i] = v2
        elif mode == "band":
            out[i] = v1
        else:
            out[i] = v0 - k * v1 - v2
    return out


def render_layer(layer, freq, hold, velocity, seed, tune=1.0):
    check_members(layer, LAYER_MEMBERS, "a layer")
    wave = layer.get("wave", "sine")
    env, n = _envelope(layer.get("env", {"a": 0.002, "d": 0.1, "s": 1.0, "r": 0.05}), hold)
    base = float(layer["freq"]) if "freq" in layer else (freq or 440.0)
    base *= tune * float(layer.get("ratio", 1.0)) * 2.0 ** (float(layer.get("detune", 0)) / 1200.0)
    semis = _curve(layer["pitch"], n) if "pitch" in layer else None
    vib = layer.get("vibrato")
    freqs = [base] * n
    if semis or vib:
        rate, depth, delay = (list(vib) + [0, 0, 0])[:3] if vib else (0, 0, 0)
        for i in range(n):
            s = semis[i] if semis else 0.0
            t = i / RATE
            if vib and t >= delay:
                s += depth * math.sin(TWO_PI * rate * (t - delay))
            freqs[i] = base * 2.0 ** (s / 12.0)
    voices = int(layer.get("voices", 1))
    spread = float(layer.get("spread", 0))
    rng = Rng(seed)
    if voices > 1:
        sig = [0.0] * n
        for v in range(voices):
            cents = spread * (v / (voices - 1) - 0.5)
            m = 2.0 ** (cents / 1200.0)
            part = _oscillate(wave, [f * m for f in freqs], float(layer.get("duty", 0.5)), rng)
            sig = [a + b for a, b in zip(sig, part)]
        sig = [s / math.sqrt(voices) for s in sig]
    else:
        sig = _oscillate(wave, freqs, float(layer.get("duty", 0.5)), rng, layer.get("fm"))
    keyfreq = base if layer.get("keytrack") else 1.0
    q = float(layer.get("q", 0.707))
    if "highpass" in layer:
        sig = _filter(sig, layer["highpass"], "high", q, keyfreq)
    if "lowpass" in layer:
        sig = _filter(sig, layer["lowpass"], "low", q, keyfreq)
    if "bandpass" in layer:
        sig = _filter(sig, layer["bandpass"], "band", q, keyfreq)
    crush = int(layer.get("crush", 0))
    amp = db(float(layer.get("gain", 0))) * velocity
    if crush > 1:
        sig = [round(s * crush) / crush for s in sig]
    out = [s * e * amp for s, e in zip(sig, env)]
    start = int(float(layer.get("start", 0)) * RATE)
    return [0.0] * start + out if start else out


def render_patch(patch, freq=None, hold=0.2, velocity=1.0, seed=1, tune=1.0):
    """All layers of a patch summed; `hold` is the note length in seconds (for ADSR layers);
    `tune` scales every frequency, fixed ones included."""
    check_members(patch, ("layers",), "a patch")
    layers = patch.get("layers")
    if not layers:
        raise ValueError("a patch needs at least one layer")
    out = []
    for i, layer in enumerate(layers):
        part = render_layer(layer, freq, hold, velocity, seed * 7919 + i, tune)
        if len(part) > len(out):
            out.extend([0.0] * (len(part) - len(out)))
        for j, v in enumerate(part):
            out[j] += v
    return out


def mix_into(buffer, samples, at, gain=1.0, wrap=False):
    """Adds samples into buffer from index `at`; with `wrap`, what runs past the end wraps to the
    start (a loop's tail sounds over its beginning, so the loop point is seamless)."""
    n = len(buffer)
    pos = at % n if wrap else at
    i = 0
    m = len(samples)
    while i < m:
        if pos >= n:
            if not wrap:
                return
            pos = 0
        take = min(m - i, n - pos)
        buffer[pos:pos + take] = [a + b * gain for a, b in zip(buffer[pos:pos + take],
                                                               samples[i:i + take])]
        i += take
        pos += take


def echo(samples, delay_seconds, feedback, mix, lowpass=None, wrap=False):
    """A feedback delay, each repeat optionally darker. With `wrap` the buffer is a loop: the
    repeats run around it until they die away, so they also sound over the loop's start."""
    n = len(samples)
    d = max(1, int(delay_seconds * RATE))
    if d >= n:
        raise ValueError("echo of %.3f s does not fit a %.3f s buffer" % (delay_seconds, n / RATE))
    wet = [0.0] * n
    lp = math.exp(-TWO_PI * lowpass / RATE) if lowpass else 0.0
    state = 0.0
    passes = 1
    if wrap and feedback > 0:
        repeats = math.log(1e-4) / math.log(feedback)  # to -80 dB
        passes = 2 + int(repeats * d / n)
    elif wrap:
        passes = 2
    for _ in range(passes):
        for i in range(n):
            j = i - d
            if j < 0:
                if not wrap:
                    continue
                j += n
            x = samples[j] + feedback * wet[j]
            if lp:
                state = x + lp * (state - x)
                x = state
            wet[i] = x
    return [a + mix * b for a, b in zip(samples, wet)]
