/*
 * Exercises a service locator that files objects under names and hands them back by interface. The
 * fixture types get their names from ServiceOf specialisations and their inheritance from
 * Implements ones; the locator searches those for the name of a class, stores a provided object
 * under it and, on Resolve, converts the stored object to the asked interface. The tests follow
 * that path from names through provide and resolve to the error messages, then cover injection,
 * where a consumer's InjectedMembers list tells the locator which members to fill.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "framework/Data/IDataManager.h"
#include "framework/Services/ObserverManager.h"
#include "framework/Services/ServiceLocator.h"

// Fixture services, shaped like the game's: an ads policy that derives from an observer registry
// and implements a tagged interface that itself extends the untagged observer interface.
namespace Fixture {

struct AdObserver {
    std::function<void()> OnAdLoaded;
};

// The base is virtual so that ManagerMultiAds, which reaches the observer interface on two paths,
// has one copy of it, and the methods from ObserverManager implement it for IMultiAdsManager too.
class IMultiAdsManager : public virtual Halvorin::IObserverManager<AdObserver> {
public:
    virtual int Shows() const = 0;
};

class ManagerMultiAds : public Halvorin::ObserverManager<AdObserver>, public IMultiAdsManager {
public:
    // A number chosen by the test shows which instance a Resolve answered.
    explicit ManagerMultiAds(int shows = 0) : _shows(shows) {}
    int Shows() const override { return _shows; }

private:
    int _shows;
};

// Tagged with its own type, so its name carries the namespace.
class ILogManager {
public:
    virtual ~ILogManager() = default;
    virtual std::string Tag() const = 0;
};

class ConsoleLogManager : public ILogManager {
public:
    explicit ConsoleLogManager(std::string tag = "console") : _tag(std::move(tag)) {}
    std::string Tag() const override { return _tag; }

private:
    std::string _tag;
};

// Inherits a tagged interface without a tag of its own: it is known by the inherited name.
class IRichLogManager : public ILogManager {
public:
    virtual int Level() const = 0;
};

class RichLogManager : public IRichLogManager {
public:
    std::string Tag() const override { return "rich"; }
    int Level() const override { return 3; }
};

// A second implementation of the ads interface, without the observer base class.
class NullMultiAds : public IMultiAdsManager {
public:
    // Differs from the numbers the tests give ManagerMultiAds, so the two classes can be told
    // apart.
    int Shows() const override { return -1; }
    // With no ObserverManager base, the class has to implement the observer interface itself to be
    // instantiable.
    std::int32_t AddObserver(AdObserver) override { return 0; }
    bool RemoveObserver(std::int32_t) override { return false; }
    void DispatchEvent(const Dispatcher&) override {}
};

// Tagged, but a tag on a concrete class is never consulted.
class TaggedConcrete {
public:
    virtual ~TaggedConcrete() = default;
};

class IUntagged {
public:
    virtual ~IUntagged() = default;
    virtual void Run() = 0;
};

class Worker : public IUntagged {
public:
    void Run() override {}
};

class ISceneManager {
public:
    virtual ~ISceneManager() = default;
    virtual std::string Current() const = 0;
};

class SceneManager : public ISceneManager {
public:
    std::string Current() const override { return "Home"; }
};

}  // namespace Fixture

// Tags the interface with an explicit name, used as it stands without a namespace. A
// specialisation like this must come before the first use that would instantiate the template for
// the type, so these stand ahead of the tests.
template <>
struct Halvorin::ServiceOf<Fixture::IMultiAdsManager> {
    static ServiceAttribute Attribute() { return ServiceAttribute("IMultiAdsManager"); }
};
template <>
struct Halvorin::Implements<Fixture::IMultiAdsManager>
    : Interfaces<IObserverManager<Fixture::AdObserver>> {};
// Listed in the order of the class's bases. The observer registry comes first and leads to no tag,
// so a search that gave up after the first entry would find no name for this class.
template <>
struct Halvorin::Implements<Fixture::ManagerMultiAds>
    : Interfaces<ObserverManager<Fixture::AdObserver>, Fixture::IMultiAdsManager> {};

template <>
struct Halvorin::Implements<Fixture::NullMultiAds> : Interfaces<Fixture::IMultiAdsManager> {};
template <>
struct Halvorin::ServiceOf<Fixture::TaggedConcrete> {
    static ServiceAttribute Attribute() { return ServiceAttribute("TaggedConcrete"); }
};

template <>
struct Halvorin::ServiceOf<Fixture::ILogManager> {
    static ServiceAttribute Attribute() { return ServiceAttribute::OfType<Fixture::ILogManager>(); }
};
template <>
struct Halvorin::Implements<Fixture::ConsoleLogManager> : Interfaces<Fixture::ILogManager> {};
// No ServiceOf goes with this one, so the name search passes through to ILogManager.
template <>
struct Halvorin::Implements<Fixture::IRichLogManager> : Interfaces<Fixture::ILogManager> {};
template <>
struct Halvorin::Implements<Fixture::RichLogManager> : Interfaces<Fixture::IRichLogManager> {};

// Worker has an interface on its list, but no tag is found there, so naming it fails.
template <>
struct Halvorin::Implements<Fixture::Worker> : Interfaces<Fixture::IUntagged> {};

template <>
struct Halvorin::ServiceOf<Fixture::ISceneManager> {
    // The same text as the name of the framework's own scene service: names are plain strings, so
    // in one locator the two would share a slot.
    static ServiceAttribute Attribute() { return ServiceAttribute("ISceneManager"); }
};
template <>
struct Halvorin::Implements<Fixture::SceneManager> : Interfaces<Fixture::ISceneManager> {};

namespace {

using Halvorin::ServiceLocator;
using Halvorin::Type;

// Runs the call and answers the message of the error it raised ("" when it raised none).
template <class F>
std::string ErrorOf(F&& call) {
    // An empty result means the call returned normally, so comparing with an expected message also
    // fails when nothing is thrown. Exceptions not derived from std::exception pass through.
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(ServiceLocatorNames, ComeFromTheFirstTaggedInterface) {
    ServiceLocator locator;
    EXPECT_EQ(locator.GetServiceName(Type::Of<Fixture::IMultiAdsManager>()), "IMultiAdsManager");
    // The untagged observer interface, reached through the base class, comes first and is passed.
    EXPECT_EQ(locator.GetServiceName(Type::Of<Fixture::ManagerMultiAds>()), "IMultiAdsManager");
    EXPECT_EQ(locator.GetServiceName(Type::Of<Fixture::ILogManager>()), "Fixture.ILogManager");
    EXPECT_EQ(locator.GetServiceName(Type::Of<Fixture::ConsoleLogManager>()),
              "Fixture.ILogManager");
    EXPECT_EQ(locator.GetServiceName(Type::Of<Fixture::IRichLogManager>()), "Fixture.ILogManager");
    EXPECT_EQ(locator.GetServiceName(Type::Of<Fixture::RichLogManager>()), "Fixture.ILogManager");
}

TEST(ServiceLocatorNames, UntaggedTypesAreNotRegistered) {
    ServiceLocator locator;
    EXPECT_EQ(ErrorOf([&] { locator.GetServiceName(Type::Of<Fixture::Worker>()); }),
              "The requested service is not registered: Worker");
    EXPECT_EQ(ErrorOf([&] { locator.GetServiceName(Type::Of<Fixture::IUntagged>()); }),
              "The requested service is not registered: IUntagged");
    // Resolve needs a name before it can look for an object, so an untagged interface gives this
    // error and not the one for a missing service.
    EXPECT_EQ(ErrorOf([&] { locator.Resolve<Fixture::IUntagged>(); }),
              "The requested service is not registered: IUntagged");
    EXPECT_EQ(ErrorOf([&] { locator.GetServiceName(Type::Of<Fixture::TaggedConcrete>()); }),
              "The requested service is not registered: TaggedConcrete");
}

TEST(ServiceLocator, ProvidedClassIsFoundThroughItsInterface) {
    ServiceLocator locator;
    auto ads = std::make_shared<Fixture::ManagerMultiAds>(7);
    locator.Provide(ads);

    const std::shared_ptr<Fixture::IMultiAdsManager> resolved =
        locator.Resolve<Fixture::IMultiAdsManager>();
    ASSERT_NE(resolved, nullptr);
    // With several bases, the interface part may lie at another address than the whole object, so
    // the expected pointer is converted first.
    EXPECT_EQ(resolved.get(), static_cast<Fixture::IMultiAdsManager*>(ads.get()));
    EXPECT_EQ(resolved->Shows(), 7);
    // The registry shares ownership: the service outlives the caller's pointer.
    ads.reset();
    EXPECT_EQ(locator.Resolve<Fixture::IMultiAdsManager>()->Shows(), 7);
}

TEST(ServiceLocator, SecondProvideForTheSameNameReplacesTheFirst) {
    ServiceLocator locator;
    locator.Provide(std::make_shared<Fixture::ManagerMultiAds>(1));
    locator.Provide(std::make_unique<Fixture::ManagerMultiAds>(2));
    EXPECT_EQ(locator.Resolve<Fixture::IMultiAdsManager>()->Shows(), 2);
    // The slot belongs to the name, not the class, so another implementation of the interface
    // replaces the service too.
    locator.Provide(std::make_shared<Fixture::NullMultiAds>());
    EXPECT_EQ(locator.Resolve<Fixture::IMultiAdsManager>()->Shows(), -1);
}

TEST(ServiceLocator, InheritedNameReachesOnlyObjectsOfTheAskedInterface) {
    ServiceLocator locator;
    // RichLogManager is filed once, under Fixture.ILogManager; both interfaces below map to that
    // name and reach the same object.
    locator.Provide(std::make_shared<Fixture::RichLogManager>());
    EXPECT_EQ(locator.Resolve<Fixture::IRichLogManager>()->Level(), 3);
    EXPECT_EQ(locator.Resolve<Fixture::ILogManager>()->Tag(), "rich");

    // Same name, but the object is not an IRichLogManager: an invalid conversion, not a crash.
    locator.Provide(std::make_shared<Fixture::ConsoleLogManager>());
    EXPECT_EQ(locator.Resolve<Fixture::ILogManager>()->Tag(), "console");
    EXPECT_EQ(ErrorOf([&] { locator.Resolve<Fixture::IRichLogManager>(); }),
              "Unable to cast the service of type Fixture.ConsoleLogManager to "
              "Fixture.IRichLogManager");
}

TEST(ServiceLocator, MissingServiceNamesTheServiceName) {
    ServiceLocator locator;
    // The name is known from the type here, but no object is filed under it, hence a different
    // message from that for untagged types.
    EXPECT_EQ(ErrorOf([&] { locator.Resolve<Fixture::IMultiAdsManager>(); }),
              "Cannot find the requested service: IMultiAdsManager");
    EXPECT_EQ(ErrorOf([&] { locator.Resolve<Fixture::ILogManager>(); }),
              "Cannot find the requested service: Fixture.ILogManager");
    EXPECT_EQ(ErrorOf([&] { locator.Resolve<Halvorin::IDataManager>(); }),
              "Cannot find the requested service: Halvorin.IDataManager");
}

TEST(ServiceLocator, FailedProvideLeavesTheRegistryAsItWas) {
    ServiceLocator locator;
    locator.Provide(std::make_shared<Fixture::ConsoleLogManager>("kept"));
    EXPECT_EQ(ErrorOf([&] { locator.Provide(std::make_shared<Fixture::Worker>()); }),
              "The requested service is not registered: Worker");
    // A null pointer of a tagged class still has a valid name, so it must be refused before the
    // kept service is replaced; only the presence of a message is checked.
    EXPECT_NE(ErrorOf([&] { locator.Provide(std::shared_ptr<Fixture::ConsoleLogManager>()); }), "");
    EXPECT_EQ(locator.Resolve<Fixture::ILogManager>()->Tag(), "kept");
}

TEST(ServiceLocator, SharedAndPrivateRegistriesAreIndependent) {
    // The shared registry lives for the whole test program, so this test uses a service of its
    // own that no other test provides there.
    ServiceLocator privateLocator;
    privateLocator.Provide(std::make_shared<Fixture::SceneManager>());
    // Has to run before the Provide to Instance below, after which the shared registry holds this
    // service for the rest of the program.
    EXPECT_EQ(ErrorOf([] { ServiceLocator::Instance().Resolve<Fixture::ISceneManager>(); }),
              "Cannot find the requested service: ISceneManager");

    ServiceLocator other;
    ServiceLocator::Instance().Provide(std::make_shared<Fixture::SceneManager>());
    EXPECT_EQ(&ServiceLocator::Instance(), &ServiceLocator::Instance());
    EXPECT_EQ(ServiceLocator::Instance().Resolve<Fixture::ISceneManager>()->Current(), "Home");
    EXPECT_EQ(ErrorOf([&] { other.Resolve<Fixture::ISceneManager>(); }),
              "Cannot find the requested service: ISceneManager");
}

// A consumer with an injected property and two injected fields; the setter records what the log
// field held when it ran, which tells whether the fields were filled before it.
class Consumer {
public:
    std::shared_ptr<Fixture::ILogManager> _logManager;
    std::shared_ptr<Fixture::IMultiAdsManager> _multiAdsManager;
    std::shared_ptr<Fixture::ISceneManager> _sceneFromProperty;
    std::string _logTagSeenBySetter;

    // The locator finds the members to fill through this static function; the setter's parameter
    // type and the fields' types say which services are wanted.
    static auto InjectedMembers() {
        // Fields listed before the property: properties are still filled first.
        return Halvorin::InjectAttribute::Members(
            &Consumer::_logManager, &Consumer::_multiAdsManager, &Consumer::SetSceneManager);
    }

    void SetSceneManager(const std::shared_ptr<Fixture::ISceneManager>& sceneManager) {
        _sceneFromProperty = sceneManager;
        // In the missing-service test the field is still null at this point, so the check avoids a
        // null dereference and "none" is recorded.
        _logTagSeenBySetter = _logManager ? _logManager->Tag() : "none";
    }
};

// Private members are listed from inside the class.
class PrivateConsumer {
public:
    const std::shared_ptr<Fixture::ILogManager>& LogManager() const { return _logManager; }

    static auto InjectedMembers() {
        // The pointer to the private field is formed here, where access is allowed; using it later
        // needs no access rights, so the locator can write the field.
        return Halvorin::InjectAttribute::Members(&PrivateConsumer::_logManager);
    }

private:
    std::shared_ptr<Fixture::ILogManager> _logManager;
};

// Has a field an injection could fill but no InjectedMembers, so the locator has nothing to go on.
struct NoInjections {
    std::shared_ptr<Fixture::ILogManager> _logManager;
};

TEST(ServiceLocatorInjection, FillsPropertiesThenFields) {
    ServiceLocator locator;
    locator.Provide(std::make_shared<Fixture::ConsoleLogManager>());
    locator.Provide(std::make_shared<Fixture::ManagerMultiAds>(4));
    locator.Provide(std::make_shared<Fixture::SceneManager>());

    Consumer consumer;
    // Preset so that the setter has something to record: "stale" there means it ran before
    // injection replaced this value with the "console" service.
    consumer._logManager = std::make_shared<Fixture::ConsoleLogManager>("stale");
    locator.ResolveInjection(consumer);
    EXPECT_EQ(consumer._sceneFromProperty->Current(), "Home");
    EXPECT_EQ(consumer._logManager->Tag(), "console");  // overwritten, whatever it held
    EXPECT_EQ(consumer._multiAdsManager->Shows(), 4);
    EXPECT_EQ(consumer._logTagSeenBySetter, "stale");  // the property ran before the fields

    PrivateConsumer privateConsumer;
    locator.ResolveInjection(privateConsumer);
    EXPECT_EQ(privateConsumer.LogManager()->Tag(), "console");
}

TEST(ServiceLocatorInjection, MissingServiceStopsTheWalkAfterTheMembersBeforeIt) {
    ServiceLocator locator;
    locator.Provide(std::make_shared<Fixture::SceneManager>());
    locator.Provide(std::make_shared<Fixture::ConsoleLogManager>());

    Consumer consumer;
    // No ads service was provided. The walk calls the setter, fills _logManager, then throws at
    // _multiAdsManager; nothing done before that is rolled back.
    EXPECT_EQ(ErrorOf([&] { locator.ResolveInjection(consumer); }),
              "Cannot find the requested service: IMultiAdsManager");
    EXPECT_NE(consumer._sceneFromProperty, nullptr);
    EXPECT_EQ(consumer._logManager->Tag(), "console");
    EXPECT_EQ(consumer._multiAdsManager, nullptr);
}

TEST(ServiceLocatorInjection, ConsumerWithoutMarkedMembersIsLeftAlone) {
    ServiceLocator locator;
    locator.Provide(std::make_shared<Fixture::ConsoleLogManager>());
    NoInjections consumer;
    locator.ResolveInjection(consumer);
    EXPECT_EQ(consumer._logManager, nullptr);
}

}  // namespace
