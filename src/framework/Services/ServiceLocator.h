#pragma once

#include <string>
#include <typeindex>
#include <unordered_map>

#include "framework/Services/IServiceLocator.h"

namespace Halvorin {

// The service registry. One shared registry serves the whole process; private ones can be made
// beside it and are independent of it.
class ServiceLocator final : public IServiceLocator {
public:
    ServiceLocator() = default;
    ServiceLocator(const ServiceLocator&) = delete;
    ServiceLocator& operator=(const ServiceLocator&) = delete;

    // The shared registry, created on first access and kept for the life of the process.
    static IServiceLocator& Instance();

    using IServiceLocator::Provide;
    using IServiceLocator::Resolve;

    void Provide(ServiceObject service) override;
    ServiceObject Resolve(const Type& type) override;

    // The name of the first tagged candidate among the type's interfaces (and the type itself
    // when it is an interface).
    std::string GetServiceName(const Type& type);

private:
    std::unordered_map<std::string, ServiceObject> _services;
    std::unordered_map<std::type_index, std::string> _serviceNames;

    static ServiceLocator* _sharedInstance;
};

}  // namespace Halvorin
