// The console in a window that looks like a VGA text screen (SDL2): 720x400 pixels, shown at
// the largest whole multiple that fits the window, letterboxed in black. Keys arrive as a PC
// keyboard gives them (key_map.h). F11 or Alt+Enter toggles full screen (the desktop's size, the
// picture still at a whole scale, centred on black).
//
// Nothing of the libraries reaches the terminal the program was started from: SDL's log is
// silenced, probing for a display or sound runs with the standard error closed off, and where
// no sound device exists the bell is silent.
//
// Closing the window (its close button, or the system asking the program to quit) is the ESC
// key: it leads back towards the main menu, where ESC asks the program's own exit question. So
// the window never ends the program by itself, and a pupil's unsaved program is never lost to a
// click; Afslut, answered with j, is still the only way out. Signals keep their ordinary
// effect. A lost display (the X server gone) ends the program, as the X library insists; the
// hook set with set_on_display_lost runs first.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/optional_parts.h"
#include "platform/pc/cell_renderer.h"

namespace breko::window {

class WindowFrontend : public PacedFrontend {
 public:
  // Opens the window on the graphical display; nothing, with `error` set, when there is none
  // or it cannot be opened.
  static std::unique_ptr<WindowFrontend> open(std::string& error);
  ~WindowFrontend() override;
  WindowFrontend(const WindowFrontend&) = delete;
  WindowFrontend& operator=(const WindowFrontend&) = delete;

  // A wide colour display: cells 9 pixels wide.
  std::uint8_t display_kind() const override { return 2; }
  // Loads the VGA font into the console's glyph table: the host's glyphs, which the program
  // reads, redefines and restores.
  static void install_font(Console& console);

  void bell() override;

  // F11 and Alt+Enter, keys the program has no use for, switch full screen on and off.
  static bool is_full_screen_key(const SDL_Keysym& key);
  void toggle_full_screen();
  bool full_screen() const;

  // Closes the window. Closing twice is harmless.
  void close() override;

  // The X library calls the hook from deep inside a failed request.
  void set_on_display_lost(void (*hook)()) override;

  // The picture as the window shows it now, scaled and letterboxed, 0xAARRGGBB row by row;
  // with its size. For checks of the whole path from grid to window.
  std::vector<std::uint32_t> snapshot(int& width, int& height);
  // The whole multiple the picture is shown at.
  int scale() const;
  const pc::CellRenderer& picture() const { return renderer_; }
  SDL_Window* sdl_window() const { return window_.get(); }

 private:
  struct SdlDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };

  WindowFrontend() = default;
  // A new window and renderer in place of any old ones, hidden.
  bool create_window(Uint32 renderer_flags, std::string& error);
  bool create_texture(std::string& error);
  void handle(Console& console, const SDL_Event& e);
  void pump(Console& console);
  void present(const Screen& screen, Clock::time_point now);
  void look(Console& console, const FramePacer::Due& due) override;
  void present_now(Console& console) override { present(console.screen(), Clock::now()); }
  void await_input(Console& console, Clock::time_point now,
                   std::optional<Clock::time_point> until) override;
  void draw();
  std::uint64_t frame_at(Clock::time_point t) const;
  int wait_timeout_ms(Clock::time_point now) const;

  std::unique_ptr<SDL_Window, SdlDeleter> window_;
  std::unique_ptr<SDL_Renderer, SdlDeleter> renderer_sdl_;
  std::unique_ptr<SDL_Texture, SdlDeleter> texture_;
  pc::CellRenderer renderer_;
  Clock::time_point epoch_{};
  bool needs_present_ = true;
  // The text event that may follow the last key press belongs to it (key_map.h).
  bool drop_text_ = false;
  SDL_AudioDeviceID audio_ = 0;
  std::vector<std::int16_t> bell_samples_;
  bool audio_tried_ = false;
  bool open_ = false;
};

}  // namespace breko::window
