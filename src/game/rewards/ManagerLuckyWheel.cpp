/*
 * Keeps the wheel's saved spin count and its two turn clocks, and pays out what the wheel lands
 * on. A turn, free, advertised or bought, adds a spin; Spin draws a slot without changing
 * anything; Award then credits that slot's prize and takes the spin away. Counts and clocks live
 * in ManagerData::_luckyWheelData, while the prize amounts come from config, which Start must have
 * filled before Award can pay. The angle functions keep no state and convert between slots and
 * degrees.
 */
#include "game/rewards/ManagerLuckyWheel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/WallClock.h"
#include "game/progress/ManagerData.h"
#include "game/rewards/ConfigReader.h"
#include "game/rewards/RewardCredit.h"

namespace App {

void ManagerLuckyWheel::Start() {
    if (!IsInstance()) return;
    config = ConfigLuckyWheel();
    // The count is compared only after a successful read. A list of the wrong length is kept as it
    // is, because Award tests each slot against the list's real size.
    if (ConfigReader::ReadResource(kResource, config, "the lucky wheel gives no prizes") &&
        config.rewards.size() != static_cast<std::size_t>(kSlots)) {
        Engine::Log::Error(std::string(kResource) + " lists " +
                           std::to_string(config.rewards.size()) + " prizes, not " +
                           std::to_string(kSlots) + "; slots without one give nothing");
    }
    // An expired turn's clock goes back to 0; one already there needs no save (and a start
    // that changes nothing writes nothing to disk).
    const std::int64_t now = Engine::WallClock::Now();
    // A clock has expired once start plus lifetime is no later than now: started at 1000 with a
    // lifetime of 3600, it is cleared from 4600 on.
    if (TimePointClickFree() != 0 && TimePointClickFree() + LifeTimeClickFree() - now <= 0)
        TimePointClickFree(0);
    if (TimePointClickAds() != 0 && TimePointClickAds() + LifeTimeClickAds() - now <= 0)
        TimePointClickAds(0);
}

int ManagerLuckyWheel::SpinCount() const {
    const ManagerData* data = ManagerData::Instance();
    return data ? data->_luckyWheelData.SpinCount : 0;
}

std::int64_t ManagerLuckyWheel::TimePointClickFree() const {
    const ManagerData* data = ManagerData::Instance();
    return data ? data->_luckyWheelData.TimePointClickFree : 0;
}

std::int64_t ManagerLuckyWheel::TimePointClickAds() const {
    const ManagerData* data = ManagerData::Instance();
    return data ? data->_luckyWheelData.TimePointClickAds : 0;
}

void ManagerLuckyWheel::SpinCount(int value) {
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    data->_luckyWheelData.SpinCount = value;
    data->Save();
}

void ManagerLuckyWheel::TimePointClickFree(std::int64_t value) {
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    data->_luckyWheelData.TimePointClickFree = value;
    data->Save();
}

void ManagerLuckyWheel::TimePointClickAds(std::int64_t value) {
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    data->_luckyWheelData.TimePointClickAds = value;
    data->Save();
}

std::int64_t ManagerLuckyWheel::LifeTimeClickFree() const {
    return ManagerData::Instance() ? ManagerData::DefaultLifeTimeClickFreeLuckyWheel : 0;
}

std::int64_t ManagerLuckyWheel::LifeTimeClickAds() const {
    return ManagerData::Instance() ? ManagerData::DefaultLifeTimeClickAdsLuckyWheel : 0;
}

// The max turns a passed deadline into 0, the value TakeFreeTurn waits for. A clock started at
// 1000 with a lifetime of 3600 has 600 left at 4000.
std::int64_t ManagerLuckyWheel::RemainTimeClickFree() const {
    return std::max<std::int64_t>(
        0, LifeTimeClickFree() + TimePointClickFree() - Engine::WallClock::Now());
}

std::int64_t ManagerLuckyWheel::RemainTimeClickAds() const {
    return std::max<std::int64_t>(
        0, LifeTimeClickAds() + TimePointClickAds() - Engine::WallClock::Now());
}

namespace {
// A saved count at the int limit stays there: one turn more must not wrap it round.
void CountSpin(LuckyWheelData& wheel) {
    if (wheel.SpinCount < std::numeric_limits<int>::max()) ++wheel.SpinCount;
}
}  // namespace

// The turn's spin and its clock are saved together: a stop between them could otherwise give a
// turn without locking it, or lock it without the turn.
bool ManagerLuckyWheel::TakeFreeTurn() {
    ManagerData* data = ManagerData::Instance();
    if (!data || RemainTimeClickFree() > 0) return false;
    CountSpin(data->_luckyWheelData);
    data->_luckyWheelData.TimePointClickFree = Engine::WallClock::Now();
    data->Save();
    return true;
}

// Tests only the clock, so the caller must have seen the advertisement through before calling.
bool ManagerLuckyWheel::TakeAdsTurn() {
    ManagerData* data = ManagerData::Instance();
    if (!data || RemainTimeClickAds() > 0) return false;
    CountSpin(data->_luckyWheelData);
    data->_luckyWheelData.TimePointClickAds = Engine::WallClock::Now();
    data->Save();
    return true;
}

bool ManagerLuckyWheel::BuyTurn(int price) {
    ManagerData* data = ManagerData::Instance();
    // A negative price is refused because subtracting it would add coins.
    if (!data || price < 0 || data->_coin < price) return false;
    data->_coin -= price;
    CountSpin(data->_luckyWheelData);
    RewardCredit::AssetsChanged();
    data->Save();
    return true;
}

std::optional<int> ManagerLuckyWheel::Spin() {
    // The spin stays in the count here, so Award must follow with the drawn slot to use it up.
    if (SpinCount() <= 0) return std::nullopt;
    return SlotForDraw(Engine::Random::Range(0, 1000));
}

std::optional<int> ManagerLuckyWheel::Award(int slot) {
    ManagerData* data = ManagerData::Instance();
    // The slot's range is settled before kSlotKinds is indexed, and the spin count is known to be
    // positive before it is decremented below.
    if (!data || data->_luckyWheelData.SpinCount <= 0 || slot < 0 || slot >= kSlots) {
        return std::nullopt;
    }
    if (static_cast<std::size_t>(slot) >= config.rewards.size()) {
        Engine::Log::Error("Lucky wheel slot " + std::to_string(slot) + " has no prize in " +
                           kResource + "; the spin is kept");
        return std::nullopt;
    }
    const int amount = config.rewards[static_cast<std::size_t>(slot)].amount;
    // The kind comes from the fixed table and the amount from the resource, so both must follow
    // the same slot order.
    const LuckyWheelType kind = kSlotKinds[static_cast<std::size_t>(slot)];
    RewardCredit::Credit(*data, kind, amount);
    --data->_luckyWheelData.SpinCount;
    if (kind == LuckyWheelType::coin || kind == LuckyWheelType::gem) RewardCredit::AssetsChanged();
    data->Save();
    return amount;
}

int ManagerLuckyWheel::SlotForDraw(int r) {
    // Finds the first band end that is not below r, so an end belongs to its own band: 253 gives
    // slot 0, 254 gives slot 1 and 984 gives slot 8. A draw above 999 falls to the last slot.
    const auto it = std::lower_bound(kBandEnds.begin(), kBandEnds.end(), r);
    return it == kBandEnds.end() ? kSlots - 1 : static_cast<int>(it - kBandEnds.begin());
}

float ManagerLuckyWheel::FinalAngle(int slot) {
    // Slots lie 30 degrees apart. Slot 3 has a table angle of -90, so the wheel turns to -(-90 +
    // 1800) = -1710, and StopAngle reduces that to -270.
    const float tableAngle = -30.0f * static_cast<float>(slot);
    return -(tableAngle + 1800.0f);
}

float ManagerLuckyWheel::StopAngle(int slot) {
    const float angle = std::fmod(FinalAngle(slot), 360.0f);
    return angle == 0 ? 0.0f : angle;  // slot 0 rests at 0, not -0
}

int ManagerLuckyWheel::SlotOfStopAngle(float angle) {
    // Rounding picks the nearest slot when the angle is slightly off.
    const int steps = static_cast<int>(std::lround(std::fmod(angle, 360.0f) / 30.0f));
    // The remainder of a negative number is negative in C++, so kSlots is added before the second
    // modulo: -270 degrees is -9 steps, and -9 + 12 gives slot 3.
    return ((steps % kSlots) + kSlots) % kSlots;
}

}  // namespace App
