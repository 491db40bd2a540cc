#include "game/battle/weapons/GunThunder.h"

#include <array>

#include "game/battle/effects/ManagerAudio.h"
#include "game/progress/ManagerData.h"

namespace App {

namespace {
// (x, y, dx, mirrored) per bullet row, in the order the bullets are made.
constexpr std::array<VolleyShot, 1> kLevel1 = {VolleyShot{0.0f, 0.6f, 0.0f, false}};
constexpr std::array<VolleyShot, 1> kLevel2 = {VolleyShot{0.08f, 0.6f, 0.6f, true}};
constexpr std::array<VolleyShot, 2> kLevel3 = {VolleyShot{0.1f, 0.54f, 0.9f, true},
                                               VolleyShot{0.0f, 0.6f, 0.0f, false}};
constexpr std::array<VolleyShot, 2> kLevel4 = {VolleyShot{0.24f, 0.54f, 1.8f, true},
                                               VolleyShot{0.08f, 0.6f, 0.6f, true}};
constexpr std::array<VolleyShot, 3> kLevel5 = {VolleyShot{0.2f, 0.48f, 2.1f, true},
                                               VolleyShot{0.1f, 0.54f, 0.9f, true},
                                               VolleyShot{0.0f, 0.6f, 0.0f, false}};
constexpr std::array<VolleyShot, 3> kLevel6 = {VolleyShot{0.36f, 0.48f, 3.0f, true},
                                               VolleyShot{0.24f, 0.54f, 1.8f, true},
                                               VolleyShot{0.08f, 0.6f, 0.6f, true}};
constexpr std::array<VolleyShot, 4> kLevel7 = {
    VolleyShot{0.3f, 0.42f, 3.3f, true}, VolleyShot{0.2f, 0.48f, 2.1f, true},
    VolleyShot{0.1f, 0.54f, 0.9f, true}, VolleyShot{0.0f, 0.6f, 0.0f, false}};
constexpr std::array<VolleyShot, 4> kLevel8 = {
    VolleyShot{0.48f, 0.42f, 4.2f, true}, VolleyShot{0.36f, 0.48f, 3.0f, true},
    VolleyShot{0.24f, 0.54f, 1.8f, true}, VolleyShot{0.08f, 0.6f, 0.6f, true}};
constexpr std::array<VolleyShot, 5> kLevel9 = {
    VolleyShot{0.4f, 0.36f, 4.5f, true}, VolleyShot{0.3f, 0.42f, 3.3f, true},
    VolleyShot{0.2f, 0.48f, 2.1f, true}, VolleyShot{0.1f, 0.54f, 0.9f, true},
    VolleyShot{0.0f, 0.6f, 0.0f, false}};
constexpr std::array<VolleyShot, 5> kLevel10 = {
    VolleyShot{0.6f, 0.36f, 5.4f, true}, VolleyShot{0.48f, 0.42f, 4.2f, true},
    VolleyShot{0.36f, 0.48f, 3.0f, true}, VolleyShot{0.24f, 0.54f, 1.8f, true},
    VolleyShot{0.08f, 0.6f, 0.6f, true}};
}  // namespace

void GunThunder::PlayAudio() {
    if (auto* audio = ManagerAudio::Instance()) audio->PlayAudio(audio->_thunderShoot, true);
}

void GunThunder::DataConfig() {
    GunBase::DataConfig();
    if (const ManagerData* data = _mgData.Get()) {
        const ShipData ship = data->GetShipData(ShipType::Thunder);
        _damage = ship.GetDamage();
        _maxBullet = ship.GetBullet();
    }
}

void GunThunder::ShootLevel1() {
    FireVolley(kLevel1);
}
void GunThunder::ShootLevel2() {
    FireVolley(kLevel2);
}
void GunThunder::ShootLevel3() {
    FireVolley(kLevel3);
}
void GunThunder::ShootLevel4() {
    FireVolley(kLevel4);
}
void GunThunder::ShootLevel5() {
    FireVolley(kLevel5);
}
void GunThunder::ShootLevel6() {
    FireVolley(kLevel6);
}
void GunThunder::ShootLevel7() {
    FireVolley(kLevel7);
}
void GunThunder::ShootLevel8() {
    FireVolley(kLevel8);
}
void GunThunder::ShootLevel9() {
    FireVolley(kLevel9);
}
void GunThunder::ShootLevel10() {
    FireVolley(kLevel10);
}

}  // namespace App
