#include "game/battle/weapons/GunTinker.h"

#include <array>

#include "game/battle/effects/ManagerAudio.h"
#include "game/progress/ManagerData.h"

namespace App {

namespace {
// (x, y, dx, mirrored) per bullet row, in the order the bullets are made.
constexpr std::array<VolleyShot, 1> kLevel1 = {VolleyShot{0.0f, 0.6f, 0.0f, false}};
constexpr std::array<VolleyShot, 1> kLevel2 = {VolleyShot{0.08f, 0.6f, 1.0f, true}};
constexpr std::array<VolleyShot, 2> kLevel3 = {VolleyShot{0.1f, 0.54f, 2.0f, true},
                                               VolleyShot{0.0f, 0.6f, 0.0f, false}};
constexpr std::array<VolleyShot, 2> kLevel4 = {VolleyShot{0.24f, 0.54f, 3.0f, true},
                                               VolleyShot{0.08f, 0.6f, 1.0f, true}};
constexpr std::array<VolleyShot, 3> kLevel5 = {VolleyShot{0.2f, 0.48f, 4.0f, true},
                                               VolleyShot{0.1f, 0.54f, 2.0f, true},
                                               VolleyShot{0.0f, 0.6f, 0.0f, false}};
constexpr std::array<VolleyShot, 3> kLevel6 = {VolleyShot{0.36f, 0.48f, 5.0f, true},
                                               VolleyShot{0.24f, 0.54f, 3.0f, true},
                                               VolleyShot{0.08f, 0.6f, 1.0f, true}};
constexpr std::array<VolleyShot, 4> kLevel7 = {
    VolleyShot{0.3f, 0.42f, 6.0f, true}, VolleyShot{0.2f, 0.48f, 4.0f, true},
    VolleyShot{0.1f, 0.54f, 2.0f, true}, VolleyShot{0.0f, 0.6f, 0.0f, false}};
constexpr std::array<VolleyShot, 4> kLevel8 = {
    VolleyShot{0.48f, 0.42f, 7.0f, true}, VolleyShot{0.36f, 0.48f, 5.0f, true},
    VolleyShot{0.24f, 0.54f, 3.0f, true}, VolleyShot{0.08f, 0.6f, 1.0f, true}};
constexpr std::array<VolleyShot, 5> kLevel9 = {
    VolleyShot{0.4f, 0.36f, 8.0f, true}, VolleyShot{0.3f, 0.42f, 6.0f, true},
    VolleyShot{0.2f, 0.48f, 4.0f, true}, VolleyShot{0.1f, 0.54f, 2.0f, true},
    VolleyShot{0.0f, 0.6f, 0.0f, false}};
constexpr std::array<VolleyShot, 5> kLevel10 = {
    VolleyShot{0.6f, 0.36f, 9.0f, true}, VolleyShot{0.48f, 0.42f, 7.0f, true},
    VolleyShot{0.36f, 0.48f, 5.0f, true}, VolleyShot{0.24f, 0.54f, 3.0f, true},
    VolleyShot{0.08f, 0.6f, 1.0f, true}};
}  // namespace

void GunTinker::PlayAudio() {
    if (auto* audio = ManagerAudio::Instance()) audio->PlayAudio(audio->_tinkerShoot, true);
}

void GunTinker::DataConfig() {
    GunBase::DataConfig();
    if (const ManagerData* data = _mgData.Get()) {
        const ShipData ship = data->GetShipData(ShipType::Tinker);
        _damage = ship.GetDamage();
        _maxBullet = ship.GetBullet();
    }
}

void GunTinker::ShootLevel1() {
    FireVolley(kLevel1);
}
void GunTinker::ShootLevel2() {
    FireVolley(kLevel2);
}
void GunTinker::ShootLevel3() {
    FireVolley(kLevel3);
}
void GunTinker::ShootLevel4() {
    FireVolley(kLevel4);
}
void GunTinker::ShootLevel5() {
    FireVolley(kLevel5);
}
void GunTinker::ShootLevel6() {
    FireVolley(kLevel6);
}
void GunTinker::ShootLevel7() {
    FireVolley(kLevel7);
}
void GunTinker::ShootLevel8() {
    FireVolley(kLevel8);
}
void GunTinker::ShootLevel9() {
    FireVolley(kLevel9);
}
void GunTinker::ShootLevel10() {
    FireVolley(kLevel10);
}

}  // namespace App
