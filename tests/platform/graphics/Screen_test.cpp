// Tests of the screen: font families, size, the cursor table and the cursor-change hook.
#include "platform/graphics/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/Exceptions.h"

namespace quor {
namespace {

TEST(Screen, ListsTheInstalledFamilies) {
  const std::vector<std::string>& F = Screen().Fonts();
  // These families must be installed on the machine that runs the test.
  for (const char* Name : {"Liberation Sans", "Liberation Serif", "Liberation Mono", "DejaVu Sans"})
    EXPECT_NE(std::find(F.begin(), F.end(), Name), F.end()) << Name;
  EXPECT_EQ(&Screen(), &Screen());
  EXPECT_EQ(Screen().PixelsPerInch(), 96);
}

TEST(Screen, SizeDefaultsToFullHdAndIsSettable) {
  // A local screen keeps the new sizes away from the shared object that Screen() returns.
  TScreen S;
  EXPECT_EQ(S.Width(), 1920);
  EXPECT_EQ(S.Height(), 1080);
  S.SetSize(1024, 768);
  EXPECT_EQ(S.Width(), 1024);
  EXPECT_EQ(S.Height(), 768);
  S.SetHeight(600);
  EXPECT_EQ(S.Height(), 600);
  // A zero width is refused before anything is stored, so the earlier width stays.
  EXPECT_THROW(S.SetSize(0, 10), EInvalidOperation);
  EXPECT_EQ(S.Width(), 1024);
}

TEST(Screen, StockCursorsAreDistinctAndFixed) {
  TScreen S;
  const TCursor Stock[] = {crDefault, crNone, crArrow, crCross, crIBeam, crSizeNESW, crSizeNS,
                           crSizeNWSE, crSizeWE, crUpArrow, crHourGlass, crDrag, crNoDrop,
                           crHSplit, crVSplit, crMultiDrag, crSQLWait, crNo, crAppStart, crHelp,
                           crHandPoint, crSizeAll};
  std::set<TCursor> Seen;
  for (TCursor C : Stock) {
    // insert() reports false for a value already present, which catches two cursors sharing a
    // number.
    EXPECT_TRUE(Seen.insert(C).second) << C;
    // Must be fatal, because the next line dereferences the shape.
    ASSERT_TRUE(S.Cursors(C)) << C;
    EXPECT_EQ(S.Cursors(C)->Stock, C);
  }
  // An alias, left out of the list above because it would count as a duplicate.
  EXPECT_EQ(crSize, crSizeAll);
  EXPECT_THROW(S.SetCursors(crArrow, std::make_shared<TCursorShape>()), EInvalidOperation);
  EXPECT_THROW(S.SetCursors(crDefault, std::make_shared<TCursorShape>()), EInvalidOperation);
}

TEST(Screen, ApplicationSlotsHoldTheirShapes) {
  TScreen S;
  const TCursor crPan = 1, crZoom = 2;
  auto Pan = std::make_shared<TCursorShape>();
  Pan->Width = Pan->Height = 2;
  // One entry per pixel, so a 2 x 2 shape needs four in each mask.
  Pan->AndMask = {1, 0, 0, 1};
  Pan->XorMask = {0, 1, 0, 0};
  Pan->HotSpotX = 1;
  S.SetCursors(crPan, Pan);
  // Compares pointers: the table hands back the stored shape itself, not a copy.
  EXPECT_EQ(S.Cursors(crPan), Pan);
  // A slot nothing was stored in gives the default cursor, as an emptied slot does.
  EXPECT_EQ(S.Cursors(crZoom), S.Cursors(crDefault));
  EXPECT_EQ(S.Cursors(-100), S.Cursors(crDefault));
  // Storing null empties the slot.
  S.SetCursors(crPan, nullptr);
  EXPECT_EQ(S.Cursors(crPan), S.Cursors(crDefault));
}

TEST(Screen, CursorHookFiresOnEveryChange) {
  TScreen S;
  std::vector<TCursor> Shown;
  // Without a hook the change must still take effect, or the same call below would count as a
  // change.
  S.SetCursor(crHourGlass);  // no hook yet: nothing to call
  S.OnCursorChanged = [&](TCursor C) { Shown.push_back(C); };
  S.SetCursor(crHourGlass);  // unchanged
  S.SetCursor(crHandPoint);
  // Slot 5 holds no shape, yet the hook receives the number as it was set.
  S.SetCursor(5);
  S.SetCursor(crDefault);
  EXPECT_EQ(Shown, (std::vector<TCursor>{crHandPoint, 5, crDefault}));
  EXPECT_EQ(S.Cursor(), crDefault);
}

}  // namespace
}  // namespace quor
