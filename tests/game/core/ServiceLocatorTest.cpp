/*
 * Checks a locator that maps an interface type to its provider and queues requests for interfaces
 * that have none yet. AddService fills keys and answers the waiting requests, GetService either
 * returns the provider or takes a callback that runs now or later, and RemoveService empties keys.
 * The first provider holds a key until it is removed or destroyed, and a class is never a key
 * itself but can stand for the interfaces it lists. State carries over between tests, so keys are
 * numbered and tests remove what they added.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "game/core/ServiceLocator.h"

using namespace engine;

namespace {

// Each test uses its own keys (the tables live for the whole run and requests cannot be withdrawn).
template <int N>
class IFirst {
public:
    virtual ~IFirst() = default;
    virtual int Id() const = 0;
};
template <int N>
class ISecond {
public:
    virtual ~ISecond() = default;
    virtual int Id() const = 0;
};

// The two interface bases are separate subobjects, so a pointer must be converted for the key it
// is stored under; reading Id through each interface shows that the stored pointer is right.
template <int N>
class Both : public IFirst<N>, public ISecond<N> {
public:
    using ServiceInterfaces = ServiceInterfaceList<IFirst<N>, ISecond<N>>;
    explicit Both(int id) : id_(id) {}
    int Id() const override { return id_; }

private:
    int id_;
};

// Returns 0 for no provider, so the providers under test use nonzero ids.
template <int N>
int IdOf(const IFirst<N>* p) {
    return p ? p->Id() : 0;
}
template <int N>
int IdOf(const ISecond<N>* p) {
    return p ? p->Id() : 0;
}

// Unlike Both, this provider is a component, so a world can destroy it while its key is still
// held; 900 keeps that key apart from the other tests.
class LocatorProvider : public Behaviour, public IFirst<900> {
    PB_COMPONENT(LocatorProvider)
public:
    int id = 0;
    int Id() const override { return id; }
};
PB_REGISTER_COMPONENT(LocatorProvider)

}  // namespace

TEST(ServiceLocator, RegistersUnderTheKeysTheCallNames) {
    enum class Call { InterfaceKey, InterfaceKeyWithFlag, ClassWithAllInterfaces, ClassAlone };
    struct Case {
        const char* name;
        Call call;
        bool underFirst, underSecond;
    };
    const Case cases[] = {
        {"an interface key registers under itself", Call::InterfaceKey, true, false},
        {"the flag is ignored for an interface key", Call::InterfaceKeyWithFlag, true, false},
        {"a class with the flag registers under every interface it lists", Call::ClassWithAllInterfaces, true, true},
        {"a class without the flag registers nothing", Call::ClassAlone, false, false},
    };
    // One object serves the four cases, so each pass removes its keys at the end and the next
    // starts with both keys free.
    Both<1> x(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        switch (c.call) {
            case Call::InterfaceKey: ServiceLocator::AddService<IFirst<1>>(&x, false); break;
            case Call::InterfaceKeyWithFlag: ServiceLocator::AddService<IFirst<1>>(&x, true); break;
            case Call::ClassWithAllInterfaces: ServiceLocator::AddService<Both<1>>(&x, true); break;
            case Call::ClassAlone: ServiceLocator::AddService<Both<1>>(&x, false); break;
        }
        EXPECT_EQ(IdOf(ServiceLocator::GetService<IFirst<1>>()), c.underFirst ? 7 : 0);
        EXPECT_EQ(IdOf(ServiceLocator::GetService<ISecond<1>>()), c.underSecond ? 7 : 0);
        EXPECT_EQ(ServiceLocator::GetService<Both<1>>(), nullptr);  // a class is never a key
        EXPECT_EQ(ServiceLocator::services().count(typeid(Both<1>)), 0u);
        // Removing by the class with the flag clears both keys whichever of them the case filled,
        // and an absent key does no harm.
        ServiceLocator::RemoveService<Both<1>>(&x, true);
        EXPECT_EQ(ServiceLocator::GetService<IFirst<1>>(), nullptr);
        EXPECT_EQ(ServiceLocator::GetService<ISecond<1>>(), nullptr);
    }
}

TEST(ServiceLocator, FirstProviderKeepsTheKeyUntilRemoved) {
    Both<2> x(1), y(2);
    ServiceLocator::AddService<IFirst<2>>(&x, false);
    // Refused without replacing x, and not queued either: after x goes, the key is empty until y
    // registers again.
    ServiceLocator::AddService<IFirst<2>>(&y, false);
    EXPECT_EQ(IdOf(ServiceLocator::GetService<IFirst<2>>()), 1);
    ServiceLocator::RemoveService<IFirst<2>>(&x, false);
    EXPECT_EQ(ServiceLocator::GetService<IFirst<2>>(), nullptr);
    ServiceLocator::AddService<IFirst<2>>(&y, false);
    EXPECT_EQ(IdOf(ServiceLocator::GetService<IFirst<2>>()), 2);
    ServiceLocator::RemoveService<IFirst<2>>(&y, false);
}

TEST(ServiceLocator, RemovalTakesWhateverHoldsTheKey) {
    // The refused second provider unregistering removes the first one's entry.
    Both<3> x(1), y(2);
    ServiceLocator::AddService<IFirst<3>>(&x, false);
    ServiceLocator::AddService<IFirst<3>>(&y, false);
    // The provider passed in does not choose the entry; the key alone does, so x's entry goes.
    ServiceLocator::RemoveService<IFirst<3>>(&y, false);
    EXPECT_EQ(ServiceLocator::GetService<IFirst<3>>(), nullptr);
}

TEST(ServiceLocator, RemovingAllInterfacesLeavesOtherKeysAlone) {
    Both<4> x(1);
    Both<5> other(9);
    ServiceLocator::AddService<Both<4>>(&x, true);
    ServiceLocator::AddService<IFirst<5>>(&other, false);
    ServiceLocator::RemoveService<Both<4>>(&x, false);  // key Both<4> is absent: nothing happens
    EXPECT_EQ(IdOf(ServiceLocator::GetService<ISecond<4>>()), 1);
    ServiceLocator::RemoveService<Both<4>>(&x, true);
    EXPECT_EQ(ServiceLocator::GetService<IFirst<4>>(), nullptr);
    EXPECT_EQ(ServiceLocator::GetService<ISecond<4>>(), nullptr);
    EXPECT_EQ(IdOf(ServiceLocator::GetService<IFirst<5>>()), 9);
    ServiceLocator::RemoveService<IFirst<5>>(&other, false);
}

TEST(ServiceLocator, WaitingRequestsAreAnsweredInOrderWhenTheProviderRegisters) {
    std::vector<std::string> answers;
    ServiceLocator::GetService<IFirst<6>>([&](IFirst<6>* p) { answers.push_back("a" + std::to_string(IdOf(p))); });
    ServiceLocator::GetService<IFirst<6>>([&](IFirst<6>* p) { answers.push_back("b" + std::to_string(IdOf(p))); });
    EXPECT_TRUE(answers.empty());

    Both<6> x(4);
    // Registering through the class with its flag must also answer requests made for one of its
    // interfaces.
    ServiceLocator::AddService<Both<6>>(&x, true);
    EXPECT_EQ(answers, (std::vector<std::string>{"a4", "b4"}));
    EXPECT_EQ(IdOf(ServiceLocator::GetService<IFirst<6>>()), 4);

    // The waiting entry is gone: a later provider does not call them again.
    ServiceLocator::RemoveService<Both<6>>(&x, true);
    Both<6> y(5);
    ServiceLocator::AddService<IFirst<6>>(&y, false);
    EXPECT_EQ(answers.size(), 2u);
    ServiceLocator::RemoveService<IFirst<6>>(&y, false);
}

TEST(ServiceLocator, RequestIsAnsweredInsideTheCallWhenAProviderExists) {
    Both<7> x(3);
    ServiceLocator::AddService<ISecond<7>>(&x, false);
    int answered = 0;
    // The callback runs before GetService returns, so the captured local can be checked on the
    // next line.
    ServiceLocator::GetService<ISecond<7>>([&](ISecond<7>* p) { answered = IdOf(p); });
    EXPECT_EQ(answered, 3);
    ServiceLocator::RemoveService<ISecond<7>>(&x, false);
}

TEST(ServiceLocator, RefusedProviderStillAnswersTheRequestsWaitingForIt) {
    // Requests wait only while the key has no provider; the provider that registers answers them.
    std::vector<int> answers;
    ServiceLocator::GetService<IFirst<8>>([&](IFirst<8>* p) { answers.push_back(IdOf(p)); });
    Both<8> x(1), y(2);
    ServiceLocator::AddService<IFirst<8>>(&x, false);
    // The request was used up when x registered, so refusing y adds no second answer.
    ServiceLocator::AddService<IFirst<8>>(&y, false);
    EXPECT_EQ(answers, (std::vector<int>{1}));
    EXPECT_EQ(IdOf(ServiceLocator::GetService<IFirst<8>>()), 1);
    ServiceLocator::RemoveService<IFirst<8>>(&x, false);
}

TEST(ServiceLocator, AnswerMayRegisterAnotherServiceAndRequestAgain) {
    Both<9> x(1);
    Both<10> y(2);
    std::vector<std::string> answers;
    ServiceLocator::GetService<IFirst<10>>([&](IFirst<10>* p) { answers.push_back("second " + std::to_string(IdOf(p))); });
    // This callback registers and requests while AddService is still answering, so the locator has
    // to cope with its tables changing during the call.
    ServiceLocator::GetService<IFirst<9>>([&](IFirst<9>* p) {
        answers.push_back("first " + std::to_string(IdOf(p)));
        ServiceLocator::AddService<IFirst<10>>(&y, false);
        ServiceLocator::GetService<IFirst<10>>([&](IFirst<10>* q) { answers.push_back("again " + std::to_string(IdOf(q))); });
    });
    // x answers the first request; inside it y registers and answers the earlier request for key
    // 10, then the new request finds y and is answered at once. This gives first 1, second 2,
    // again 2.
    ServiceLocator::AddService<IFirst<9>>(&x, false);
    EXPECT_EQ(answers, (std::vector<std::string>{"first 1", "second 2", "again 2"}));
    ServiceLocator::RemoveService<IFirst<9>>(&x, false);
    ServiceLocator::RemoveService<IFirst<10>>(&y, false);
}

TEST(ServiceLocator, DestroyedProviderReadsAsNoneAndGivesUpItsKey) {
    World world;
    auto* first = world.CreateGameObject("first")->AddComponent<LocatorProvider>();
    first->id = 1;
    ServiceLocator::AddService<IFirst<900>>(first, false);
    EXPECT_EQ(IdOf(ServiceLocator::GetService<IFirst<900>>()), 1);

    world.Destroy(&first->gameObject());
    EXPECT_EQ(IdOf(ServiceLocator::GetService<IFirst<900>>()), 1);  // live until the end of the frame
    // The provider does not remove its key itself; the entry stops counting once the component is
    // destroyed.
    world.StepFrames(1);
    EXPECT_EQ(ServiceLocator::GetService<IFirst<900>>(), nullptr);

    // A destroyed provider that never unregistered does not block the next one, and requests wait.
    auto* second = world.CreateGameObject("second")->AddComponent<LocatorProvider>();
    second->id = 2;
    int answered = 0;
    // The dead entry must count as no provider, or this request would be answered at once with a
    // destroyed object instead of waiting.
    ServiceLocator::GetService<IFirst<900>>([&](IFirst<900>* p) { answered = IdOf(p); });
    EXPECT_EQ(answered, 0);
    ServiceLocator::AddService<IFirst<900>>(second, false);
    EXPECT_EQ(answered, 2);
    EXPECT_EQ(IdOf(ServiceLocator::GetService<IFirst<900>>()), 2);
    ServiceLocator::RemoveService<IFirst<900>>(second, false);
}

TEST(ServiceLocator, RequestOfADestroyedReceiverIsDropped) {
    World world;
    auto* receiver = world.CreateGameObject("receiver")->AddComponent<LocatorProvider>();
    auto* stays = world.CreateGameObject("stays")->AddComponent<LocatorProvider>();
    std::vector<std::string> answers;
    // The extra argument ties the request to a component, so its callback does not run after that
    // component is destroyed.
    ServiceLocator::GetService<ISecond<11>>([&](ISecond<11>*) { answers.push_back("receiver"); }, receiver);
    ServiceLocator::GetService<ISecond<11>>([&](ISecond<11>*) { answers.push_back("stays"); }, stays);
    // Destroyed before a provider registers, so the request is still waiting when its receiver
    // goes.
    world.Destroy(&receiver->gameObject());
    world.StepFrames(1);

    Both<11> x(1);
    ServiceLocator::AddService<ISecond<11>>(&x, false);
    EXPECT_EQ(answers, (std::vector<std::string>{"stays"}));
    ServiceLocator::RemoveService<ISecond<11>>(&x, false);
}
