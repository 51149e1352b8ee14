/*
 * Drives one window's interaction through curses. open checks that standard input and output are
 * terminals, picks glyphs by locale and sets up an unechoed, non-blocking screen. The constructor
 * then registers repaint as the application's display handler and paints once. handleInput and
 * handleResize, called by the run loop, both end in repaint, which paints the interaction's
 * snapshot at the terminal's current size.
 */
#include "platform/ui/TerminalFrontEnd.h"

#include <clocale>
#include <cstring>
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/ui/Application.h"
#include "platform/ui/TerminalKeys.h"
#include "platform/ui/TerminalPainter.h"

namespace ui {
namespace {

// Milliseconds the terminal library waits after Esc for the rest of an arrow key's sequence.
constexpr int EscapeDelay = 25;

// Unicode glyphs when the locale's characters are UTF-8 (C.UTF-8 is tried when the environment
// names no UTF-8 locale); plain ASCII otherwise.
const GlyphSet& chooseGlyphs() {
  (void)std::setlocale(LC_ALL, "");
  // Falls back to C.UTF-8 only when the environment's locale is not UTF-8.
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 ? GlyphSet::unicode() : GlyphSet::ascii();
}

}  // namespace

std::unique_ptr<TerminalFrontEnd> TerminalFrontEnd::open(Window& window, std::string& error) {
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    error = "standard input and output must be a terminal";
    return nullptr;
  }
  const GlyphSet& glyphs = chooseGlyphs();
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    error = "the terminal type is unknown (TERM)";
    return nullptr;
  }
  set_term(screen);
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  // Without blocking, get_wch returns ERR once no key is waiting, which ends the loop in
  // handleInput.
  nodelay(stdscr, TRUE);
  (void)set_escdelay(EscapeDelay);
  (void)curs_set(0);
  return std::unique_ptr<TerminalFrontEnd>(new TerminalFrontEnd(window, glyphs, screen));
}

TerminalFrontEnd::TerminalFrontEnd(Window& window, const GlyphSet& glyphs, void* screen)
    : interaction_(window, glyphs), screen_(screen) {
  hasColours_ = startTerminalColours();
  if (Application* application = Application::sharedApplication()) {
    application->setDisplayHandler([this] { repaint(); });
  }
  repaint();
}

TerminalFrontEnd::~TerminalFrontEnd() {
  if (Application* application = Application::sharedApplication()) {
    // Removed before endwin so the application cannot call repaint on a destroyed front end.
    application->setDisplayHandler(nullptr);
  }
  endwin();
  delscreen(static_cast<SCREEN*>(screen_));
}

int TerminalFrontEnd::inputFd() const { return STDIN_FILENO; }

void TerminalFrontEnd::handleInput() {
  wint_t code = 0;
  int status = 0;
  // Reads every waiting key in one call, with KEY_CODE_YES marking a function key. A key that
  // finishes the application returns at once, without a repaint.
  while ((status = get_wch(&code)) != ERR) {
    bool isResize = false;
    auto key = translateKey({status == KEY_CODE_YES, static_cast<unsigned>(code)}, isResize);
    if (key) {
      (void)interaction_.handleKey(*key);
    }
    if (isFinished()) {
      return;
    }
  }
  repaint();
}

void TerminalFrontEnd::handleResize() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    (void)resizeterm(size.ws_row, size.ws_col);
  }
  // Forces a full redraw after the size change, even when the size query failed.
  clearok(curscr, TRUE);
  repaint();
}

void TerminalFrontEnd::repaint() {
  Application* application = Application::sharedApplication();
  if (application != nullptr && application->takeNeedsFullRepaint()) {
    clearok(curscr, TRUE);
  }
  paintSnapshot(interaction_.snapshot(COLS, LINES), hasColours_);
  refresh();
}

}  // namespace ui
