/*
 * Draws a ScreenParts, along with the focus, hints and glyphs in a RenderContext, onto a Canvas of
 * the given size and returns its snapshot. The navigation bar fills rows 0 and 1 and the footer
 * the last two rows. Between them the body holds the table, with the date picker below it when
 * there is one. An alert box is drawn last, centred over the body, so it covers what lies beneath.
 * On a canvas below the minimum size, only a warning is drawn.
 */
#include "platform/ui/ScreenRenderer.h"

#include <algorithm>

#include "platform/ui/AlertView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/TextWidth.h"

namespace ui {
namespace {

// Below either size, renderScreen draws only "Terminal too small".
constexpr int MinimumWidth = 20;
constexpr int MinimumHeight = 8;
constexpr int PickerLines = 2;
constexpr int AlertFrameLines = 4;  // the frame above and below, the blank and the buttons

// Two columns are added for the brackets, capped at room: "Done" (width 4) gives 6.
int barButtonWidth(const std::string& title, int room) { return std::min(displayWidth(title) + 2, room); }

// A bar button as "[Title]" (the back button as "< Title"), with the focus glyph before it.
void drawBarButton(Canvas& canvas, int column, int room, const BarButton& button, bool isFocused,
                   const GlyphSet& glyphs) {
  TextStyle style = isFocused ? TextStyle::FocusedBarButton : TextStyle::BarButton;
  if (isFocused) {
    // The focus glyph goes in the column just before the button.
    canvas.put(0, column - 1, glyphs.focus, TextStyle::Bar, 1);
  }
  std::string label =
      button.kind == BarButton::Kind::Back ? glyphs.back + " " + button.title : "[" + button.title + "]";
  if (button.kind != BarButton::Kind::Back && displayWidth(label) > room) {
    // The title is shortened to room - 2 so both brackets still fit. The back label is not
    // shortened here; put clips it to room.
    label = "[" + fitText(button.title, room - 2, glyphs.ellipsis) + "]";
  }
  canvas.put(0, column, label, style, room);
}

void drawNavigationBar(Canvas& canvas, const RenderContext& context) {
  const ScreenParts& parts = context.parts;
  const GlyphSet& glyphs = context.glyphs;
  int width = canvas.width();
  canvas.fill(0, 0, width, " ", TextStyle::Bar);
  canvas.fill(1, 0, width, glyphs.line, TextStyle::Normal);
  // Each button gets at most a quarter of the width: 20 columns on an 80-column screen.
  int room = width / 4;
  int left = 1;
  int right = width - 1;
  bool isBarFocused = context.focus != nullptr && context.focus->zone == FocusZone::Bar;
  for (std::size_t i = 0; i < parts.barButtons.size(); ++i) {
    const BarButton& button = parts.barButtons[i];
    bool isFocused = isBarFocused && context.focus->barIndex == static_cast<int>(i);
    std::string shown = button.kind == BarButton::Kind::Back ? glyphs.back + " " + button.title : button.title;
    int buttonWidth = barButtonWidth(shown, room);
    if (button.kind == BarButton::Kind::Right) {
      // Right buttons are laid from the right edge inward. Afterwards, right is the free column
      // just left of the last one drawn.
      right -= buttonWidth;
      drawBarButton(canvas, right, buttonWidth, button, isFocused, glyphs);
      right -= 1;
    } else {
      // Left buttons begin one column further in, leaving a gap before each.
      left += 1;
      drawBarButton(canvas, left, buttonWidth, button, isFocused, glyphs);
      left += buttonWidth + 1;
    }
  }
  if (parts.isBusy) {
    // The busy glyph goes two columns left of the right buttons, and the title room shrinks to
    // match.
    right -= 2;
    canvas.put(0, right, glyphs.busy, TextStyle::Bar, 1);
  }
  // The title is centred on the screen when it can be, else in the room between the buttons.
  int titleRoom = std::max(0, right - left - 1);
  std::string title = fitText(parts.title, titleRoom, glyphs.ellipsis);
  int titleWidth = displayWidth(title);
  // Width 80, title width 10, left 8, right 70: (80 - 10) / 2 = 35 lies within [9, 59], so the
  // title is centred. The max keeps the upper bound at or above the lower one, as std::clamp
  // requires.
  int column = std::clamp((width - titleWidth) / 2, left + 1, std::max(left + 1, right - 1 - titleWidth));
  canvas.put(0, column, title, TextStyle::Title, titleRoom);
}

void drawFooter(Canvas& canvas, const RenderContext& context) {
  int width = canvas.width();
  int line = canvas.height() - 1;
  // The line above the footer is a separator.
  canvas.fill(line - 1, 0, width, context.glyphs.line, TextStyle::Normal);
  canvas.fill(line, 0, width, " ", TextStyle::Footer);
  int column = 1;
  int ellipsisWidth = displayWidth(context.glyphs.ellipsis);
  for (std::size_t i = 0; i < context.hints.size(); ++i) {
    const KeyHint& hint = context.hints[i];
    int hintWidth = displayWidth(hint.key) + 1 + displayWidth(hint.action);
    bool isLast = i + 1 == context.hints.size();
    // A hint that is not last must also leave room for the ellipsis and a space. Width 80, column
    // 70, ellipsis width 1: room is 80 - 1 - 70 - 2 = 7, so "s Save" (6) fits.
    int room = width - 1 - column - (isLast ? 0 : ellipsisWidth + 1);
    if (hintWidth > room) {
      canvas.put(line, column, context.glyphs.ellipsis, TextStyle::Footer);
      return;
    }
    column += canvas.put(line, column, hint.key, TextStyle::Bold);
    column += 1;
    column += canvas.put(line, column, hint.action, TextStyle::Footer);
    // Hints are separated by two spaces.
    column += 2;
  }
}

void drawPicker(Canvas& canvas, int top, const DatePicker& picker, const RenderContext& context) {
  int width = canvas.width();
  canvas.fill(top, 0, width, context.glyphs.line, TextStyle::Normal);
  canvas.put(top, 2, picker.datePickerMode() == DatePickerMode::Time ? " Time " : " Date and time ", TextStyle::Bold);
  bool isFocused = context.focus != nullptr && context.focus->zone == FocusZone::Picker;
  std::vector<std::string> texts = picker.fieldTexts();
  // The field three from the end is followed by ":", and every other field except the last by two
  // spaces.
  std::size_t firstTimeField = texts.size() - 3;
  int column = 3;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    bool isFieldFocused = isFocused && context.focus->pickerField == static_cast<int>(i);
    // Unfocused fields are padded with spaces to the same width as the bracketed focused one, so
    // fields do not shift as focus moves.
    std::string shown = isFieldFocused ? "[" + texts[i] + "]" : " " + texts[i] + " ";
    column += canvas.put(top + 1, column, shown, isFieldFocused ? TextStyle::FocusedField : TextStyle::Normal);
    if (i == firstTimeField) {
      column += canvas.put(top + 1, column, ":", TextStyle::Normal);
    } else if (i + 1 < texts.size()) {
      column += canvas.put(top + 1, column, "  ", TextStyle::Normal);
    }
  }
}

void drawAlert(Canvas& canvas, int bodyTop, int bodyHeight, const AlertView& alert, const RenderContext& context) {
  const GlyphSet& glyphs = context.glyphs;
  // The box is at most 60 wide with at least two columns of margin each side; inner leaves out the
  // frame and one column of padding on each side.
  int boxWidth = std::min(canvas.width() - 4, 60);
  int inner = boxWidth - 4;
  std::vector<std::pair<std::string, TextStyle>> content;
  if (!alert.title().empty()) {
    content.emplace_back(alert.title(), TextStyle::Bold);
  }
  // A message longer than the body scrolls inside the alert, which fills the body.
  std::vector<std::string> message = wrapText(alert.message(), inner);
  int titleLines = static_cast<int>(content.size());
  // At least one message line is shown. A body of 20 with a title gives 20 - 4 - 1 = 15 lines.
  int room = std::max(1, bodyHeight - AlertFrameLines - titleLines);
  int messageLines = static_cast<int>(message.size());
  int first = 0;
  if (context.alertScroll != nullptr) {
    // The limit and the clamped top are written back, so the caller's scrolling stays in range: 30
    // message lines in 15 give a limit of 15.
    context.alertScroll->limit = std::max(0, messageLines - room);
    context.alertScroll->top = std::clamp(context.alertScroll->top, 0, context.alertScroll->limit);
    first = context.alertScroll->top;
  }
  for (int i = first; i < std::min(messageLines, first + room); ++i) {
    content.emplace_back(message[static_cast<std::size_t>(i)], TextStyle::Normal);
  }
  int shownLines = static_cast<int>(content.size()) - titleLines;
  int boxHeight = static_cast<int>(content.size()) + AlertFrameLines;
  // The box is centred vertically in the body, or starts at its top when it fills it.
  int top = bodyTop + std::max(0, (bodyHeight - boxHeight) / 2);
  int left = (canvas.width() - boxWidth) / 2;
  for (int line = top; line < top + boxHeight; ++line) {
    canvas.fill(line, left, boxWidth, " ", TextStyle::Normal);
    canvas.put(line, left, glyphs.frameSide, TextStyle::Frame);
    canvas.put(line, left + boxWidth - 1, glyphs.frameSide, TextStyle::Frame);
  }
  canvas.fill(top, left, boxWidth, glyphs.line, TextStyle::Frame);
  canvas.fill(top + boxHeight - 1, left, boxWidth, glyphs.line, TextStyle::Frame);
  canvas.put(top, left, glyphs.frameCorners[0], TextStyle::Frame);
  canvas.put(top, left + boxWidth - 1, glyphs.frameCorners[1], TextStyle::Frame);
  canvas.put(top + boxHeight - 1, left, glyphs.frameCorners[2], TextStyle::Frame);
  canvas.put(top + boxHeight - 1, left + boxWidth - 1, glyphs.frameCorners[3], TextStyle::Frame);
  for (std::size_t i = 0; i < content.size(); ++i) {
    int textWidth = displayWidth(fitText(content[i].first, inner, glyphs.ellipsis));
    // Only a bold first line, the title, is centred; message lines start two columns in.
    int column = i == 0 && content[i].second == TextStyle::Bold ? left + (boxWidth - textWidth) / 2 : left + 2;
    canvas.put(top + 1 + static_cast<int>(i), column, content[i].first, content[i].second, inner);
  }
  if (first > 0) {
    // The arrows mark lines hidden above or below the shown part of the message.
    canvas.put(top + 1 + titleLines, left + boxWidth - 2, glyphs.moreAbove, TextStyle::Bold, 1);
  }
  if (first + shownLines < messageLines) {
    canvas.put(top + titleLines + shownLines, left + boxWidth - 2, glyphs.moreBelow, TextStyle::Bold, 1);
  }
  int count = std::max(1, alert.numberOfButtons());
  // Each title's share of inner, after two-column gaps, less four for its brackets and spaces:
  // inner 56 with 2 buttons gives (56 - 2) / 2 - 4 = 23.
  int titleRoom = std::max(1, (inner - 2 * (count - 1)) / count - 4);
  std::vector<std::string> buttons;
  int total = 2 * (count - 1);
  for (int i = 0; i < alert.numberOfButtons(); ++i) {
    std::string title = fitText(alert.buttonTitleAtIndex(i), titleRoom, glyphs.ellipsis);
    // "< >" marks the focused button and has the same width as "[ ]".
    buttons.push_back(i == context.alertButton ? "< " + title + " >" : "[ " + title + " ]");
    total += displayWidth(buttons.back());
  }
  // The row of buttons is centred, but starts no closer than two columns to the box's left edge.
  int column = left + std::max(2, (boxWidth - total) / 2);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    bool isFocused = static_cast<int>(i) == context.alertButton;
    column +=
        canvas.put(top + boxHeight - 2, column, buttons[i], isFocused ? TextStyle::FocusedButton : TextStyle::Button);
    column += 2;
  }
}

}  // namespace

Snapshot renderScreen(const RenderContext& context, int width, int height) {
  Canvas canvas(width, height, context.glyphs.ellipsis);
  if (width < MinimumWidth || height < MinimumHeight) {
    canvas.put(0, 0, "Terminal too small", TextStyle::Bold);
    return canvas.toSnapshot();
  }
  drawNavigationBar(canvas, context);
  int bodyTop = 2;
  // The bar's two rows and the footer's two rows are taken from the height.
  int bodyHeight = height - 4;
  int tableHeight = bodyHeight;
  if (context.parts.picker != nullptr) {
    tableHeight -= PickerLines;
    // The picker sits at the bottom of the body, and the table shrinks by its lines.
    drawPicker(canvas, bodyTop + tableHeight, *context.parts.picker, context);
  }
  // A table is drawn only when there is a focus to draw it with.
  if (context.parts.table != nullptr && context.focus != nullptr) {
    renderTable(canvas, bodyTop, tableHeight, *context.parts.table, *context.focus, context.typing, context.glyphs);
  }
  drawFooter(canvas, context);
  if (context.parts.alert != nullptr) {
    canvas.setCursor(-1, -1);
    // Drawn after the table and footer so the box covers them.
    drawAlert(canvas, bodyTop, bodyHeight, *context.parts.alert, context);
  }
  return canvas.toSnapshot();
}

}  // namespace ui
