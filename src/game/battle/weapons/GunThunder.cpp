/*
 * Supplies the Thunder's volley table, fire sound and ship stats to the firing logic in GunBase.
 * Each ShootLevel override passes one table entry to FireVolley, which mirrors the side rows. Side
 * bullets carry a dx that grows with their distance from the centre, so a volley opens into a fan.
 */
#include "game/battle/weapons/GunThunder.h"

#include "game/battle/effects/ManagerAudio.h"

namespace App {

namespace {
// Level 1 first; see Volley for what a row means.
constexpr VolleyTable kVolleys = {{
    {{.y = 0.6f}},
    {{.x = 0.08f, .y = 0.6f, .dx = 0.6f}},
    {{.x = 0.1f, .y = 0.54f, .dx = 0.9f}, {.y = 0.6f}},
    {{.x = 0.24f, .y = 0.54f, .dx = 1.8f}, {.x = 0.08f, .y = 0.6f, .dx = 0.6f}},
    {{.x = 0.2f, .y = 0.48f, .dx = 2.1f}, {.x = 0.1f, .y = 0.54f, .dx = 0.9f}, {.y = 0.6f}},
    {{.x = 0.36f, .y = 0.48f, .dx = 3.0f},
     {.x = 0.24f, .y = 0.54f, .dx = 1.8f},
     {.x = 0.08f, .y = 0.6f, .dx = 0.6f}},
    {{.x = 0.3f, .y = 0.42f, .dx = 3.3f},
     {.x = 0.2f, .y = 0.48f, .dx = 2.1f},
     {.x = 0.1f, .y = 0.54f, .dx = 0.9f},
     {.y = 0.6f}},
    {{.x = 0.48f, .y = 0.42f, .dx = 4.2f},
     {.x = 0.36f, .y = 0.48f, .dx = 3.0f},
     {.x = 0.24f, .y = 0.54f, .dx = 1.8f},
     {.x = 0.08f, .y = 0.6f, .dx = 0.6f}},
    {{.x = 0.4f, .y = 0.36f, .dx = 4.5f},
     {.x = 0.3f, .y = 0.42f, .dx = 3.3f},
     {.x = 0.2f, .y = 0.48f, .dx = 2.1f},
     {.x = 0.1f, .y = 0.54f, .dx = 0.9f},
     {.y = 0.6f}},
    {{.x = 0.6f, .y = 0.36f, .dx = 5.4f},
     {.x = 0.48f, .y = 0.42f, .dx = 4.2f},
     {.x = 0.36f, .y = 0.48f, .dx = 3.0f},
     {.x = 0.24f, .y = 0.54f, .dx = 1.8f},
     {.x = 0.08f, .y = 0.6f, .dx = 0.6f}},
}};
// Adding or dropping a row changes the count and stops the build: level 4 needs its two mirrored
// pairs, 2 + 2.
static_assert(EveryLevelHasItsBullets(kVolleys));
}  // namespace

void GunThunder::PlayAudio() {
    PlayLoop(&ManagerAudio::_thunderShoot);
}

void GunThunder::DataConfig() {
    // Selects whose damage and bullet stat replace the authored ones.
    ConfigFromShip(ShipType::Thunder);
}

void GunThunder::ShootLevel1() {
    FireVolley(kVolleys[0]);
}
void GunThunder::ShootLevel2() {
    FireVolley(kVolleys[1]);
}
void GunThunder::ShootLevel3() {
    FireVolley(kVolleys[2]);
}
void GunThunder::ShootLevel4() {
    FireVolley(kVolleys[3]);
}
void GunThunder::ShootLevel5() {
    FireVolley(kVolleys[4]);
}
void GunThunder::ShootLevel6() {
    FireVolley(kVolleys[5]);
}
void GunThunder::ShootLevel7() {
    FireVolley(kVolleys[6]);
}
void GunThunder::ShootLevel8() {
    FireVolley(kVolleys[7]);
}
void GunThunder::ShootLevel9() {
    FireVolley(kVolleys[8]);
}
// The widest fan: the outer pair ends 5.4 units to either side over a 30-unit climb, about 10
// degrees from vertical.
void GunThunder::ShootLevel10() {
    FireVolley(kVolleys[9]);
}

}  // namespace App
