/*
 * Supplies the Tinker's volley table, fire sound and ship stats to the firing logic in GunBase.
 * Each ShootLevel override passes one table entry to FireVolley, which mirrors the side rows.
 * Bullets start at the same offsets as the Thunder's, but each side row has a larger dx, so the
 * fan is wider at every level above 1.
 */
#include "game/battle/weapons/GunTinker.h"

#include "game/battle/effects/ManagerAudio.h"

namespace App {

namespace {
// Level 1 first; see Volley for what a row means.
constexpr VolleyTable kVolleys = {{
    {{.y = 0.6f}},
    {{.x = 0.08f, .y = 0.6f, .dx = 1.0f}},
    {{.x = 0.1f, .y = 0.54f, .dx = 2.0f}, {.y = 0.6f}},
    {{.x = 0.24f, .y = 0.54f, .dx = 3.0f}, {.x = 0.08f, .y = 0.6f, .dx = 1.0f}},
    {{.x = 0.2f, .y = 0.48f, .dx = 4.0f}, {.x = 0.1f, .y = 0.54f, .dx = 2.0f}, {.y = 0.6f}},
    {{.x = 0.36f, .y = 0.48f, .dx = 5.0f},
     {.x = 0.24f, .y = 0.54f, .dx = 3.0f},
     {.x = 0.08f, .y = 0.6f, .dx = 1.0f}},
    {{.x = 0.3f, .y = 0.42f, .dx = 6.0f},
     {.x = 0.2f, .y = 0.48f, .dx = 4.0f},
     {.x = 0.1f, .y = 0.54f, .dx = 2.0f},
     {.y = 0.6f}},
    {{.x = 0.48f, .y = 0.42f, .dx = 7.0f},
     {.x = 0.36f, .y = 0.48f, .dx = 5.0f},
     {.x = 0.24f, .y = 0.54f, .dx = 3.0f},
     {.x = 0.08f, .y = 0.6f, .dx = 1.0f}},
    {{.x = 0.4f, .y = 0.36f, .dx = 8.0f},
     {.x = 0.3f, .y = 0.42f, .dx = 6.0f},
     {.x = 0.2f, .y = 0.48f, .dx = 4.0f},
     {.x = 0.1f, .y = 0.54f, .dx = 2.0f},
     {.y = 0.6f}},
    {{.x = 0.6f, .y = 0.36f, .dx = 9.0f},
     {.x = 0.48f, .y = 0.42f, .dx = 7.0f},
     {.x = 0.36f, .y = 0.48f, .dx = 5.0f},
     {.x = 0.24f, .y = 0.54f, .dx = 3.0f},
     {.x = 0.08f, .y = 0.6f, .dx = 1.0f}},
}};
// Level 7 passes with three mirrored pairs and a centre bullet, 2 + 2 + 2 + 1.
static_assert(EveryLevelHasItsBullets(kVolleys));
}  // namespace

void GunTinker::PlayAudio() {
    PlayLoop(&ManagerAudio::_tinkerShoot);
}

void GunTinker::DataConfig() {
    // Selects whose damage and bullet stat replace the authored ones.
    ConfigFromShip(ShipType::Tinker);
}

void GunTinker::ShootLevel1() {
    FireVolley(kVolleys[0]);
}
void GunTinker::ShootLevel2() {
    FireVolley(kVolleys[1]);
}
void GunTinker::ShootLevel3() {
    FireVolley(kVolleys[2]);
}
void GunTinker::ShootLevel4() {
    FireVolley(kVolleys[3]);
}
void GunTinker::ShootLevel5() {
    FireVolley(kVolleys[4]);
}
void GunTinker::ShootLevel6() {
    FireVolley(kVolleys[5]);
}
void GunTinker::ShootLevel7() {
    FireVolley(kVolleys[6]);
}
void GunTinker::ShootLevel8() {
    FireVolley(kVolleys[7]);
}
void GunTinker::ShootLevel9() {
    FireVolley(kVolleys[8]);
}
// The outer pair ends 9 units to either side over a 30-unit climb, about 17 degrees from vertical.
void GunTinker::ShootLevel10() {
    FireVolley(kVolleys[9]);
}

}  // namespace App
