#pragma once

// Points, sizes, colours and fonts of the toolkit. Frames are in points on a 320 by 480 screen;
// the terminal front end lays rows out by their order, not by their points.
namespace ui {

struct Point {
  double x = 0;
  double y = 0;
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  Point center() const { return {x + width / 2, y + height / 2}; }
};

// Whether a change is animated. The terminal shows every change at once; the flag is kept so
// that screens read as they would on a handset.
enum class Animated { No, Yes };

enum class Color { Default, Clear, White, Black, LightGray, Gray, DarkGray, Red, Green, Blue };

enum class FontWeight { Regular, Bold };

struct Font {
  double pointSize = 17;
  FontWeight weight = FontWeight::Regular;

  static Font systemFontOfSize(double size) { return {size, FontWeight::Regular}; }
  static Font boldSystemFontOfSize(double size) { return {size, FontWeight::Bold}; }
  bool isBold() const { return weight == FontWeight::Bold; }
  bool operator==(const Font&) const = default;
};

// The handset's screen: its whole bounds, and the frame left to an application below the status bar.
struct Screen {
  static Rect bounds() { return {0, 0, 320, 480}; }
  static Rect applicationFrame() { return {0, 20, 320, 460}; }
};

}  // namespace ui
