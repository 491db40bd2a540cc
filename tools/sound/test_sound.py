"""Unit tests of the synthesiser and sequencer: python3 -m unittest discover -s tools/sound"""
import unittest

import sequencer
import synth
import wavfile


def score(patterns, section, bars=1, **extra):
    desc = {"tempo": 120, "meter": 4, "steps": 4, "level": -20,
            "instruments": {"lead": {"patch": "tone"}, "drums": {"kit": {"k": "tone"}}},
            "patches": {"tone": {"layers": [{"wave": "sine", "env": {"a": 0.002, "d": 0.1,
                                                                      "s": 0.8, "r": 0.3}}]}},
            "patterns": patterns, "sections": {"A": dict(section, bars=bars)}, "form": ["A"]}
    desc.update(extra)
    return sequencer.Score(desc, {}, "test")


class Patterns(unittest.TestCase):
    def notes(self, pattern, ref="p"):
        s = score({"p": pattern}, {"lead": ref})
        return [(round(t / s.step_seconds), round(h / s.step_seconds / 0.9), round(f, 1))
                for t, _, f, h, _ in s._notes()["lead"]]

    def test_holds_rests_units_chords_and_transposition(self):
        cases = [
            ("A4 - - . C5 - . . A4 . . . . . . .", "p", [(0, 3, 440.0), (4, 2, 523.3),
                                                      (8, 1, 440.0)]),
            ({"unit": 8, "notes": "A4 ."}, "p", [(0, 8, 440.0)]),
            ({"unit": 16, "notes": "A4+E5"}, "p", [(0, 16, 440.0), (0, 16, 659.3)]),
            ("A4 . . . . . . .", "p +12", [(0, 1, 880.0), (8, 1, 880.0)]),
        ]
        for pattern, ref, expected in cases:
            with self.subTest(pattern=pattern, ref=ref):
                self.assertEqual(self.notes(pattern, ref), expected)

    def test_mistakes_are_named(self):
        cases = [
            ("A4 - - - . . . . . . . . . . . . | C5", "bar 2 has 1 steps, not 16"),
            ("- A4 . . . . . . . . . . . . . .", "'-' at step 0 holds nothing"),
            ("H9 . . . . . . . . . . . . . . .", "step 0: not a note"),
            ("A4 . .", "has 3 steps, which does not divide the section's 16"),
        ]
        for pattern, message in cases:
            with self.subTest(pattern=pattern):
                with self.assertRaises(ValueError) as e:
                    self.notes(pattern)
                self.assertIn(message, str(e.exception))

    def test_misspelt_members_are_refused(self):
        with self.assertRaisesRegex(ValueError, "unknown member 'tempi'"):
            score({"p": "A4"}, {"lead": "p"}, tempi=3)
        with self.assertRaisesRegex(ValueError, "a layer: unknown member 'lowpas'"):
            synth.render_patch({"layers": [{"lowpas": 300}]}, 440)


class Loops(unittest.TestCase):
    def test_a_note_ringing_past_the_end_sounds_over_the_start(self):
        # One bar, a long note on its last step: its tail must come round to the beginning.
        s = score({"p": ". . . . . . . . . . . . . . . A4"}, {"lead": "p"})
        samples, _ = s.render()
        head = max(abs(v) for v in samples[:int(0.1 * synth.RATE)])
        self.assertGreater(head, 0.05, "the tail wrapped onto the start")
        beside = max(abs(samples[1] - samples[0]), abs(samples[-1] - samples[-2]))
        self.assertLess(abs(samples[0] - samples[-1]), 1.5 * beside, "the end meets the start")

    def test_one_shots_start_and_end_at_silence_loops_keep_their_ends(self):
        one, _ = wavfile.finish([0.5, 0.3] * 500, -20, wavfile.rms, loop=False)
        self.assertEqual((one[0], one[-1]), (0.0, 0.0))
        self.assertAlmostEqual(sum(one) / len(one), 0.0, places=3, msg="centred")
        looped, _ = wavfile.finish([0.5, -0.5] * 500, -20, wavfile.rms, loop=True)
        self.assertAlmostEqual(wavfile.rms(looped), synth.db(-20))
        self.assertAlmostEqual(sum(looped), 0.0)

    def test_echo_repeats_run_round_a_loop(self):
        n = 1000
        pulse = [0.0] * n
        pulse[900] = 1.0
        out = synth.echo(pulse, 200 / synth.RATE, 0.5, 1.0, wrap=True)
        # Repeats at 1100 (= 100 round the loop), 300, 500, 700, 900 and then on 100 again...
        self.assertAlmostEqual(out[100], 1.0 / (1 - 0.5 ** 5), places=4)
        self.assertAlmostEqual(out[300], 0.5 / (1 - 0.5 ** 5), places=4)
        self.assertAlmostEqual(out[900], 1.0 + 0.5 ** 4 / (1 - 0.5 ** 5), places=4)


if __name__ == "__main__":
    unittest.main()
