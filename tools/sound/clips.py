"""Effect clips: a few patches struck at given times, from one small JSON file per clip.

    {
      "about": "what the clip is for",
      "level": -16,            target loudness: RMS of the loudest 50 ms, dBFS
      "length": 0.25,          seconds; without it the clip ends with its last sound
      "loop": false,           a loop's tail wraps round onto its start (seamless)
      "patches": {"bell": {"layers": [...]}},
      "events": [
        {"patch": "bell", "at": 0, "note": "B5", "hold": 0.07, "gain": -3},
        {"patch": "tick", "every": {"from": 0, "step": 0.18, "count": 12},
         "notes": ["C5", "D5"], "vary": {"cents": 40, "gain": 2}}
      ],
      "echo": {"delay": 0.09, "feedback": 0.3, "mix": 0.3, "lowpass": 3000}
    }

A clip file with a "form" is not this format but a short score, a jingle (see sequencer.py)
that plays once.
A patch is named in the clip's own "patches", else in the shared patches.json; "at" may be a
list of times; "vary" detunes and re-levels each repeat a little (deterministically) so that a
sound heard hundreds of times does not drill.
"""
import synth
import wavfile


def _times(event):
    if "every" in event:
        e = event["every"]
        synth.check_members(e, ("from", "step", "count"), "every")
        if "step" not in e or "count" not in e:
            raise ValueError("every needs a step and a count")
        start, step, count = float(e.get("from", 0)), float(e["step"]), int(e["count"])
        return [start + i * step for i in range(count)]
    at = event.get("at", 0)
    return [float(t) for t in at] if isinstance(at, list) else [float(at)]


def _patch(name_or_patch, own, shared, where):
    if isinstance(name_or_patch, dict):
        return name_or_patch
    if name_or_patch in own:
        return own[name_or_patch]
    if name_or_patch in shared:
        return shared[name_or_patch]
    raise ValueError("%s: no patch named %r (neither in the clip nor in patches.json)" %
                     (where, name_or_patch))


def render(clip, shared_patches, name="clip"):
    """Samples of the finished clip (levelled, limited), and how many samples the limiter
    touched."""
    synth.check_members(clip, ("about", "level", "length", "loop", "patches", "events", "echo"),
                        "the clip")
    own = clip.get("patches", {})
    loop = bool(clip.get("loop", False))
    rng = synth.Rng(len(name) * 131 + sum(map(ord, name)))
    hits = []
    for k, event in enumerate(clip.get("events", [])):
        where = "events[%d]" % k
        synth.check_members(event, ("patch", "at", "every", "note", "notes", "hold", "gain",
                                    "vary", "seed"), where)
        patch = _patch(event.get("patch"), own, shared_patches, where)
        notes = event.get("notes") or [event.get("note")]
        vary = event.get("vary", {})
        for i, t in enumerate(_times(event)):
            note = notes[i % len(notes)]
            freq = synth.note_frequency(note) if note is not None else None
            gain = float(event.get("gain", 0))
            tune = 1.0
            if vary:
                tune = 2.0 ** (float(vary.get("cents", 0)) * rng.uniform() / 1200.0)
                gain += float(vary.get("gain", 0)) * rng.uniform()
            seed = int(event.get("seed", k + 1)) + (i if vary else 0)
            hits.append((t, patch, freq, float(event.get("hold", 0.1)), synth.db(gain), seed, tune))
    if not hits:
        raise ValueError("%s: no events" % name)

    rendered = [(t, synth.render_patch(p, f, h, 1.0, seed, tune), g)
                for t, p, f, h, g, seed, tune in hits]
    if "length" in clip:
        n = int(round(float(clip["length"]) * synth.RATE))
    elif loop:
        raise ValueError("%s: a loop needs a length" % name)
    else:
        n = max(int(t * synth.RATE) + len(s) for t, s, _ in rendered)
    echo_settings = clip.get("echo")
    if echo_settings:
        synth.check_members(echo_settings, ("delay", "feedback", "mix", "lowpass"), "echo")
    if echo_settings and not loop and "length" not in clip:
        # Room for the repeats to fade out.
        n += int(float(echo_settings["delay"]) * synth.RATE * 6)
    out = [0.0] * n
    for t, samples, gain in rendered:
        synth.mix_into(out, samples, int(round(t * synth.RATE)), gain, wrap=loop)
    if echo_settings:
        out = synth.echo(out, float(echo_settings["delay"]),
                         float(echo_settings.get("feedback", 0.3)),
                         float(echo_settings.get("mix", 0.3)), echo_settings.get("lowpass"),
                         wrap=loop)
    return wavfile.finish(out, float(clip.get("level", -16)), wavfile.short_term_peak_rms, loop)
