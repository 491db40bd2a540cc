#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/core/Singleton.h"
#include "game/rewards/ConfigLuckyWheel.h"
#include "game/rewards/LuckyWheel.h"

namespace App {

// The lucky wheel: twelve weighted slots whose prizes are the amounts of "Json/LuckyWheel" (in
// slot order; each slot's kind is fixed by the wheel). Spins are earned by a free turn every
// hour, an advertisement turn every twelve hours, or bought with coins; they keep across runs
// in ManagerData::_luckyWheelData. Without ManagerData its time points read 0, its writes are
// dropped and both lifetimes read 0.
class ManagerLuckyWheel : public Singleton<ManagerLuckyWheel> {
public:
    static constexpr const char* kResource = "Json/LuckyWheel";
    static constexpr int kSlots = 12;
    // The highest draw (0..999) of each slot's band.
    static constexpr std::array<int, kSlots> kBandEnds = {253, 503, 743, 943, 953, 963,
                                                          973, 983, 993, 995, 997, 999};
    // What each slot gives, whatever the resource's entry shows.
    static constexpr std::array<LuckyWheelType, kSlots> kSlotKinds = {
        LuckyWheelType::gem,    LuckyWheelType::slow,   LuckyWheelType::bomb, LuckyWheelType::super,
        LuckyWheelType::bullet, LuckyWheelType::shield, LuckyWheelType::coin, LuckyWheelType::heart,
        LuckyWheelType::coin,   LuckyWheelType::heart,  LuckyWheelType::gem,  LuckyWheelType::coin};

    ConfigLuckyWheel config;

    // Loads the prizes and forgets turn clocks that have run out.
    void Start() override;

    const std::vector<App::LuckyWheel>& LuckyWheel() const { return config.rewards; }

    int SpinCount() const;
    std::int64_t TimePointClickFree() const;
    std::int64_t TimePointClickAds() const;
    // Each stores the value and saves.
    void SpinCount(int value);
    void TimePointClickFree(std::int64_t value);
    void TimePointClickAds(std::int64_t value);

    std::int64_t LifeTimeClickFree() const;  // 3600
    std::int64_t LifeTimeClickAds() const;   // 43200
    std::int64_t RemainTimeClickFree() const;
    std::int64_t RemainTimeClickAds() const;

    // Turns: each answers whether it was taken, and saves once when it was.
    bool TakeFreeTurn();  // while the free clock has run out
    bool TakeAdsTurn();   // after a completed rewarded advertisement, while its clock has run out
    bool BuyTurn(int price);  // with enough coins; raises UpdateAssets

    // A spin: with a spin left, the slot drawn (uniformly from 0..999 through the bands); the
    // spin is counted when its prize is awarded.
    std::optional<int> Spin();
    // The prize of the slot the wheel stopped on: credited, then the spin counted, then saved
    // once, so that a stop in between loses neither the prize nor the spin. Coins and gems raise
    // UpdateAssets. Refused (none) without a spin left or without the slot's prize entry.
    std::optional<int> Award(int slot);

    static int SlotForDraw(int r);
    // Where the wheel turns to (five turns backwards plus the slot) and where it then rests
    // (that angle modulo 360, keeping its sign), in degrees.
    static float FinalAngle(int slot);
    static float StopAngle(int slot);
    static int SlotOfStopAngle(float angle);
};

}  // namespace App
