#pragma once

#include <memory>
#include <string>

#include "platform/ui/Interaction.h"

namespace ui {

class Window;

// The terminal front end: shows the key window in the terminal and turns the person's keys into
// taps. It does not wait for input itself: the run loop (TerminalApplication.h) watches inputFd and calls handleInput
// when it is readable, and calls repaint after anything else changed the screens.
class TerminalFrontEnd {
 public:
  // Takes over the terminal on standard input and output; nullptr, with the reason in error, when
  // they are not a terminal.
  static std::unique_ptr<TerminalFrontEnd> open(Window& window, std::string& error);
  ~TerminalFrontEnd();
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  int inputFd() const;
  // Reads every key waiting, acts on each and repaints once.
  void handleInput();
  void repaint();
  // Takes the terminal's new size and repaints.
  void handleResize();
  // The person asked to quit.
  bool isFinished() const { return interaction_.isQuitRequested(); }
  Interaction& interaction() { return interaction_; }

 private:
  TerminalFrontEnd(Window& window, const GlyphSet& glyphs, void* screen);

  Interaction interaction_;
  void* screen_;  // the terminal library's screen
  bool hasColours_ = false;
};

}  // namespace ui
