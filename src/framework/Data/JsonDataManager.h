#pragma once

#include "framework/Data/IDataManager.h"

namespace Halvorin {

// Keeps each value as JSON text in the engine's preference store (PrefStore::Current()). It
// does not flush: the store is written out at the engine's own times, at the latest at quit.
class JsonDataManager final : public IDataManager {
public:
    Engine::Task<void> Initialize() override;  // nothing to prepare: completes at once

    using IDataManager::Get;
    using IDataManager::Set;

    // Throws when no store is open, or when the stored text is not JSON (naming the key).
    std::optional<nlohmann::json> GetJson(const std::string& key) override;
    void SetJson(const std::string& key, const nlohmann::json& value) override;
};

}  // namespace Halvorin

template <>
struct Halvorin::Implements<Halvorin::JsonDataManager> : Interfaces<IDataManager> {};
