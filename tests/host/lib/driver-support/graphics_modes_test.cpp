#include "lib/driver-support/graphics_modes.h"

#include "tests/fake/graphics.h"
#include "tests/fake/test.h"

namespace qv {
namespace {

using testing::ElementsAre;

using GraphicsModesTest = fake::FirmwareTest;

TEST_F(GraphicsModesTest, TheFirstOfEqualModesIsTaken) {
  fake::Graphics screen;
  screen.Install(
      {{1024, 1280}, {0, 0}, {1024, 768}, {1024, 768}, {1920, 1080}, {1920, 1200}, {1920, 1200}});
  SetGraphicsModeLargest();
  SetGraphicsMode1024x768();
  EXPECT_THAT(screen.modes_set, ElementsAre(5, 2));
}

TEST_F(GraphicsModesTest, NothingChangesWithoutAScreenOrTheMode) {
  SetGraphicsModeLargest();
  SetGraphicsMode1024x768();

  fake::Graphics screen;
  screen.Install({{800, 600}});
  SetGraphicsMode1024x768();
  EXPECT_TRUE(screen.modes_set.empty());
}

}  // namespace
}  // namespace qv
