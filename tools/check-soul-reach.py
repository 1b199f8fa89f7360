#!/usr/bin/env python3
"""Flags souls of the soul levels that no sequence of the character's moves can reach.

Reads Resources/Levels/<level> and models what a player without debug keys can do:

  run      about 480 units a second at full speed
  jump     the centre rises JUMP_RISE units (force 20000 over two steps against gravity
           1250 with damping 0.5, as the physics integrates it)
  teleport TELEPORT_REACH units towards the cursor, FULL_CHARGES times per stay in the air;
           the charges come back on the ground and when a ride starts. A teleport takes
           every soul its segment passes.
  ride     a creature tagged "Hitchhike" within a teleport's reach carries the character
           along its waypoints; a lift that patrols carries it between its waypoints (one
           that a flower starts turns into a trigger and carries nobody).
  worlds   light and dark boxes are both stood on, each in its own world.

Standing places are the tops of solid ("AWAKE") boxes tagged "Ground" or "Platform", the
waypoints of lifts and of rideable creatures. From the start, a breadth-first search links
places whose gap the jump and k teleports cover; each soul gets the fewest teleports any
reached place needs to touch it (the character's 100-unit box meets the 50-unit soul when
their centres are 75 apart on both axes). The model ignores ceilings and the teleport's cut
at walls: it finds souls that cannot be reached, the level run by the route bot proves the
rest. It also reports souls inside solid boxes or hazards and outside the camera bounds.

Run from the repository root: python3 tools/check-soul-reach.py ["Level 15.json" ...]
Exit status 1 when a soul or the exit back to the hub cannot be reached.
"""
import heapq
import json
import math
import os
import sys

LEVELS = os.path.join("Resources", "Levels")
SOUL_LEVELS = ["Level 15.json", "Level 17.json", "Level 18.json"]

JUMP_RISE = 134.0
RUN_SPEED = 480.0
JUMP_SPAN = 400.0        # horizontal distance covered while rising and falling back to the same height
GRAVITY = 1250.0
TELEPORT_REACH = 300.0
REACH_MARGIN = 0.95      # aim is never perfect: a teleport counts for this share of its reach
FULL_CHARGES = 3
HALF_PLAYER = 50.0
TOUCH = 75.0             # centre distance at which the character's box meets a soul's

STANDING_TAGS = ("Ground", "Platform")
PLATFORM_AI, TRANSITION, DEATH, SOUL_AI = 4, 5, 11, 13


def parse(record):
    """Name, tag and the component bodies of one entity text, by record name."""
    parts = {}
    for field in record.split("|"):
        if "{" in field and field.endswith("}"):
            key, body = field.split("{", 1)
            parts[key] = body[:-1]
    return parts


def numbers(body):
    values = []
    for item in body.split(";"):
        try:
            values.append(float(item))
        except ValueError:
            values.append(item)
    return values


def waypoints(stats_body):
    """The waypoint list of a StatsComponent body."""
    fields = stats_body.split(";")
    count = int(fields[6])
    return [(float(fields[7 + 2 * i]), float(fields[8 + 2 * i])) for i in range(count)]


class LevelModel:
    def __init__(self, name):
        with open(os.path.join(LEVELS, name)) as f:
            data = json.load(f)
        self.name = name
        self.bounds = (data["CameraMinX"], data["CameraMinY"], data["CameraMaxX"], data["CameraMaxY"])
        self.start = (data["StartPosX"], data["StartPosY"])
        self.surfaces = []   # (x0, x1, top, label)
        self.points = []     # places in the air with full charges: (x, y, label, group)
        self.solids = []     # (x0, y0, x1, y1, label)
        self.hazards = []
        self.souls = []      # (x, y, label)
        self.exits = []
        for i in range(data["EntityCount"]):
            parts = parse(data["Entity%d" % i])
            if "Transform" not in parts:
                continue
            x, y, w, h = numbers(parts["Transform"])[:4]
            box = (x - abs(w) / 2, y - abs(h) / 2, x + abs(w) / 2, y + abs(h) / 2)
            label = "%s (%g, %g)" % (parts.get("Name"), x, y)
            tag = parts.get("Tag")
            state = parts.get("BoxCollider", "").split(";")[-1]
            ai = int(parts["LogicComponent"].split(";")[0]) if "LogicComponent" in parts else None
            path = waypoints(parts["StatsComponent"]) if "StatsComponent" in parts else []
            if ai == SOUL_AI:
                self.souls.append((x, y, label))
            elif ai == TRANSITION:
                self.exits.append((x, y, label))
            elif ai == DEATH:
                self.hazards.append(box + (label,))
            elif ai == PLATFORM_AI and path:
                # A lift that patrols from the start is stood on at each waypoint and carries
                # between them. One that waits for a flower stands still at its first
                # waypoint; the flower that starts it makes it a trigger, no longer stood on.
                patrolling = parts["StatsComponent"].split(";")[4] == "1"
                for px, py in (path if patrolling else path[:1]):
                    self.surfaces.append((px - abs(w) / 2, px + abs(w) / 2, py + abs(h) / 2, label, i))
            elif tag == "Hitchhike" and path:
                for px, py in path:
                    self.points.append((px, py, label, i))
            elif tag in STANDING_TAGS and state == "AWAKE" and "Rigidbody" in parts and tag != "Player":
                self.surfaces.append((box[0], box[2], box[3], label, None))
            if state == "AWAKE" and tag not in ("Player", "Hitchhike") and ai is None:
                self.solids.append(box + (label,))
        self.surfaces = [piece for surface in self.surfaces for piece in self.split_by_walls(surface)]

    def split_by_walls(self, surface):
        """A solid box standing on a surface (a wall) splits it: each side is its own place."""
        pieces = [surface]
        for x0, y0, x1, y1, label in self.solids:
            following = []
            for a, b, top, what, group in pieces:
                stands_on = abs(y0 - top) < 1.0 and y1 - y0 > 2 * HALF_PLAYER and x0 < b and x1 > a
                if not stands_on:
                    following.append((a, b, top, what, group))
                    continue
                if x0 - a >= 2 * HALF_PLAYER:
                    following.append((a, x0, top, what, group))
                if b - x1 >= 2 * HALF_PLAYER:
                    following.append((x1, b, top, what, group))
            pieces = following
        return pieces

    # ---------------------------------------------------------------- the reach of one stay in the air

    @staticmethod
    def teleports_needed(dx_gap, rise, from_ground):
        """Teleports that cover a horizontal gap and a rise (both from the character's centre)
        after a jump (from the ground) or with none (in the air, after a ride). None if more
        than FULL_CHARGES."""
        jump = JUMP_RISE if from_ground else 0.0
        if rise <= jump:
            fall = jump - rise  # what the centre drops from the jump's top to the target
            span = JUMP_SPAN / 2 + RUN_SPEED * math.sqrt(2 * fall / GRAVITY) if from_ground else \
                RUN_SPEED * math.sqrt(2 * max(0.0, -rise) / GRAVITY)
            residual = (max(0.0, dx_gap - span), 0.0)
        else:
            residual = (max(0.0, dx_gap - (JUMP_SPAN / 2 if from_ground else 0.0)), rise - jump)
        distance = math.hypot(*residual)
        if distance == 0.0:
            return 0
        needed = int(math.ceil(distance / (TELEPORT_REACH * REACH_MARGIN)))
        return needed if needed <= FULL_CHARGES else None

    def from_place(self, place, x, y):
        """Teleports needed to bring the character's centre to (x, y) from a place."""
        if place[0] == "surface":
            _, x0, x1, top, _ = place
            from_y = top + HALF_PLAYER
            gap = max(0.0, x0 - x, x - x1)
            if y - from_y < -TOUCH and gap == 0.0:
                # Below the place itself: the way down leads over one of its edges.
                gap = min(x - x0, x1 - x) + HALF_PLAYER
            from_x = min(max(x, x0), x1)
            return self.teleports_needed(gap, self.rise_over_walls(from_x, from_y, x, y), True)
        _, px, py, _ = place
        return self.teleports_needed(abs(x - px), self.rise_over_walls(px, py, x, y), False)

    def rise_over_walls(self, from_x, from_y, x, y):
        """The rise of the way from one centre to another: over the top of any solid box
        standing between them higher than both."""
        rise = y - from_y
        low, high = min(from_x, x), max(from_x, x)
        for x0, y0, x1, y1, _ in self.solids:
            between = x0 > low - HALF_PLAYER and x1 < high + HALF_PLAYER
            if between and y0 < min(from_y, y) and y1 > max(from_y, y) - HALF_PLAYER:
                rise = max(rise, y1 + HALF_PLAYER - from_y)
        return rise

    def touch_cost(self, place, x, y):
        """Teleports needed to touch a soul or trigger centred at (x, y): the best of the
        points of the box the character's centre may be in."""
        best = None
        for ox in (-TOUCH * 0.9, 0.0, TOUCH * 0.9):
            for oy in (-TOUCH * 0.9, 0.0, TOUCH * 0.9):
                cost = self.from_place(place, x + ox, y + oy)
                if cost is not None and (best is None or cost < best):
                    best = cost
        return best

    # ---------------------------------------------------------------- the search

    def places(self):
        result = [("surface",) + s[:3] + (s[4],) for s in self.surfaces]
        result += [("point",) + p[:2] + (p[3],) for p in self.points]
        return result

    def reach(self):
        """The places reached from the start and, for each, the teleports of the way there."""
        places = self.places()
        sx, sy = self.start
        start = [i for i, p in enumerate(places) if p[0] == "surface" and p[1] <= sx <= p[2] and p[3] <= sy]
        start.sort(key=lambda i: sy - places[i][3])
        # Fewest teleports of the hardest stay in the air on the way (a minimax search).
        reached = {}
        queue = [(0, start[0])] if start else []
        while queue:
            cost_here, i = heapq.heappop(queue)
            if i in reached:
                continue
            reached[i] = cost_here
            for j, target in enumerate(places):
                if j in reached:
                    continue
                if target[0] == "surface":
                    # Stand on it: the centre half a box above the top, anywhere along it;
                    # the same lift or creature links its own waypoints.
                    same = target[4] is not None and target[4] == places[i][-1]
                    x = min(max(self.nearest_x(places[i]), target[1] + 20), target[2] - 20)
                    cost = 0 if same else self.from_place(places[i], x, target[3] + HALF_PLAYER)
                else:
                    same = target[3] == places[i][-1]
                    cost = 0 if same else self.from_place(places[i], target[1], target[2])
                if cost is not None:
                    heapq.heappush(queue, (max(cost_here, cost), j))
        return places, reached

    @staticmethod
    def nearest_x(place):
        return (place[1] + place[2]) / 2 if place[0] == "surface" else place[1]

    def check(self):
        places, reached = self.reach()
        problems = 0
        print("%s: %d souls, %d places to stand, %d reached" % (self.name, len(self.souls), len(places), len(reached)))
        for x, y, label in self.souls + [e + () for e in self.exits]:
            costs = [(self.touch_cost(places[i], x, y), i) for i in reached]
            costs = [c for c in costs if c[0] is not None]
            notes = []
            for x0, y0, x1, y1, what in self.solids:
                if x0 < x < x1 and y0 < y < y1:
                    notes.append("inside " + what)
            for x0, y0, x1, y1, what in self.hazards:
                if x0 - 25 < x < x1 + 25 and y0 - 25 < y < y1 + 25:
                    notes.append("touches " + what)
            bx0, by0, bx1, by1 = self.bounds
            if not (bx0 <= x <= bx1 and by0 <= y <= by1):
                notes.append("outside the camera bounds")
            if not costs:
                notes.append("UNREACHABLE")
                print("  %-40s %s" % (label, "; ".join(notes)))
                problems += 1
                continue
            cost, i = min((max(c, reached[i]), i) for c, i in costs)
            if notes:
                problems += 1
            place = places[i]
            where = "%s %g..%g at %g" % (place[0], place[1], place[2], place[3]) if place[0] == "surface" else \
                "ride at (%g, %g)" % (place[1], place[2])
            print("  %-40s %d teleport(s) a stay, last from %s%s" % (label, cost, where, ("; " + "; ".join(notes)) if notes else ""))
        return problems


def main():
    names = sys.argv[1:] or SOUL_LEVELS
    problems = sum(LevelModel(name).check() for name in names)
    print("%d problem(s)" % problems)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
