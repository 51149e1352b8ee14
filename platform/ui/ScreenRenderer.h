#pragma once

#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Interaction.h"

namespace ui {

class TextField;

// Everything one drawing of the screen needs.
struct RenderContext {
  const ScreenParts& parts;
  FocusState* focus = nullptr;  // nullptr when no screen is shown
  int alertButton = 0;
  ScrollState* alertScroll = nullptr;  // the drawing keeps it within the alert's message
  TextField* typing = nullptr;
  std::vector<KeyHint> hints;
  const GlyphSet& glyphs;
};

// Draws the screen: navigation bar, body (table and picker), footer, and an alert on top.
Snapshot renderScreen(const RenderContext& context, int width, int height);

// Draws the table into lines [top, top + height) and moves focus.scrollTop so that the focused
// row stays in sight.
void renderTable(Canvas& canvas, int top, int height, TableView& table, FocusState& focus, TextField* typing,
                 const GlyphSet& glyphs);

}  // namespace ui
