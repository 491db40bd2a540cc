/*
 * Stores services by name and finds them again by type. Provide and Resolve both turn a type into
 * its name through GetServiceName, so a class and the interface it is asked for by meet at the
 * same key.
 */
#include "framework/Services/ServiceLocator.h"

#include <stdexcept>

namespace Halvorin {

ServiceLocator* ServiceLocator::_sharedInstance = nullptr;

IServiceLocator& ServiceLocator::Instance() {
    // Never destroyed: services may still be reached while other statics are torn down at exit.
    if (_sharedInstance == nullptr) _sharedInstance = new ServiceLocator();
    return *_sharedInstance;
}

void ServiceLocator::Provide(ServiceObject service) {
    // Naming first, so that a class without a tagged interface registers nothing.
    std::string name = GetServiceName(service.GetType());
    if (service.IsNull()) {
        throw std::invalid_argument("Cannot provide an empty service as " + name);
    }
    // The erase is what makes a later service replace an earlier one, since emplace leaves an
    // existing entry untouched.
    _services.erase(name);
    _services.emplace(std::move(name), std::move(service));
}

ServiceObject ServiceLocator::Resolve(const Type& type) {
    const std::string name = GetServiceName(type);
    const auto found = _services.find(name);
    if (found == _services.end()) {
        throw std::runtime_error("Cannot find the requested service: " + name);
    }
    // The caller gets a copy that shares ownership, so the service outlives its replacement in the
    // registry for as long as someone holds it.
    return found->second;
}

std::string ServiceLocator::GetServiceName(const Type& type) {
    if (const auto cached = _serviceNames.find(type.Id()); cached != _serviceNames.end()) {
        return cached->second;
    }
    std::vector<Type> candidates = type.GetInterfaces();
    // The type itself goes last, so a tagged interface among its bases gives the name first.
    if (type.IsInterface()) candidates.push_back(type);
    for (const Type& candidate : candidates) {
        if (candidate.Attribute()) {
            _serviceNames.emplace(type.Id(), candidate.Attribute()->Name);
            return candidate.Attribute()->Name;
        }
    }
    throw std::runtime_error("The requested service is not registered: " + type.ShortName());
}

}  // namespace Halvorin
