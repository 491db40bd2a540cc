"""The game's small sequencer: renders a music loop from a JSON score.

    {
      "about": "what the track is for and what it should feel like",
      "tempo": 112, "meter": 4, "steps": 4,   beats per minute, beats per bar, steps per beat
      "swing": 0.0,                           delay of every second step, as a share of a step
      "level": -20,                           target RMS of the whole loop, dBFS
      "instruments": {
        "lead":  {"patch": "pluck", "gain": -6, "gate": 0.9,
                  "echo": {"beats": 0.75, "feedback": 0.35, "mix": 0.3, "lowpass": 2500}},
        "drums": {"kit": {"k": "kick", "s": "snare", "h": "hat"}, "gain": -4}
      },
      "patterns": {"riff": "E5 - G5 . | A5 - - - | ...", "beat": "k . h . s . h . | ...",
                   "chords": {"unit": 16, "notes": "C4+E4+G4 A3+C4+E4"}},
      "sections": {"A": {"bars": 4, "lead": "riff", "bass": "walk +5", "drums": "beat"}},
      "form": ["A", "B", "A", "C"]
    }

Pattern tokens, one per step ("|" is only for the eye): a note ("C5", "F#3", "Bb2"), a chord
("C4+E4+G4"), "-" holds the note before it one more step, "." is a rest. A note ending in "!" is
accented, in "?" soft. On a kit, a letter strikes that kit piece ("k+h" strikes two), an upper
case letter is an accent. A pattern shorter than its section repeats; "name +5" transposes it by
semitones. The loop is rendered as a circle: notes and echoes that ring past the end sound over
the beginning, so the last sample leads straight into the first.
"""
import math

import synth
import wavfile

ACCENT, NORMAL, SOFT = 1.0, 0.8, 0.55


def _velocity(token):
    if token.endswith("!"):
        return token[:-1], ACCENT
    if token.endswith("?"):
        return token[:-1], SOFT
    return token, NORMAL


def parse_pattern(pattern, bar_steps, where):
    """One token per step, without the bar lines. A pattern is a string of steps, or
    {"unit": n, "notes": "..."} where each token lasts n steps (a note is held, a kit rests).
    Where bar lines are drawn, every bar must be whole."""
    if isinstance(pattern, dict):
        unit = int(pattern.get("unit", 1))
        text = pattern.get("notes", "")
    else:
        unit, text = 1, pattern
    tokens = []
    bars = text.split("|")
    for b, bar in enumerate(bars):
        count = 0
        for t in bar.split():
            tokens.append(t)
            tokens.extend(["-" if t != "." else "."] * (unit - 1))
            count += unit
        if len(bars) > 1 and count != bar_steps:
            raise ValueError("%s: bar %d has %d steps, not %d" % (where, b + 1, count, bar_steps))
    return tokens


def _events_melodic(tokens, transpose, where):
    """(step, length in steps, [frequencies], velocity) of every note."""
    events = []
    for i, token in enumerate(tokens):
        if token == "-":
            if not events or events[-1][0] + events[-1][1] != i:
                raise ValueError("%s: '-' at step %d holds nothing" % (where, i))
            step, length, freqs, vel = events[-1]
            events[-1] = (step, length + 1, freqs, vel)
            continue
        if token == ".":
            continue
        name, vel = _velocity(token)
        try:
            freqs = [synth.note_frequency(n) * 2.0 ** (transpose / 12.0) for n in name.split("+")]
        except ValueError as e:
            raise ValueError("%s: step %d: %s" % (where, i, e)) from None
        events.append((i, 1, freqs, vel))
    return events


def _events_kit(tokens, kit, where):
    events = []
    for i, token in enumerate(tokens):
        if token in (".", "-"):  # a kit cannot hold: "-" rests
            continue
        for piece in token.split("+"):
            key = piece.lower()
            if key not in kit:
                raise ValueError("%s: step %d: no kit piece %r" % (where, i, piece))
            events.append((i, kit[key], ACCENT if piece.isupper() else NORMAL))
    return events


class Score:
    def __init__(self, desc, shared_patches, name="score"):
        # desc: the score as read from its JSON file.
        synth.check_members(desc, ("about", "tempo", "meter", "steps", "swing", "level", "loop",
                                   "instruments", "patches", "patterns", "sections", "form"),
                            "the score")
        for inst, info in desc.get("instruments", {}).items():
            synth.check_members(info, ("patch", "kit", "gain", "gate", "echo", "octave"),
                                "instrument %s" % inst)
            if ("patch" in info) == ("kit" in info):
                raise ValueError("instrument %s needs either a patch or a kit" % inst)
            if "echo" in info:
                synth.check_members(info["echo"], ("beats", "feedback", "mix", "lowpass"),
                                    "instrument %s: echo" % inst)
        if "tempo" not in desc:
            raise ValueError("the score has no tempo")
        self.desc = desc
        self.name = name
        self.shared = shared_patches
        self.tempo = float(desc["tempo"])
        self.meter = int(desc.get("meter", 4))
        self.steps = int(desc.get("steps", 4))
        self.swing = float(desc.get("swing", 0.0))
        self.step_seconds = 60.0 / self.tempo / self.steps
        self.bar_steps = self.meter * self.steps
        form = desc.get("form")
        if not form:
            raise ValueError("%s: the score has no form" % name)
        for s in form:
            if s not in desc.get("sections", {}):
                raise ValueError("%s: form names no section %r" % (name, s))
        self.total_steps = sum(int(desc["sections"][s]["bars"]) * self.bar_steps for s in form)
        self.length = int(round(self.total_steps * self.step_seconds * synth.RATE))

    def seconds(self):
        return self.length / synth.RATE

    def _patch(self, ref, where):
        if isinstance(ref, dict):
            return ref
        own = self.desc.get("patches", {})
        if ref in own:
            return own[ref]
        if ref in self.shared:
            return self.shared[ref]
        raise ValueError("%s: no patch named %r" % (where, ref))

    def _time(self, step):
        t = step * self.step_seconds
        if self.swing and step % 2 == 1:
            t += self.swing * self.step_seconds
        return t

    def _notes(self):
        """Every note of the loop: instrument -> [(time s, patch, freq or None, hold s, vel)]."""
        desc = self.desc
        instruments = desc.get("instruments", {})
        patterns = desc.get("patterns", {})
        out = {name: [] for name in instruments}
        offset = 0
        for section_name in desc["form"]:
            section = desc["sections"][section_name]
            steps = int(section["bars"]) * self.bar_steps
            for inst, ref in section.items():
                if inst == "bars":
                    continue
                where = "%s: section %s, %s" % (self.name, section_name, inst)
                if inst not in instruments:
                    raise ValueError("%s: no such instrument" % where)
                parts = ref.split()
                pattern_name = parts[0]
                transpose = int(parts[1]) if len(parts) > 1 else 0
                if pattern_name not in patterns:
                    raise ValueError("%s: no pattern %r" % (where, pattern_name))
                tokens = parse_pattern(patterns[pattern_name], self.bar_steps,
                                       "%s, pattern %s" % (where, pattern_name))
                if not tokens or steps % len(tokens):
                    raise ValueError("%s: pattern %r has %d steps, which does not divide the "
                                     "section's %d" % (where, pattern_name, len(tokens), steps))
                tokens = tokens * (steps // len(tokens))
                info = instruments[inst]
                gate = float(info.get("gate", 0.9))
                if "kit" in info:
                    kit = {k: self._patch(v, where) for k, v in info["kit"].items()}
                    for step, patch, vel in _events_kit(tokens, kit, where):
                        out[inst].append((self._time(offset + step), patch, None, 0.05, vel))
                else:
                    patch = self._patch(info["patch"], where)
                    shift = transpose + 12 * int(info.get("octave", 0))
                    for step, length, freqs, vel in _events_melodic(tokens, shift, where):
                        hold = length * self.step_seconds * gate
                        for f in freqs:
                            out[inst].append((self._time(offset + step), patch, f, hold, vel))
            offset += steps
        return out

    def render(self):
        """The finished sound (levelled, limited) and how many samples the limiter touched.
        A loop ("loop" true, the default) is measured by its RMS; a jingle ("loop": false)
        rings out past its last bar and is measured by its loudest 50 ms, like an effect.
        `self.bus_levels` then holds each instrument's RMS in the finished mix, in dB."""
        loop = bool(self.desc.get("loop", True))
        rendered = {}
        longest = 0
        cache = {}
        for inst, notes in self._notes().items():
            hits = []
            for t, patch, freq, hold, vel in notes:
                key = (id(patch), round(freq or 0, 3), round(hold, 4), vel)
                samples = cache.get(key)
                if samples is None:
                    samples = synth.render_patch(patch, freq, hold, vel, seed=1)
                    cache[key] = samples
                at = int(round(t * synth.RATE))
                hits.append((at, samples))
                longest = max(longest, at + len(samples))
            rendered[inst] = hits
        n = self.length if loop else longest
        mix = [0.0] * n
        buses = {}
        for inst, hits in rendered.items():
            info = self.desc["instruments"][inst]
            e = info.get("echo")
            # A jingle's echoes need room to fade out.
            size = n if loop or not e else n + int(float(e["beats"]) * 60 / self.tempo * 6 * synth.RATE)
            if size > len(mix):
                mix.extend([0.0] * (size - len(mix)))
            bus = [0.0] * size
            for at, samples in hits:
                synth.mix_into(bus, samples, at, 1.0, wrap=loop)
            if e:
                delay = float(e["beats"]) * 60.0 / self.tempo
                bus = synth.echo(bus, delay, float(e.get("feedback", 0.3)),
                                 float(e.get("mix", 0.3)), e.get("lowpass"), wrap=loop)
            g = synth.db(float(info.get("gain", 0)))
            buses[inst] = wavfile.rms(bus) * g
            for i, v in enumerate(bus):
                mix[i] += g * v
        level = float(self.desc.get("level", -20))
        measure = wavfile.rms if loop else wavfile.short_term_peak_rms
        scale = synth.db(level) / max(1e-9, measure(mix))
        self.bus_levels = {k: 20 * math.log10(max(1e-9, v * scale)) for k, v in buses.items()}
        if not loop:
            mix = trim_silence(mix)
        return wavfile.finish(mix, level, measure, loop)


def trim_silence(samples, floor=synth.db(-80)):
    """Drops the inaudible end of a jingle's tail."""
    peak = max(abs(s) for s in samples) or 1.0
    end = len(samples)
    while end > 1 and abs(samples[end - 1]) < floor * peak:
        end -= 1
    return samples[:end]
