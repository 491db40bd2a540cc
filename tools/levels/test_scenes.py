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

    def test_hand_placed_enemies_are_released(self):
        scene = scenes.scene(level(["Drone row2 y=5 hold"]), RESOURCES)
        placed = scene["objects"][-1]["children"][0]["children"][0]["children"]
        self.assertEqual(len(placed), 2)
        self.assertTrue(all(p["overrides"] == [{"type": "EnemiesBase", "_moving": False}]
                            for p in placed))

    def test_a_boss_slot_spawns_the_boss_or_a_variant_tuned_to_the_level(self):
        def slot(line):
            templates = {}
            scene = scenes.scene(level(["Bee"], [line]), RESOURCES, templates)
            boss = scene["objects"][-1]["children"][1]["children"][0]
            self.assertEqual(boss["name"], "BossSlot")
            return boss["components"][0]["_introRoute"][0]["_enemyPrefab"], templates

        path, templates = slot("boss BossBagon y=6")
        self.assertEqual((path, templates), ("Prefabs/Enemies/BossBagon/BossBagon", {}))

        path, templates = slot("boss BossGod hp=4400 cd=0.5 bs=1 BossAlienBullet._repeat=3")
        self.assertEqual(path, "Prefabs/Enemies/BossGod/Level99")
        god = templates[path]
        self.assertEqual(god["template"], "Prefabs/Enemies/BossGod/BossGod")
        by_type = {o["type"]: o for o in god["overrides"]}
        self.assertEqual(by_type["BossGod"]["_health"], 4400)
        self.assertEqual(by_type["BossGod"]["_score"], 1400, "score grows with the health")
        self.assertEqual(by_type["BossAlienBullet"]["_repeat"], 3)
        self.assertEqual(by_type["BossAlienBullet"]["_cooldown"], 1.1)
        self.assertEqual(by_type["BossGodBullet"]["_bulletSpeed"], 7)

        # A hydra's body parts are tuned with it; its tail, which dies with them, is not.
        path, templates = slot("boss BossHydra hp=900")
        parts = {o["type"]: o for o in templates[path]["overrides"]}["BossHydra"]["_BodyBossHydra"]
        self.assertEqual(parts[0], "Prefabs/Enemies/BossHydra/Level99Body")
        self.assertEqual(parts[-1], "Prefabs/Enemies/BossHydra/Tail")
        body = templates["Prefabs/Enemies/BossHydra/Level99Body"]["overrides"][0]
        self.assertEqual(body["_health"], 600)

    def test_waves_that_break_the_rules_are_refused(self):
        cases = {
            "first enemy at 2.0 s, must be before 2 s": level(["Bee row2 d=2"]),
            "first enemy at 7.5 s, must be before 7 s": level(["Bee"], ["Bee d=7.5"]),
            "no enemy ever appears": level(["Bee"], ["meteors Shower"]),
            "off the playfield": level(["Bee row2 sp=9"]),
            "no template Prefabs/Enemies/Nobody": level(["Nobody row2"]),
            "first enemy at 3.5 s, must be before 2 s": level(["boss BossBee"]),
            "no template Prefabs/Enemies/BossNobody": level(["Bee"], ["boss BossNobody"]),
            "unknown boss key hq": level(["Bee"], ["boss BossBee hq=3"]),
            "has no BossGodBullet": level(["Bee"], ["boss BossBee BossGodBullet._repeat=3"]),
        }
        for message, desc in cases.items():
            with self.subTest(message), self.assertRaises(scenes.LevelError) as caught:
                scenes.scene(desc, RESOURCES)
            self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
