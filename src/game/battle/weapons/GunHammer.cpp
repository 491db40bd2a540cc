/*
 * Supplies the Hammer's volley table, fire sound and ship stats to the firing logic in GunBase.
 * Shoot chooses a level, the matching ShootLevel override hands its table entry to FireVolley, and
 * the rows become bullets. No row sets dx, so each path ends directly above its start.
 */
#include "game/battle/weapons/GunHammer.h"

#include "game/battle/effects/ManagerAudio.h"

namespace App {

namespace {
// Level 1 first; see Volley for what a row means.
constexpr VolleyTable kVolleys = {{
    {{.y = 0.6f}},
    {{.x = 0.2f, .y = 0.6f}},
    {{.x = 0.3f, .y = 0.5f}, {.y = 0.6f}},
    {{.x = 0.4f, .y = 0.5f}, {.x = 0.15f, .y = 0.6f}},
    {{.x = 0.4f, .y = 0.45f}, {.x = 0.2f, .y = 0.52f}, {.y = 0.6f}},
    {{.x = 0.5f, .y = 0.45f}, {.x = 0.3f, .y = 0.52f}, {.x = 0.1f, .y = 0.6f}},
    {{.x = 0.5f, .y = 0.42f}, {.x = 0.33f, .y = 0.48f}, {.x = 0.16f, .y = 0.54f}, {.y = 0.6f}},
    {{.x = 0.5f, .y = 0.42f},
     {.x = 0.36f, .y = 0.48f},
     {.x = 0.24f, .y = 0.54f},
     {.x = 0.08f, .y = 0.6f}},
    {{.x = 0.48f, .y = 0.36f},
     {.x = 0.36f, .y = 0.42f},
     {.x = 0.24f, .y = 0.48f},
     {.x = 0.12f, .y = 0.54f},
     {.y = 0.6f}},
    {{.x = 0.6f, .y = 0.36f},
     {.x = 0.48f, .y = 0.42f},
     {.x = 0.36f, .y = 0.48f},
     {.x = 0.24f, .y = 0.54f},
     {.x = 0.08f, .y = 0.6f}},
}};
// A row with x = 0 counts as one bullet and any other as two, so level 5 passes with 2 + 2 + 1.
static_assert(EveryLevelHasItsBullets(kVolleys));
}  // namespace

void GunHammer::PlayAudio() {
    PlayLoop(&ManagerAudio::_hammerShoot);
}

void GunHammer::DataConfig() {
    ConfigFromShip(ShipType::Hammer);
}

// The table index is the level minus one, here and in the methods below.
void GunHammer::ShootLevel1() {
    FireVolley(kVolleys[0]);
}
void GunHammer::ShootLevel2() {
    FireVolley(kVolleys[1]);
}
void GunHammer::ShootLevel3() {
    FireVolley(kVolleys[2]);
}
void GunHammer::ShootLevel4() {
    FireVolley(kVolleys[3]);
}
void GunHammer::ShootLevel5() {
    FireVolley(kVolleys[4]);
}
void GunHammer::ShootLevel6() {
    FireVolley(kVolleys[5]);
}
void GunHammer::ShootLevel7() {
    FireVolley(kVolleys[6]);
}
void GunHammer::ShootLevel8() {
    FireVolley(kVolleys[7]);
}
void GunHammer::ShootLevel9() {
    FireVolley(kVolleys[8]);
}
// Also serves the super power and any level outside 1 to 9.
void GunHammer::ShootLevel10() {
    FireVolley(kVolleys[9]);
}

}  // namespace App
