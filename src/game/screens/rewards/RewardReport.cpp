/*
 * Turns reward claims and wheel turns into tracking events, keeping how something was obtained
 * apart from what was gained. Currency events go out in pairs: one names the sink with the source
 * unset, the other names the source with the sink unset. It changes no balance.
 */
#include "game/screens/rewards/RewardReport.h"

#include "game/progress/ManagerData.h"
#include "game/rewards/RewardCredit.h"
#include "game/tracking/ManagerConversion.h"
#include "game/tracking/ManagerFirebase.h"

namespace App {

namespace {
// Without ManagerData the events carry level 0.
int Level() {
    const ManagerData* data = ManagerData::Instance();
    return data ? data->_currentLevel : 0;
}
}  // namespace

void RewardReport::Claim(Track::Category category, const RewardKind& kind, int base, int bonus) {
    using namespace Track;
    const int level = Level();
    // Boosters are handled first and return, so they send no currency events.
    if (kind.booster) {
        ManagerFirebase::TrackBooster(category, level, BoosterResult::booster_rewarded,
                                      ManagerFirebase::GetBoosterPack(*kind.booster),
                                      RewardCredit::Times(base, bonus));
        return;
    }
    // A kind that is neither booster nor currency goes unreported.
    if (!kind.IsCurrency()) return;
    const SourceType source = kind.coin ? SourceType::source_coins : SourceType::source_gems;
    ManagerFirebase::TrackSoftCurrency(category, level, SinkType::sink_free,
                                       SourceType::source_not_set, 1);
    ManagerFirebase::TrackSoftCurrency(category, level, SinkType::sink_not_set, source, base);
    if (bonus > 1) {
        ManagerFirebase::TrackSoftCurrency(category, level, SinkType::sink_rewarded_ad,
                                           SourceType::source_not_set, 1);
        // Only the extra part belongs to the advertisement: base 100 with bonus 3 reports 100 as
        // free above and 200 here, 300 in all.
        ManagerFirebase::TrackSoftCurrency(category, level, SinkType::sink_not_set, source,
                                           RewardCredit::Times(base, bonus - 1));
        ManagerConversion::TrackWatchAdSoftCurrency();
    }
}

void RewardReport::Turn(Track::Category category, Track::SinkType sink, int paid) {
    using namespace Track;
    const int level = Level();
    ManagerFirebase::TrackSoftCurrency(category, level, sink, SourceType::source_not_set, paid);
    ManagerFirebase::TrackSoftCurrency(category, level, SinkType::sink_not_set,
                                       SourceType::source_spin_turn, 1);
}

}  // namespace App
