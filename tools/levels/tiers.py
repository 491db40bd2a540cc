"""Veteran ranks of the enemy templates.

A ranked template places the base template and overrides what makes it tougher: more health and
score, shorter cooldowns and likelier skills, faster shots and moves, denser volleys; it spawns
children of its own rank, and a halo behind it shows the rank. The base templates stay the one
place where an enemy is authored.
"""

import json

ENEMIES = ["Bee", "Crab", "Drone", "Wasp", "Mite", "Seeker", "Hive", "Beamer", "BigBoy",
           "Hornet", "Sentry", "Manta", "Carrier"]

RANKS = {
    "Elite": {"health": 1.8, "score": 1.5, "cooldown": 0.8, "percent": 10, "bullet": 1.0,
              "speed": 1.15, "volley": 0, "ring": "Sprites/Battle/Enemies/EliteRing"},
    "Ace": {"health": 2.8, "score": 2.0, "cooldown": 0.65, "percent": 20, "bullet": 2.0,
            "speed": 1.3, "volley": 1, "ring": "Sprites/Battle/Enemies/AceRing"},
}


def _r(v):
    return round(v, 2)


def ranked(resources, name, rank):
    base = json.loads((resources / "Prefabs/Enemies" / f"{name}.json").read_text())
    k = RANKS[rank]
    overrides = []
    size = 1.0
    for c in base["components"]:
        t = c["type"]
        o = {}
        if t == "EnemiesBase":
            o["_health"] = _r(c.get("_health", 10) * k["health"])
            o["_score"] = int(round(c.get("_score", 10) * k["score"]))
        if "_cooldown" in c:
            o["_cooldown"] = _r(c["_cooldown"] * k["cooldown"])
            o["_percent"] = min(100, c.get("_percent", 5) + k["percent"])
        if "_bulletSpeed" in c:
            o["_bulletSpeed"] = _r(c["_bulletSpeed"] + k["bullet"])
        if "_speed" in c and t.startswith("Enemies"):
            o["_speed"] = _r(c["_speed"] * k["speed"])
        if t == "EnemiesManyBullet" and k["volley"]:
            o["_countBullet"] = c.get("_countBullet", 1) + k["volley"]
        if "_childPrefab" in c:
            o["_childPrefab"] = c["_childPrefab"].replace("Prefabs/Enemies/",
                                                          f"Prefabs/Enemies/{rank}/")
        if t == "SpriteRenderer":
            size = c.get("size", [1, 1])[0]
        if o:
            overrides.append({"type": t, **o})
    ring = round(size * 1.25, 2)
    return {
        "template": f"Prefabs/Enemies/{name}",
        "name": f"{rank}{name}",
        "overrides": overrides,
        "children": [{"name": "Rank", "components": [
            {"type": "SpriteRenderer", "sprite": k["ring"], "size": [ring, ring],
             "sortingOrder": 1}]}],
    }


def write_all(resources, write):
    for rank in RANKS:
        for name in ENEMIES:
            write(resources / "Prefabs/Enemies" / rank / f"{name}.json",
                  json.dumps(ranked(resources, name, rank), indent=2) + "\n")
