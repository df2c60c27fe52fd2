// The graphic help's pins, switches, indicators and its stepping through an experiment.
#include "core/diagram/graphic_help.h"

#include <gtest/gtest.h>

using namespace edumac8;

// Expected corners are listed in pin order. The first three rows hold 8 pins each at y = 190 and
// step 9 pixels leftwards, so pin 7 sits at 230 - 63 = 167.
TEST(GraphicHelpGeometry, PinsAtTheirPlaces) {
  // The default layout's corners, pin by pin.
  std::vector<DrawPoint> expected;
  for (int i = 0; i < 8; ++i) expected.push_back({230 - 9 * i, 190});
  for (int i = 0; i < 8; ++i) expected.push_back({154 - 9 * i, 190});
  for (int i = 0; i < 8; ++i) expected.push_back({78 - 9 * i, 190});
  for (int y : {70, 79, 88, 97, 106}) expected.push_back({452, y});
  for (DrawPoint p : {DrawPoint{426, 70}, {417, 70}, {408, 70}, {426, 79}, {417, 79}})
    expected.push_back(p);
  for (int y : {70, 79, 88}) expected.push_back({303, y});
  for (int x : {351, 360, 369, 378}) expected.push_back({x, 142});
  for (int y : {154, 163, 172}) expected.push_back({284, y});
  for (int y : {158, 167}) expected.push_back({275, y});
  for (int y : {190, 199, 208}) expected.push_back({284, y});
  for (int x : {304, 314, 324}) expected.push_back({x, 208});
  for (int y : {25, 34, 43}) expected.push_back({252, y});
  for (int x : {174, 183, 192, 201}) expected.push_back({x, 52});
  for (DrawPoint p : {DrawPoint{136, 52},
                      {145, 52},
                      {110, 52},
                      {119, 52},
                      {132, 69},
                      {132, 78},
                      {130, 113},
                      {130, 122},
                      {264, 128},
                      {264, 116},
                      {264, 104}})
    expected.push_back(p);
  // Asserting the count first stops the test before the per-pin loop could read past the end of
  // expected.
  ASSERT_EQ(expected.size(), std::size_t(kPinCount));
  for (int pin = 0; pin < kPinCount; ++pin)
    EXPECT_EQ(PinCorner(pin), expected[pin]) << "pin " << pin;

  // An ordinary pin is an 8 by 8 square at its corner.
  EXPECT_EQ(PinRect(66), (DrawRect{130, 122, 8, 8}));
  // Pin 67's rectangle starts 10 pixels left of its corner at x = 264 and is 28 wide, so its
  // centre is 254 + 14 = 268 across and 128 + 4 = 132 down.
  EXPECT_EQ(PinRect(67), (DrawRect{254, 128, 28, 8})) << "the bars reach 10 pixels left";
  EXPECT_EQ(PinCentre(67), (DrawPoint{268, 132}));
}

TEST(GraphicHelpGeometry, SwitchesUnderTheirPins) {
  // Within a row the switches step 9 pixels, so switch 7 is at 229 - 63 = 166; between rows the
  // step is 13.
  EXPECT_EQ(SwitchRect(0), (DrawRect{229, 202, 10, 19}));
  EXPECT_EQ(SwitchRect(7).left, 166);
  EXPECT_EQ(SwitchRect(8).left, 153) << "13 pixels after switch 7";
  EXPECT_EQ(SwitchRect(16).left, 77) << "13 pixels after switch 15";
  EXPECT_EQ(SwitchRect(23).left, 14);
  for (int i = 0; i < kSwitchCount; ++i) {
    const DrawRect s = SwitchRect(i);
    // Pin 0's corner is at x = 230 and its centre at 234, which matches switch 0's left edge plus
    // half its width, 229 + 5.
    EXPECT_EQ(PinCentre(i).x, s.left + s.width / 2) << "pin " << i << " above switch " << i;
    // A knob in the up position sits one pixel below the switch top; in the down position its
    // 8-pixel height ends one pixel above the switch bottom.
    EXPECT_EQ(KnobRect(i, true).top, s.top + 1);
    EXPECT_EQ(KnobRect(i, false).top + 8, s.bottom() - 1);
  }
}

// Each indicator reads two bits from the top of the masks, bits 31-30 for index 0 and bits 29-28
// for index 1. Only a marked pair whose position is 10 or 01 gives an arrow.
TEST(GraphicHelpGeometry, IndicatorArrows) {
  struct Case {
    std::uint32_t marked, position;
    Arrow pin50, pin51;
  };
  for (const Case& c : {
           Case{0x80000000, 0x80000000, Arrow::Down, Arrow::None},  // 10: down
           Case{0x40000000, 0x40000000, Arrow::Up, Arrow::None},    // 01: up
           Case{0xC0000000, 0x00000000, Arrow::None, Arrow::None},  // 00: nothing
           Case{0xC0000000, 0xC0000000, Arrow::None, Arrow::None},  // 11: nothing
           Case{0x00000000, 0x80000000, Arrow::None, Arrow::None},  // not marked
           Case{0x30000000, 0x20000000, Arrow::None, Arrow::Down},
           Case{0x10000000, 0x10000000, Arrow::None, Arrow::Up},
           Case{0xF0000000, 0x90000000, Arrow::Down, Arrow::Up},
       }) {
    EXPECT_EQ(IndicatorArrow(c.marked, c.position, 0), c.pin50) << std::hex << c.marked;
    EXPECT_EQ(IndicatorArrow(c.marked, c.position, 1), c.pin51) << std::hex << c.marked;
  }
}

namespace {

// Wire i runs from pin i to pin i + 10 and is named Wi, and op i is {i, -i, Oi}, so the expected
// pins, masks and texts can be worked out from the step number.
TExperiment Experiment(int wires, int ops) {
  TExperiment e;
  e.Name = "EXP";
  for (int i = 1; i <= wires; ++i)
    e.Wires.push_back({std::uint8_t(i), std::uint8_t(i + 10), "W" + std::to_string(i)});
  for (int i = 1; i <= ops; ++i) e.Ops.push_back({i, -i, "O" + std::to_string(i)});
  return e;
}

}  // namespace

// Select takes a 1-based entry number. Before any step the status is a single space, and each
// shown step puts a space before its name.
TEST(GraphicHelpStepping, WiringForwardAndBack) {
  ExperimentCatalogue c;
  c.Entries = {Experiment(3, 0)};
  c.CurrentExp = 1;
  GraphicHelp g;
  g.Select(c, 1);
  EXPECT_TRUE(g.Enabled().wireForward);
  EXPECT_FALSE(g.Enabled().wireBack);
  EXPECT_EQ(g.Status(), " ");

  for (int step = 1; step <= 3; ++step) {
    g.WireForward();
    EXPECT_EQ(g.Status(), " W" + std::to_string(step));
    EXPECT_EQ(g.FirstPin(), step);
    EXPECT_EQ(g.SecondPin(), step + 10);
    EXPECT_TRUE(g.Enabled().wireBack) << "from the first press on";
    // Forward turns off on the last wire, step 3 of 3.
    EXPECT_EQ(g.Enabled().wireForward, step < 3);
  }
  g.WireBack();
  EXPECT_EQ(g.Status(), " W2");
  EXPECT_TRUE(g.Enabled().wireForward);
  EXPECT_TRUE(g.Enabled().wireBack);
  // Going back to the first wire turns Back off. Op forward stays off because this experiment has
  // no ops.
  g.WireBack();
  EXPECT_EQ(g.Status(), " W1");
  EXPECT_FALSE(g.Enabled().wireBack);
  EXPECT_FALSE(g.Enabled().opForward);
}

// Back right after the first step stays on step 1, index 0, rather than going back to the blank
// state, whose index is -1.
TEST(GraphicHelpStepping, BackRightAfterTheFirstStepShowsItAgain) {
  ExperimentCatalogue c;
  c.Entries = {Experiment(3, 0)};
  GraphicHelp g;
  g.Select(c, 1);
  g.WireForward();
  g.WireBack();
  EXPECT_EQ(g.WireStepIndex(), 0);
  EXPECT_EQ(g.Status(), " W1");
  EXPECT_FALSE(g.Enabled().wireBack);
  EXPECT_TRUE(g.Enabled().wireForward);
}

// An op's first field becomes MarkedMask and its second becomes PositionMask, so op 1's -1 shows
// as all ones.
TEST(GraphicHelpStepping, OperatingStepsWithoutWiring) {
  ExperimentCatalogue c;
  c.Entries = {Experiment(0, 2)};
  GraphicHelp g;
  g.Select(c, 1);
  EXPECT_FALSE(g.Enabled().wireForward);
  EXPECT_FALSE(g.Enabled().wireBack);
  EXPECT_TRUE(g.Enabled().opForward);
  g.OpForward();
  EXPECT_EQ(g.MarkedMask(), 1u);
  EXPECT_EQ(g.PositionMask(), 0xFFFFFFFFu);
  EXPECT_EQ(g.Status(), " O1");
  g.OpForward();
  EXPECT_EQ(g.MarkedMask(), 2u);
  EXPECT_FALSE(g.Enabled().opForward);
  g.OpBack();
  EXPECT_EQ(g.Status(), " O1");
  EXPECT_FALSE(g.Enabled().opBack);
  // The wire pins keep their blank value -1 while only ops are stepped.
  EXPECT_EQ(g.FirstPin(), -1) << "no wire was shown";
}

// A cancelled Select, given nullopt, keeps the catalogue's current experiment and clears every
// shown step back to the blank state.
TEST(GraphicHelpStepping, CancelKeepsTheExperimentAndRestartsItsSteps) {
  ExperimentCatalogue c;
  c.Entries = {Experiment(2, 2), Experiment(1, 1)};
  GraphicHelp g;
  g.Select(c, 2);
  g.WireForward();
  g.OpForward();
  ASSERT_NE(g.FirstPin(), -1);
  g.Select(c, std::nullopt);
  EXPECT_EQ(c.CurrentExp, 2);
  EXPECT_EQ(g.FirstPin(), -1);
  EXPECT_EQ(g.SecondPin(), -1);
  EXPECT_EQ(g.MarkedMask(), 0u);
  EXPECT_EQ(g.PositionMask(), 0u);
  EXPECT_EQ(g.Status(), " ");
  EXPECT_EQ(g.WireStepIndex(), -1);
  EXPECT_TRUE(g.Enabled().wireForward);
  // The steps are reloaded for the current experiment, 2, which has a single wire, so Forward
  // turns off after one press.
  g.WireForward();
  EXPECT_EQ(g.Status(), " W1") << "experiment 2's steps";
  EXPECT_FALSE(g.Enabled().wireForward);
}

TEST(GraphicHelpStepping, ButtonsFollowTheChosenExperiment) {
  TExperiment full = Experiment(1, 1);
  full.Requirement = {"R"};
  full.Purpose = {"P"};
  full.Notes = {"N"};
  full.SchematicPicture = "E1.JPG";
  full.TimingPicture = "E1T.JPG";
  TExperiment bare = Experiment(0, 0);
  bare.Purpose = {"P"};
  ExperimentCatalogue c;
  c.Entries = {full, bare};
  c.CurrentExp = 1;

  GraphicHelp g;
  // Before any Select, every button compares equal to a default-constructed Buttons.
  EXPECT_EQ(g.Enabled(), GraphicHelp::Buttons{}) << "all disabled at start";
  // Cancelling with CurrentExp at 1 loads that entry's steps but turns on none of the text or
  // picture buttons.
  g.Select(c, std::nullopt);
  EXPECT_FALSE(g.Enabled().requirement) << "a cancelled dialog enables no text";
  EXPECT_TRUE(g.Enabled().wireForward) << "but loads entry 1's steps";

  g.Select(c, 1);
  GraphicHelp::Buttons all;
  all.requirement = all.purpose = all.notes = all.circuit = all.timing = true;
  all.wireForward = all.opForward = true;
  EXPECT_EQ(g.Enabled(), all);

  // Each text or picture button is on only when the chosen entry has that field, and Select writes
  // the choice back into CurrentExp.
  g.Select(c, 2);
  GraphicHelp::Buttons purposeOnly;
  purposeOnly.purpose = true;
  EXPECT_EQ(g.Enabled(), purposeOnly) << "what the second has not is disabled";
  EXPECT_EQ(c.CurrentExp, 2);
}

// With an empty catalogue, Select and the stepping calls leave everything blank without failing.
TEST(GraphicHelpStepping, EmptyCatalogueAndPinsBeyondTheBox) {
  ExperimentCatalogue empty;
  GraphicHelp g;
  g.Select(empty, std::nullopt);
  EXPECT_EQ(g.Enabled(), GraphicHelp::Buttons{});
  g.WireForward();
  g.OpBack();
  EXPECT_EQ(g.Status(), " ");
  EXPECT_EQ(g.FirstPin(), -1);

  TExperiment e;
  // Wire pins are 8-bit, so pin numbers up to 255 can be stored even where no pin exists on the
  // picture.
  e.Wires = {{70, 3, "beyond"}, {255, 200, "far beyond"}};
  ExperimentCatalogue c;
  c.Entries = {e};
  g.Select(c, 1);
  g.WireForward();
  // The status shows the wire's name even when one of its pins is not on the picture.
  EXPECT_EQ(g.Status(), " beyond");
  EXPECT_EQ(g.FirstPin(), 70);
  EXPECT_FALSE(GraphicHelp::PinExists(g.FirstPin()));
  EXPECT_TRUE(GraphicHelp::PinExists(g.SecondPin()));
  // 69 is the highest pin that PinExists accepts, and 70 is already rejected.
  EXPECT_TRUE(GraphicHelp::PinExists(69));
}
