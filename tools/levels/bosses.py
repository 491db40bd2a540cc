"""A level's boss: its template, tuned to the level.

A boss line names the boss and, optionally, how this level's boss differs from the template:

    "boss BossBee"                                 the template as it is
    "boss BossGod hp=4200 cd=0.8 bs=1 sp=1.2"      tougher: health, cooldowns, shots, moves
    "boss BossGod BossAlienBullet._repeat=3"       any field of one of its components

hp is the boss's health (its score grows by the same ratio); cd multiplies every skill's
cooldown, bs is added to every bullet speed and sp multiplies every speed. A tuned boss is a
variant template, Prefabs/Enemies/<Boss>/Level<N>, that places the boss's template with those
overrides, so the boss stays authored in one place. A hydra's body parts (the templates of its
_BodyBossHydra that are hydra parts themselves) get the same health ratio through variants of
their own, Level<N><Part>.
"""

import json

TUNING = ("hp", "cd", "bs", "sp")
# Seconds a boss with an entrance (BossBase) stays hidden after it is spawned.
ENTRANCE = 3.0


class BossError(Exception):
    pass


def _r(v):
    v = round(v, 2)
    return int(v) if v == int(v) else v


def template_path(boss):
    return f"Prefabs/Enemies/{boss}/{boss}"


def _load(resources, path):
    f = resources / (path + ".json")
    if not f.exists():
        raise BossError(f"no template {path}")
    return json.loads(f.read_text())


def _value(text):
    try:
        return json.loads(text)
    except json.JSONDecodeError:
        return text


def _overrides(base, keys, ratio, boss_class):
    """The overrides of one template's components for the tuning keys."""
    cd, bs, sp = (float(keys[k]) if k in keys else None for k in ("cd", "bs", "sp"))
    out = []
    for c in base["components"]:
        t, o = c["type"], {}
        if t == boss_class and ratio is not None:
            o["_health"] = _r(c.get("_health", 10) * ratio)
            o["_score"] = int(round(c.get("_score", 10) * ratio))
        if cd is not None and "_cooldown" in c:
            o["_cooldown"] = _r(c["_cooldown"] * cd)
        if bs is not None and "_bulletSpeed" in c:
            o["_bulletSpeed"] = _r(c["_bulletSpeed"] + bs)
        if sp is not None and "_speed" in c:
            o["_speed"] = _r(c["_speed"] * sp)
        for k, v in keys.items():
            if "." in k and k.split(".", 1)[0] == t:
                o[k.split(".", 1)[1]] = _value(v)
        if o:
            out.append({"type": t, **o})
    return out


def tuned(resources, boss, level, keys):
    """(template path to spawn, {path: variant json} to write, whether it has an entrance)."""
    base_path = template_path(boss)
    base = _load(resources, base_path)
    types = [c["type"] for c in base["components"]]
    if boss not in types:
        raise BossError(f"{base_path} has no {boss} component")
    for k in keys:
        if "." in k:
            if k.split(".", 1)[0] not in types:
                raise BossError(f"{base_path} has no {k.split('.', 1)[0]} (in {k})")
        elif k not in TUNING:
            raise BossError(f"unknown boss key {k} (use {', '.join(TUNING)} or Type._field)")
    entrance = "BossBase" in types
    if not keys:
        return base_path, {}, entrance
    body = next(c for c in base["components"] if c["type"] == boss)
    ratio = float(keys["hp"]) / body.get("_health", 10) if "hp" in keys else None
    folder = f"Prefabs/Enemies/{boss}"
    variants = {}
    overrides = _overrides(base, keys, ratio, boss)
    parts = body.get("_BodyBossHydra")
    if parts and ratio is not None:
        renamed = {}
        for part in dict.fromkeys(parts):
            part_json = _load(resources, part)
            if not any(c["type"] == boss for c in part_json["components"]):
                continue  # a tail: it dies with the part before it
            path = f"{folder}/Level{level}{part.rsplit('/', 1)[1]}"
            variants[path] = {"template": part,
                              "overrides": _overrides(part_json, {}, ratio, boss)}
            renamed[part] = path
        own = next(o for o in overrides if o["type"] == boss)
        own["_BodyBossHydra"] = [renamed.get(p, p) for p in parts]
    path = f"{folder}/Level{level}"
    variants[path] = {"template": base_path, "overrides": overrides}
    return path, variants, entrance
