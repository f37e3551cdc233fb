#include "lib/uefi/dxe/events.h"
#include "lib/uefi/format.h"
#include "lib/uefi/variables.h"
#include "tests/fake/test.h"

namespace qv {
namespace {

using namespace fake;

using CoreTest = FirmwareTest;

TEST_F(CoreTest, FormatsEachKindOfField) {
  EXPECT_THAT(Format<40>(u"%04X %04x %x", 0xAB, 0xAB, ~uint64_t{0}),
              IsText(u"00AB 00ab ffffffffffffffff"));
  EXPECT_THAT(Format<40>(u"[%4d][%-4d][%04d][%d]", -7, 7, -7, INT64_MIN),
              IsText(u"[  -7][7   ][-007][-9223372036854775808]"));
  EXPECT_THAT(Format<40>(u"%s %3a %c 100%%", u"wide", "a", u'c'), IsText(u"wide   a c 100%"));
  EXPECT_THAT(Format<40>(u"%g", kGlobalVariableGuid),
              IsText(u"8BE4DF61-93CA-11D2-AA0D-00E098032B8C"));
}

TEST_F(CoreTest, AFormatThatDoesNotFitItsArgumentsOrBufferIsHarmless) {
  EXPECT_THAT(Format<40>(u"%s %d %s|%", 12, u"text"), IsText(u"12 text |"));
  EXPECT_THAT(Format<4>(u"%04d", 12345), IsText(u"1234"));
}

TEST_F(CoreTest, AVectorThatCannotGrowKeepsItsElements) {
  PoolVector<PoolText> texts;
  ASSERT_OK(texts.Append(*PoolText::CopyOf(u"b")));
  ASSERT_OK(texts.Insert(0, *PoolText::CopyOf(u"a")));
  firmware.memory.FailAllocation(1);
  EXPECT_EQ(texts.Append(PoolText()), Status::kOutOfResources);
  EXPECT_EQ(texts.Reserve(SIZE_MAX / 2), Status::kOutOfResources);
  ASSERT_OK(texts.Insert(99, *PoolText::CopyOf(u"c")));
  texts.Erase(1);
  ASSERT_EQ(texts.size(), 2U);
  EXPECT_THAT(texts[0], IsText(u"a"));
  EXPECT_THAT(texts[1], IsText(u"c"));
}

TEST_F(CoreTest, ASecretLeavesNoTraceInPool) {
  {
    SecretText secret = *SecretText::CopyOf(u"first secret");
    EXPECT_TRUE(firmware.memory.HoldsOrHeld(Utf16(u"first secret")));
    secret = *SecretText::CopyOf(u"second secret");
  }
  EXPECT_FALSE(firmware.memory.HoldsOrHeld(Utf16(u"secret")));
}

TEST_F(CoreTest, VariablesOfTheWrongSizeAreReadWithinTheirBounds) {
  constexpr Variable<uint32_t> kValue{u"Value", kGlobalVariableGuid};
  EXPECT_THAT(GetVariableAlloc(kValue), FailsWith(Status::kNotFound));

  firmware.variables.SetData(kValue, Hex("41 00 42"));
  EXPECT_THAT(ReadVariable(kValue), Holds(0x420041U));
  EXPECT_THAT(ReadTextVariable(kValue.name, kValue.vendor), Holds(IsText(u"A")));

  firmware.variables.SetData(kValue, Hex("01 02 03 04 05"));
  EXPECT_THAT(ReadVariable(kValue), FailsWith(Status::kBufferTooSmall));
  EXPECT_THAT(GetVariableAlloc(kValue), Holds(0x04030201U));
  firmware.memory.FailAllocation(1);
  EXPECT_THAT(GetVariableAlloc(kValue), FailsWith(Status::kOutOfResources));
}

struct Service {
  static constexpr Guid kGuid = "0A1B2C3D-0000-4000-8000-000000000001"_guid;
};

class FailingDriver {
 public:
  Status Start() {
    TRY(installation_.Install(&service_));
    TRY(event_.WatchProtocol<Service>(Bind<&FailingDriver::OnService>(this)));
    return Status::kUnsupported;
  }

 private:
  void OnService() { ADD_FAILURE() << "called after the image was unloaded"; }

  Service service_;
  Installation installation_;
  Event event_;
};

TEST_F(CoreTest, ADriverThatFailsToStartWithdrawsEverything) {
  EXPECT_EQ(firmware.Load<FailingDriver>(), Status::kUnsupported);
  EXPECT_FALSE(IsInstalled<Service>());
  EXPECT_OK(SignalNamedEvent<Service>());
}

TEST_F(CoreTest, TplScopesNestInBothDirections) {
  const TplScope raised(Tpl::kNotify);
  {
    const TplScope lowered(Tpl::kApplication);
    EXPECT_EQ(CurrentTpl(), Tpl::kApplication);
  }
  EXPECT_EQ(CurrentTpl(), Tpl::kNotify);
}

}  // namespace
}  // namespace qv
