// The structure diagram's picture tick by tick.
#include "core/diagram/flow_animation.h"

#include <gtest/gtest.h>

#include "support/machine_fixture.h"

using namespace edumac8;
using edumac8::test::Word;
using S = Signal;
using B = BlockId;

namespace {

// Looks a segment up by its one-letter name, so tests can ask about the letters of a route string
// directly.
SegmentColour SegmentOf(const FlowAnimation& a, char name) { return a.Segment(SegmentIndex(name)); }

// Segments of a kind in a colour, by name.
std::string SegmentsIn(const FlowAnimation& a, SegmentColour colour) {
  // The letters come out in segment-table order, not in the order they were drawn, which is why
  // callers pass the result through Sorted before comparing.
  std::string names;
  for (int i = 0; i < kSegmentCount; ++i)
    if (a.Segment(i) == colour) names += Segments()[i].name;
  return names;
}

// Takes the string by value so the caller's copy is untouched; sorting turns a string of segment
// letters into a set that can be compared regardless of order.
std::string Sorted(std::string s) {
  std::sort(s.begin(), s.end());
  return s;
}

// Every segment of Data kind, which is the set the whole-bus mode is expected to light at once.
std::string AllData() {
  std::string names;
  for (const BusSegment& s : Segments())
    if (s.kind == SegmentKind::Data) names += s.name;
  return names;
}

// X = 100 (ALU straight) into A: D to A along "gGFQRSs".
const DecodedWord kDToA{Word({S::AEN}, 4), 0, 0};

}  // namespace

// The fetch word is expected to colour the instruction and address paths statically, with Fuchsia
// on Z and z and Aqua on e, n and r, but to queue nothing; Running is false and the first Tick
// already reports there is nothing left.
TEST(FlowAnimation, FetchWordLightsPathsAndAnimatesNothing) {
  FlowAnimation a;
  a.Decode({0xCBFFFF, 0, 0});
  EXPECT_FALSE(a.Running());
  EXPECT_EQ(Sorted(SegmentsIn(a, SegmentColour::Fuchsia)), "Zz");
  EXPECT_EQ(Sorted(SegmentsIn(a, SegmentColour::Aqua)), "enr");
  EXPECT_EQ(SegmentsIn(a, SegmentColour::Lime), "");
  EXPECT_EQ(a.Frame(B::EM), FrameColour::Red);
  EXPECT_EQ(a.Frame(B::IR), FrameColour::Yellow);
  EXPECT_EQ(a.Frame(B::uPC), FrameColour::Yellow);
  EXPECT_FALSE(a.Tick());
}

// The loop's 12 ticks assume kRouteBlinks is 12: BlinkCount starts there and drops by one per
// tick, while the route gains one segment per tick until all 7 are drawn at tick 7, so ticks 8 to
// 12 only blink.
TEST(FlowAnimation, RouteGrowsOneSegmentPerTickWhileTheFramesBlink) {
  FlowAnimation a;
  a.Decode(kDToA);
  ASSERT_TRUE(a.Running());
  EXPECT_EQ(a.BlinkCount(), FlowAnimation::kRouteBlinks);
  EXPECT_EQ(a.RouteQueue(), "gGFQRSs");
  EXPECT_EQ(a.SourceBlock(), B::D);
  EXPECT_EQ(a.DestinationBlock(), B::A);
  const std::string route = "gGFQRSs";
  for (int tick = 1; tick <= 12; ++tick) {
    SCOPED_TRACE(tick);
    const bool goesOn = a.Tick();
    // Tick returns true while blinks remain, so the tick that brings the count to zero is the one
    // that returns false.
    EXPECT_EQ(goesOn, tick < 12);
    EXPECT_EQ(a.BlinkCount(), 12 - tick);
    // Frames show on an even count. After tick 1 the count is 11 and both frames are gray; after
    // tick 2 it is 10 and they show red and yellow again.
    const bool lit = a.BlinkCount() % 2 == 0;
    EXPECT_EQ(a.Frame(B::D), lit ? FrameColour::Red : FrameColour::Gray);
    EXPECT_EQ(a.Frame(B::A), lit ? FrameColour::Yellow : FrameColour::Gray);
    const std::size_t drawn = std::min<std::size_t>(tick, route.size());
    EXPECT_EQ(Sorted(SegmentsIn(a, SegmentColour::Lime)), Sorted(route.substr(0, drawn)));
  }
  // Once the blinking is over, the frames stay steadily coloured.
  EXPECT_FALSE(a.Running());
  EXPECT_FALSE(a.Tick());
  EXPECT_EQ(a.Frame(B::D), FrameColour::Red);
  EXPECT_EQ(a.Frame(B::A), FrameColour::Yellow);
}

// This route has 16 segments, more than the 12 blinks, so drawing continues after the blinking has
// stopped.
TEST(FlowAnimation, SixteenSegmentRouteOutlastsTheBlinking) {
  FlowAnimation a;
  a.Decode({Word({S::RRD, S::RWR}), 0x02, 0});  // R2 to R2
  ASSERT_EQ(a.RouteQueue(), "lLKJIHGFQRSTUVWw");
  int ticks = 0;
  while (a.Tick()) ++ticks;
  // All 16 segment-drawing ticks return true; only the 17th, with the queue empty, returns false.
  EXPECT_EQ(ticks, 16) << "one segment per tick; the next tick finds nothing left to do";
  EXPECT_EQ(Sorted(SegmentsIn(a, SegmentColour::Lime)), Sorted("lLKJIHGFQRSTUVWw"));
  // R2 is both source and destination, and the destination's yellow is the colour left on its
  // frame.
  EXPECT_EQ(a.Frame(B::R2), FrameColour::Yellow) << "source and destination are one block";
}

// Whole-bus mode lights every data segment at once, queues nothing and blinks for kWholeBusBlinks
// ticks.
TEST(FlowAnimation, WholeBusBlinksTwentyTicks) {
  FlowAnimation a;
  a.SetShowWholeBus(true);
  a.Decode(kDToA);
  EXPECT_EQ(Sorted(SegmentsIn(a, SegmentColour::Lime)), Sorted(AllData()));
  EXPECT_EQ(a.BlinkCount(), FlowAnimation::kWholeBusBlinks);
  EXPECT_EQ(a.RouteQueue(), "");
  // Starting the count at 1 counts the final tick that returns false, so the 20 ticks here are 19
  // true ticks plus that last one.
  int ticks = 1;
  while (a.Tick()) ++ticks;
  EXPECT_EQ(ticks, 20);
  EXPECT_EQ(a.Frame(B::D), FrameColour::Red);
}

// X = 100 with no load signal gives a source and no destination.
TEST(FlowAnimation, SourceWithoutDestination) {
  const DecodedWord drivesOnly{Word({}, 4), 0, 0};
  FlowAnimation route;
  route.Decode(drivesOnly);
  // Route mode has no destination to draw towards, so nothing runs, yet the source frame is still
  // red.
  EXPECT_FALSE(route.Running()) << "nothing to animate along a route";
  EXPECT_EQ(SegmentsIn(route, SegmentColour::Lime), "");
  EXPECT_EQ(route.Frame(B::D), FrameColour::Red);

  FlowAnimation whole;
  whole.SetShowWholeBus(true);
  whole.Decode(drivesOnly);
  ASSERT_TRUE(whole.Running());
  EXPECT_EQ(Sorted(SegmentsIn(whole, SegmentColour::Lime)), Sorted(AllData()));
  EXPECT_FALSE(whole.DestinationBlock());
  whole.Tick();
  // After one tick the count is odd, which is a dark phase.
  EXPECT_EQ(whole.Frame(B::D), FrameColour::Gray) << "the source blinks";
  // The tick above, 18 true ticks and the closing false tick make 20 in all, the same as the
  // whole-bus blink count.
  int ticks = 1;
  while (whole.Tick()) ++ticks;
  EXPECT_EQ(ticks, 19);
}

// A new Decode drops the old queue, the lime segments and the old frames, and starts over with a
// full blink count.
TEST(FlowAnimation, ADecodeMidAnimationRestarts) {
  FlowAnimation a;
  a.Decode(kDToA);
  a.Tick();
  a.Tick();
  a.Tick();
  a.Decode({Word({S::OUTEN}, 0), 0, 0});  // IN to OUT
  EXPECT_EQ(a.RouteQueue(), "oPp");
  EXPECT_EQ(a.BlinkCount(), 12);
  EXPECT_EQ(SegmentsIn(a, SegmentColour::Lime), "");
  // The previous transfer's D and A frames go gray, and the new source IN is red straight away.
  EXPECT_EQ(a.Frame(B::D), FrameColour::Gray);
  EXPECT_EQ(a.Frame(B::A), FrameColour::Gray);
  EXPECT_EQ(a.Frame(B::IN), FrameColour::Red);
  a.Tick();
  EXPECT_EQ(SegmentsIn(a, SegmentColour::Lime), "o");
}

// The expected route is read from the Routes table, so the test follows whatever BuildRoutes gives
// for EM to PC rather than a fixed string.
TEST(FlowAnimation, UntakenJumpNeverFramesPcButStillAnimatesItsRoute) {
  // JZ with Z clear: EM drives the bus, ELP asks for PC, the jump is not taken.
  FlowAnimation a;
  a.Decode({Word({S::EMEN, S::EMRD, S::PCOE, S::ELP}), 0xB4, 0});
  ASSERT_EQ(a.DestinationBlock(), B::PC);
  const std::string route = a.Routes()[Index(B::EM)][Index(B::PC)];
  ASSERT_FALSE(route.empty());
  EXPECT_EQ(a.RouteQueue(), route);
  // The do-while checks the PC frame before the first tick and after every tick, the last one
  // included.
  do {
    EXPECT_EQ(a.Frame(B::PC), FrameColour::Gray) << "blink " << a.BlinkCount();
  } while (a.Tick());
  EXPECT_EQ(a.Frame(B::PC), FrameColour::Gray);
  // The route is still drawn all the way to its end, even though the PC frame never lights.
  EXPECT_EQ(SegmentOf(a, route.back()), SegmentColour::Lime);

  // The same word with RZ in the flags makes the jump taken, and PC is framed yellow.
  a.Decode({Word({S::EMEN, S::EMRD, S::PCOE, S::ELP}), 0xB4, flag::RZ});
  EXPECT_EQ(a.Frame(B::PC), FrameColour::Yellow) << "taken";
}

// Toggling the mode decodes the last transfer again from scratch, so the blink count resets to the
// whole-bus 20 and the one segment already drawn is not carried over.
TEST(FlowAnimation, ToggleWholeBusRedecodesTheShownTransfer) {
  FlowAnimation a;
  a.Decode(kDToA);
  a.Tick();
  a.SetShowWholeBus(true);
  EXPECT_EQ(a.BlinkCount(), 20);
  EXPECT_EQ(Sorted(SegmentsIn(a, SegmentColour::Lime)), Sorted(AllData()));
  // Switching back restarts the route with an empty picture and the full queue.
  a.SetShowWholeBus(false);
  EXPECT_EQ(a.RouteQueue(), "gGFQRSs");
  EXPECT_EQ(SegmentsIn(a, SegmentColour::Lime), "");

  // With nothing decoded yet, turning on the whole bus has nothing to show and starts nothing.
  FlowAnimation fresh;
  fresh.SetShowWholeBus(true);
  EXPECT_FALSE(fresh.Running()) << "nothing decoded yet, nothing to show";
}
