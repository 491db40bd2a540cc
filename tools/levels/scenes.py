"""Level scenes from the compact descriptions in tools/levels/levels.json.

A level is a backdrop, a drop table and a list of waves; a wave is a list of lines, each one
group of enemies, a meteor shower or the boss:

    "Bee row5 y=6 from=left s=7 d=0.5 g=0.3"
    "Elite/Crab pair y=7 from=curve d=1.5"
    "Drone row3 y=5 hold"                 placed by hand, no entry route
    "Bee loop2 x=0 y=7 r=2 s=3"           circling for good on a closed path
    "meteors Shower t=14"
    "boss BossBee stand=Elite/Hive"      the boss's slot, held by a stand-in until it comes

Forms: rowN, vN (the middle lowest), arcN (the ends lowest), colN, gridRxC, pair (two mirrored),
loopN. Keys: x, y (the formation's centre), sp (spacing), from (left, right, sides, top,
topleft, topright, curve: a smooth path from alternating sides), s (entry speed), d (delay after
the wave starts), g (gap between two enemies), r (loop radius), t (meteor duration).

Everything a level shares (camera, managers, clearing boxes, physics layers, the ship) comes from
the template Prefabs/Levels/Battle; the backdrop, drop table and meteor showers are templates too,
so a level file holds only its own waves.
"""

import json
import re

X_LIMIT = 3.75
FIRST_WAVE_LIMIT = 2.0
LATER_WAVE_LIMIT = 7.0


class LevelError(Exception):
    pass


def _num(v):
    f = float(v)
    return int(f) if f == int(f) else round(f, 3)


def _parse(line):
    words = line.split()
    head, rest = words[0], words[1:]
    keys, flags, form = {}, set(), None
    for w in rest:
        if "=" in w:
            k, v = w.split("=", 1)
            keys[k] = v
        elif form is None and re.fullmatch(r"(row|v|arc|col|loop)\d+|grid\d+x\d+|pair", w):
            form = w
        else:
            flags.add(w)
    return head, form, keys, flags


def _slots(form, keys):
    x0 = float(keys.get("x", 0))
    y0 = float(keys.get("y", 6))
    m = re.fullmatch(r"(row|v|arc|col|loop)(\d+)", form) if form else None
    if form is None:
        return [(x0, y0)]
    if form == "pair":
        sp = float(keys.get("sp", 4.4))
        return [(x0 - sp / 2, y0), (x0 + sp / 2, y0)]
    g = re.fullmatch(r"grid(\d+)x(\d+)", form)
    if g:
        rows, cols = int(g.group(1)), int(g.group(2))
        sp = float(keys.get("sp", min(1.5, 7.0 / max(1, cols - 1))))
        out = []
        for r in range(rows):
            for c in range(cols):
                out.append((x0 + (c - (cols - 1) / 2) * sp, y0 + r * 1.3))
        return out
    kind, n = m.group(1), int(m.group(2))
    if kind == "col":
        sp = float(keys.get("sp", 1.2))
        return [(x0, y0 + i * sp) for i in range(n)]
    if kind == "loop":
        return [(x0, y0)] * n
    sp = float(keys.get("sp", min(1.5, 7.0 / max(1, n - 1))))
    out = []
    for i in range(n):
        off = i - (n - 1) / 2
        y = y0
        if kind == "v":
            y = y0 + abs(off) * 0.5
        elif kind == "arc":
            y = y0 - abs(off) * 0.4 + (n - 1) / 2 * 0.4
        out.append((x0 + off * sp, y))
    return out


def _entry(slot, i, side):
    x, y = slot
    if side == "sides":
        side = "left" if i % 2 == 0 else "right"
    if side in ("left", "right"):
        sx = -7 if side == "left" else 7
        mid = ((sx + x) / 2, max(y + 3, y + 0.5 * abs(sx - x)))
        return [[sx, y + 4.5], [round(mid[0], 2), round(min(mid[1], 10), 2)], [round(x, 2), round(y, 2)]]
    if side == "topleft":
        return [[-4.5, 11], [round(x, 2), round(y, 2)]]
    if side == "topright":
        return [[4.5, 11], [round(x, 2), round(y, 2)]]
    return [[round(x, 2), 11], [round(x, 2), round(y, 2)]]


def _check_x(where, slots):
    for x, _ in slots:
        if abs(x) > X_LIMIT + 1e-6:
            raise LevelError(f"{where}: x {x:.2f} is off the playfield (|x| <= {X_LIMIT})")


def _enemy_path(name):
    return "Prefabs/Enemies/" + name


class _Wave:
    def __init__(self, level, index):
        self.level, self.index = level, index
        self.name = f"Wave{index}"
        self.children = []
        self.first = None  # when its first enemy shows, seconds after activation
        self.groups = 0

    def shows(self, t):
        self.first = t if self.first is None else min(self.first, t)

    def add(self, line, resources):
        head, form, keys, flags = _parse(line)
        where = f"Level{self.level} {self.name} \"{line}\""
        if head == "meteors":
            entry = {"template": f"Prefabs/Levels/Meteors/{form or next(iter(flags))}",
                     "name": "Meteors"}
            if "t" in keys:
                entry["overrides"] = [{"type": "MeteorSpawn", "_spawnDuration": _num(keys["t"])}]
            self.children.append(entry)
            return
        if head == "boss":
            # Until the bosses' templates exist, a stand-in enemy holds the slot; the child
            # names the boss that takes it.
            boss = next(iter(flags))
            stand = _enemy_path(keys["stand"])
            if not (resources / (stand + ".json")).exists():
                raise LevelError(f"{where}: no template {stand}")
            delay = float(keys.get("d", 0.5))
            self.children.append({"name": "BossSlot", "components": [{
                "type": "SpawnEnemy", "_delayDuration": _num(delay), "_deltaDuration": 0.25,
                "_introRoute": [{"_enemyPrefab": stand, "_introMoveSpeed": _num(keys.get("s", 5)),
                                 "_points": [[0, 11], [0, _num(keys.get("y", 6))]]}]}],
                "children": [{"name": boss}]})
            self.shows(delay)
            return
        enemy = _enemy_path(head)
        if not (resources / (enemy + ".json")).exists():
            raise LevelError(f"{where}: no template {enemy}")
        self.groups += 1
        slots = _slots(form, keys)
        _check_x(where, slots)
        group = f"G{self.groups}{head.split('/')[-1]}"
        if "hold" in flags:
            row = {"name": f"Row{self.groups}", "children": []}
            for i, (x, y) in enumerate(slots):
                row["children"].append({
                    "template": enemy, "name": f"{head.split('/')[-1]}{i + 1}",
                    "position": [round(x, 2), round(y, 2)],
                    "overrides": [{"type": "EnemiesBase", "_moving": False}]})
            self.children.append(row)
            self.shows(0)
            return
        speed = _num(keys.get("s", 7))
        delay = float(keys.get("d", 0.5))
        gap = float(keys.get("g", 0.25))
        side = keys.get("from", "left")
        routes = []
        if form and form.startswith("loop"):
            r = float(keys.get("r", 1.8))
            x, y = slots[0]
            path = f"{group}Path"
            self.children.append({"name": path, "components": [{
                "type": "BezierPath", "closedLoop": True,
                "points": [[_num(x), _num(y + r * 0.7)], [_num(x + r), _num(y)],
                           [_num(x), _num(y - r * 0.7)], [_num(x - r), _num(y)]]}]})
            for _ in slots:
                routes.append({"_enemyPrefab": enemy, "_introMoveSpeed": speed, "_loop": True,
                               "_path": f"LevelManager/{self.name}/{path}"})
        elif side == "curve":
            for i, (x, y) in enumerate(slots):
                sx = 7 if i % 2 == 0 else -7
                path = f"{group}Path{i + 1}"
                self.children.append({"name": path, "components": [{
                    "type": "BezierPath",
                    "points": [[sx, 10], [_num(sx * 0.4), 8.5], [_num(x - sx * 0.15), _num(y + 0.6)],
                               [_num(x), _num(y)]]}]})
                routes.append({"_enemyPrefab": enemy, "_introMoveSpeed": speed,
                               "_path": f"LevelManager/{self.name}/{path}"})
        else:
            for i, slot in enumerate(slots):
                routes.append({"_enemyPrefab": enemy, "_introMoveSpeed": speed,
                               "_points": _entry(slot, i, side)})
        self.children.append({"name": group, "components": [{
            "type": "SpawnEnemy", "_delayDuration": _num(delay), "_deltaDuration": _num(gap),
            "_introRoute": routes}]})
        self.shows(delay)

    def check(self):
        limit = FIRST_WAVE_LIMIT if self.index == 1 else LATER_WAVE_LIMIT
        if self.first is None:
            raise LevelError(f"Level{self.level} {self.name}: no enemy ever appears")
        if self.first >= limit:
            raise LevelError(f"Level{self.level} {self.name}: first enemy at {self.first} s, "
                             f"must be before {limit:g} s")

    def json(self):
        return {"name": self.name, "active": False, "children": self.children}


def scene(desc, resources):
    n = desc["level"]
    waves = []
    for i, lines in enumerate(desc["waves"], start=1):
        w = _Wave(n, i)
        for line in lines:
            w.add(line, resources)
        w.check()
        waves.append(w.json())
    return {
        "name": f"Level{n}",
        "objects": [
            {"template": "Prefabs/Levels/Battle"},
            {"template": f"Prefabs/Levels/Backdrops/{desc['backdrop']}"},
            {"template": f"Prefabs/Levels/Drops/{desc['drops']}"},
            {"name": "LevelManager", "components": [{"type": "LevelManager"}],
             "children": waves},
        ],
    }


def write_all(resources, descriptions, write, only=None):
    for desc in descriptions["levels"]:
        if only and desc["level"] not in only:
            continue
        write(resources / "Scenes" / f"Level{desc['level']}.json",
              json.dumps(scene(desc, resources), indent=1) + "\n")
