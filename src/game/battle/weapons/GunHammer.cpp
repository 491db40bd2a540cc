#include "game/battle/weapons/GunHammer.h"

#include <array>

#include "game/battle/effects/ManagerAudio.h"
#include "game/progress/ManagerData.h"

namespace App {

namespace {
// (x, y, dx, mirrored) per bullet row, in the order the bullets are made.
constexpr std::array<VolleyShot, 1> kLevel1 = {VolleyShot{0.0f, 0.6f, 0.0f, false}};
constexpr std::array<VolleyShot, 1> kLevel2 = {VolleyShot{0.2f, 0.6f, 0.0f, true}};
constexpr std::array<VolleyShot, 2> kLevel3 = {VolleyShot{0.3f, 0.5f, 0.0f, true},
                                               VolleyShot{0.0f, 0.6f, 0.0f, false}};
constexpr std::array<VolleyShot, 2> kLevel4 = {VolleyShot{0.4f, 0.5f, 0.0f, true},
                                               VolleyShot{0.15f, 0.6f, 0.0f, true}};
constexpr std::array<VolleyShot, 3> kLevel5 = {VolleyShot{0.4f, 0.45f, 0.0f, true},
                                               VolleyShot{0.2f, 0.52f, 0.0f, true},
                                               VolleyShot{0.0f, 0.6f, 0.0f, false}};
constexpr std::array<VolleyShot, 3> kLevel6 = {VolleyShot{0.5f, 0.45f, 0.0f, true},
                                               VolleyShot{0.3f, 0.52f, 0.0f, true},
                                               VolleyShot{0.1f, 0.6f, 0.0f, true}};
constexpr std::array<VolleyShot, 4> kLevel7 = {
    VolleyShot{0.5f, 0.42f, 0.0f, true}, VolleyShot{0.33f, 0.48f, 0.0f, true},
    VolleyShot{0.16f, 0.54f, 0.0f, true}, VolleyShot{0.0f, 0.6f, 0.0f, false}};
constexpr std::array<VolleyShot, 4> kLevel8 = {
    VolleyShot{0.5f, 0.42f, 0.0f, true}, VolleyShot{0.36f, 0.48f, 0.0f, true},
    VolleyShot{0.24f, 0.54f, 0.0f, true}, VolleyShot{0.08f, 0.6f, 0.0f, true}};
constexpr std::array<VolleyShot, 5> kLevel9 = {
    VolleyShot{0.48f, 0.36f, 0.0f, true}, VolleyShot{0.36f, 0.42f, 0.0f, true},
    VolleyShot{0.24f, 0.48f, 0.0f, true}, VolleyShot{0.12f, 0.54f, 0.0f, true},
    VolleyShot{0.0f, 0.6f, 0.0f, false}};
constexpr std::array<VolleyShot, 5> kLevel10 = {
    VolleyShot{0.6f, 0.36f, 0.0f, true}, VolleyShot{0.48f, 0.42f, 0.0f, true},
    VolleyShot{0.36f, 0.48f, 0.0f, true}, VolleyShot{0.24f, 0.54f, 0.0f, true},
    VolleyShot{0.08f, 0.6f, 0.0f, true}};
}  // namespace

void GunHammer::PlayAudio() {
    if (auto* audio = ManagerAudio::Instance()) audio->PlayAudio(audio->_hammerShoot, true);
}

void GunHammer::DataConfig() {
    GunBase::DataConfig();
    if (const ManagerData* data = _mgData.Get()) {
        const ShipData ship = data->GetShipData(ShipType::Hammer);
        _damage = ship.GetDamage();
        _maxBullet = ship.GetBullet();
    }
}

void GunHammer::ShootLevel1() {
    FireVolley(kLevel1);
}
void GunHammer::ShootLevel2() {
    FireVolley(kLevel2);
}
void GunHammer::ShootLevel3() {
    FireVolley(kLevel3);
}
void GunHammer::ShootLevel4() {
    FireVolley(kLevel4);
}
void GunHammer::ShootLevel5() {
    FireVolley(kLevel5);
}
void GunHammer::ShootLevel6() {
    FireVolley(kLevel6);
}
void GunHammer::ShootLevel7() {
    FireVolley(kLevel7);
}
void GunHammer::ShootLevel8() {
    FireVolley(kLevel8);
}
void GunHammer::ShootLevel9() {
    FireVolley(kLevel9);
}
void GunHammer::ShootLevel10() {
    FireVolley(kLevel10);
}

}  // namespace App
