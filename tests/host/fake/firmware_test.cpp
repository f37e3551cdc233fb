// Every other host test trusts the fake to notice faults. These show that it does.

#include <gtest/gtest-spi.h>

#include "lib/uefi/dxe/events.h"
#include "lib/uefi/variables.h"
#include "tests/fake/test.h"

namespace qv::fake {
namespace {

using testing::ElementsAre;

// One GUID serves as variable namespace, event group and, further down, protocol id. These are
// looked up separately, so the uses do not collide.
constexpr Guid kGroup = "0B1A6C1E-0000-4000-8000-000000000001"_guid;
constexpr Variable<uint8_t> kKept{u"Kept", kGroup};
constexpr Variable<uint8_t> kLost{u"Lost", kGroup, kThisBootOnly};

// A driver with one pool buffer, one event and two variable writes, kKept before kLost. The
// allocation count and the power-cut results below depend on these steps and their order.
struct Writer {
  Status Start() {
    buffer = TRY(PoolBytes::Allocate(1));
    TRY(event.JoinGroup(kGroup, Bind<&Writer::Reset>(this)));
    TRY(WriteVariable(kKept, 1));
    return WriteVariable(kLost, 2);
  }
  void Reset() { ResetSystem(ResetType::kWarm); }

  PoolBytes buffer;
  Event event;
};

TEST_F(FirmwareTest, APowerCycleKeepsOnlyWhatIsNonVolatile) {
  ASSERT_OK(firmware.Load<Writer>());
  // kKept is already stored as non-volatile. Writing it again with other attributes is refused and
  // leaves the old value 1, which is read back after the power cycle.
  EXPECT_EQ(WriteVariable(kKept.name, kGroup, kThisBootOnly, Blob{1}), Status::kInvalidParameter);
  EXPECT_EQ(ResetBy([&] { firmware.events.SignalGroup(kGroup); }), ResetType::kWarm);
  firmware.PowerCycle();
  EXPECT_THAT(ReadVariable(kKept), Holds(1));
  EXPECT_THAT(ReadVariable(kLost), FailsWith(Status::kNotFound));
}

TEST_F(FirmwareTest, ReportsWhatIsLeftBehindAndSecretsInFreedPool) {
  const Blob secret = Utf16(u"secret");
  // The wiped copy has to come first. HoldsOrHeld also finds bytes in freed pool, so the plain
  // copy would make the EXPECT_FALSE fail.
  Ignore(SecretText::CopyOf(u"secret"));
  EXPECT_FALSE(firmware.memory.HoldsOrHeld(secret));
  Ignore(PoolText::CopyOf(u"secret"));
  EXPECT_TRUE(firmware.memory.HoldsOrHeld(secret));

  phase::AllocatePool(3);
  // EXPECT_NONFATAL_FAILURE wants exactly one failure, so the leak must be reported once and then
  // forgotten, or the next power cycle would report two.
  EXPECT_NONFATAL_FAILURE(firmware.PowerCycle(), "3 bytes of pool were leaked");
  Handle handle = nullptr;
  ASSERT_OK(phase::InstallProtocol(&handle, kGroup, &handle));
  EXPECT_NONFATAL_FAILURE(firmware.PowerCycle(), "left installed");
}

TEST_F(FirmwareTest, ScenariosMeetEveryFailureInTurn) {
  const auto load = [&] { Ignore(firmware.Load<Writer>()); };
  EXPECT_EQ(firmware.FailEachAllocation({.act = load}), 2);
  std::vector<bool> kept;
  firmware.CutPowerAtEachWrite(
      {.act = load, .verify = [&] { kept.push_back(firmware.variables.Has(kKept)); }});
  // Cut at the first write, nothing is stored; cut at the second, kKept is already there; the
  // third run gets past both.
  EXPECT_THAT(kept, ElementsAre(false, true, true));
}

TEST_F(FirmwareTest, ANotificationWaitsUntilTheLevelDropsBelowItsOwn) {
  struct Listener {
    void Note() { levels.push_back(CurrentTpl()); }
    std::vector<Tpl> levels;
  } listener;
  Event high;
  Event low;
  ASSERT_OK(high.JoinGroup(kGroup, Bind<&Listener::Note>(&listener), Tpl::kNotify));
  ASSERT_OK(low.JoinGroup(kGroup, Bind<&Listener::Note>(&listener), Tpl::kCallback));
  {
    // Being at kCallback holds back a kCallback notification, since the level must be below its
    // own. The kNotify one runs inside SignalEventGroup, the other when this scope ends.
    const TplScope raised(Tpl::kCallback);
    ASSERT_OK(SignalEventGroup(kGroup));
    EXPECT_THAT(listener.levels, ElementsAre(Tpl::kNotify));
  }
  EXPECT_THAT(listener.levels, ElementsAre(Tpl::kNotify, Tpl::kCallback));
}

TEST_F(FirmwareTest, AScriptedKeyComesOnlyOnceTheCodeWaits) {
  firmware.console.Press(kEnterKey, std::chrono::seconds(2));
  SimpleTextInputProtocol* input = System().console_in;
  InputKey key{};
  size_t index = 0;
  EXPECT_EQ(input->ReadKeyStroke(input, &key), Status::kNotReady);
  // Only waiting moves the clock: the read before it finds no key, and the wait ends at exactly
  // the scripted two seconds.
  ASSERT_OK(BootServices().WaitForEvent(1, &input->wait_for_key, &index));
  ASSERT_OK(input->ReadKeyStroke(input, &key));
  EXPECT_EQ(key, kEnterKey);
  EXPECT_EQ(firmware.clock.elapsed(), std::chrono::seconds(2));
  // With no key left in the script the wait could never end, so once patience runs out the fake
  // throws instead of hanging the test.
  firmware.clock.patience = std::chrono::seconds(5);
  EXPECT_THROW(Ignore(BootServices().WaitForEvent(1, &input->wait_for_key, &index)), WaitsForever);
}

}  // namespace
}  // namespace qv::fake
