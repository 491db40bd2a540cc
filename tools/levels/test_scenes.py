import pathlib
import unittest

import scenes

RESOURCES = pathlib.Path(__file__).resolve().parents[2] / "resources"


def level(*waves):
    return {"level": 99, "backdrop": "Indigo", "drops": "Standard", "waves": list(waves)}


class Scenes(unittest.TestCase):
    def test_a_group_line_becomes_a_spawner_with_one_route_per_slot(self):
        scene = scenes.scene(level(["Bee row3 y=6 sp=2 from=right s=8 d=0.5 g=0.3"]), RESOURCES)
        wave = scene["objects"][-1]["children"][0]
        spawner = wave["children"][0]["components"][0]
        self.assertEqual(wave["name"], "Wave1")
        self.assertFalse(wave["active"])
        self.assertEqual((spawner["_delayDuration"], spawner["_deltaDuration"]), (0.5, 0.3))
        ends = [r["_points"][-1] for r in spawner["_introRoute"]]
        self.assertEqual(ends, [[-2, 6], [0, 6], [2, 6]])
        self.assertTrue(all(r["_points"][0][0] == 7 for r in spawner["_introRoute"]))

    def test_hand_placed_enemies_are_released_and_a_boss_slot_names_its_boss(self):
        scene = scenes.scene(level(["Drone row2 y=5 hold"], ["boss BossBee stand=Elite/Hive"]),
                             RESOURCES)
        first, boss = scene["objects"][-1]["children"]
        placed = first["children"][0]["children"]
        self.assertEqual(len(placed), 2)
        self.assertTrue(all(p["overrides"] == [{"type": "EnemiesBase", "_moving": False}]
                            for p in placed))
        slot = boss["children"][0]
        self.assertEqual(slot["name"], "BossSlot")
        self.assertEqual(slot["children"], [{"name": "BossBee"}])

    def test_waves_that_break_the_rules_are_refused(self):
        cases = {
            "first enemy at 2.0 s, must be before 2 s": level(["Bee row2 d=2"]),
            "first enemy at 7.5 s, must be before 7 s": level(["Bee"], ["Bee d=7.5"]),
            "no enemy ever appears": level(["Bee"], ["meteors Shower"]),
            "off the playfield": level(["Bee row2 sp=9"]),
            "no template Prefabs/Enemies/Nobody": level(["Nobody row2"]),
        }
        for message, desc in cases.items():
            with self.subTest(message), self.assertRaises(scenes.LevelError) as caught:
                scenes.scene(desc, RESOURCES)
            self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
