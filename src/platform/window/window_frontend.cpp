#include "platform/window/window_frontend.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/cp865.h"
#include "platform/key_codes.h"
#include "platform/window/sdl_keys.h"
#include "platform/window/window_icon.h"
#include "platform/pc/vga_font.h"

namespace breko::window {

using namespace breko::literals;

namespace {

// Room left for the window's frame and title bar when choosing the first size.
constexpr int kDecorationAllowance = 64;

// The bell: the PC speaker's tone (1193180 Hz / 1331) as a square wave, briefly.
constexpr int kBellRate = 22050;
constexpr int kBellHz = 896;
constexpr int kBellSamples = kBellRate * 3 / 20;  // 0.15 s
constexpr std::int16_t kBellLevel = 3000;

std::vector<std::int16_t> bell_samples() {
  std::vector<std::int16_t> s(kBellSamples);
  for (int i = 0; i < kBellSamples; ++i)
    s[static_cast<std::size_t>(i)] = ((i * 2 * kBellHz / kBellRate) % 2) ? kBellLevel : -kBellLevel;
  return s;
}

int first_scale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w / pc::kPixelWidth, (usable.h - kDecorationAllowance) / pc::kPixelHeight));
}

// The name the window system knows the window by: the desktop entry's (its StartupWMClass and
// file name), so that a dock shows the entry's icon and name for it.
constexpr const char* kWindowClass = "dk.breko.breko";

// What the program says when the window cannot be had: why, in Danish, then SDL's own reason,
// which is English and for whoever looks further, on a line of its own.
std::string cannot_open(std::string_view why) {
  return cp865::to_utf8("BREKO kan ikke åbne et vindue: "_cp) + cp865::to_utf8(why) + "\n(SDL: " + SDL_GetError() + ")";
}
constexpr std::string_view kNoDisplay = "den grafiske skærm kan ikke nås"_cp;
constexpr std::string_view kNoWindow = "vinduessystemet gav ikke BREKO et vindue"_cp;

void set_window_class() {
  // SDL 2 reads the class from its environment (X11 and Wayland apart); SDL 3 underneath
  // sdl2-compat from its application-id hint.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 1);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 1);
  SDL_SetHint("SDL_APP_ID", kWindowClass);
}

void set_window_icon(SDL_Window* window) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(kIconPixels), kIconSize,
                                                         kIconSize, 32, kIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;  // a window without its icon still works
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// Whether the renderer just made draws with OpenGL on the CPU (Mesa's llvmpipe or softpipe, as
// on a virtual machine or a virtual X server).
bool drawn_by_cpu_gl() {
  if (SDL_GL_GetCurrentContext() == nullptr) return false;
  using GetString = const unsigned char*(SDLCALL*)(unsigned);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return false;
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(get_string(kGlRenderer));
  if (name == nullptr) return false;
  const std::string_view n(name);
  for (const std::string_view cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
    if (n.find(cpu) != std::string_view::npos) return true;
  return false;
}

// Whether a GPU could draw for this process at all: direct rendering needs a device node of the
// kernel's graphics drivers. Without one, GL would be drawn by the CPU, and merely probing for
// it leaves that driver loaded for the life of the process (some 50 MB resident and a thread
// per processor core), so the probe is skipped.
bool gpu_device_present() {
  std::error_code ec;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().starts_with("render") ||
        entry.path().filename().string().starts_with("card"))
      return true;
  return std::filesystem::exists("/dev/nvidiactl", ec);
}

// While it lives, what libraries print to the standard error goes nowhere: probing for a display
// or a sound device makes some of them (the Wayland client, ALSA, Mesa) write English lines
// into the pupil's terminal. The program's own messages come after, through SDL_GetError.
class QuietStderr {
 public:
  QuietStderr() : saved_(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

bool set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Whether a bell could sound: a sound server's socket or a sound card. Without one, SDL's audio
// drivers are not even tried, so a machine without sound stays silent.
bool sound_available() {
  const char* asked = SDL_GetHint(SDL_HINT_AUDIODRIVER);  // the hint, or else the environment
  if ((asked != nullptr && *asked != '\0') || set("PULSE_SERVER")) return true;  // named
  if (set("XDG_RUNTIME_DIR")) {
    const std::string run = std::getenv("XDG_RUNTIME_DIR");
    if (exists(run + "/pulse/native") || exists(run + "/pipewire-0")) return true;
  }
  return exists("/dev/snd");
}

// SDL tries every video driver it has; the Wayland one, without a Wayland display, prints an
// English error of its own. Only the display the environment names is tried.
const char* video_drivers() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the hint, or else the environment
  if (asked != nullptr && *asked != '\0') return nullptr;  // tests and users who chose one
  if (set("WAYLAND_DISPLAY")) return set("DISPLAY") ? "wayland,x11" : "wayland";
  if (set("DISPLAY")) return "x11";
  return "";
}

extern "C" void no_log(void*, int, SDL_LogPriority, const char*) {}

// The X library reports a lost connection to its I/O error handler, which takes no data of
// ours, and then ends the process (SDL sets no handler of its own): the hook lives here.
void (*display_lost_hook)() = nullptr;

struct _XDisplay;
extern "C" int on_lost_display(_XDisplay*) {
  if (display_lost_hook != nullptr) display_lost_hook();
  std::_Exit(1);  // as the X library would, without running anything that might touch X
}

// A request of SDL's that meets a window already gone (seen under load: a SendEvent while
// the window closes or changes to full screen) is of no matter to the picture, but the X
// library's default handler would print it into the pupil's terminal and end the process with
// status 1, the text unsaved. SDL sets handlers of its own around the calls whose errors it
// wants and puts this one back after them.
struct XErrorEvent;
extern "C" int ignore_x_error(_XDisplay*, XErrorEvent*) { return 0; }

// SDL loads the X library itself; its handlers are set through the library SDL loaded (or,
// with `load`, is about to load), so a window on any other video driver needs none.
template <typename Handler>
void set_x_handler(const char* setter, Handler handler, int load = RTLD_NOLOAD) {
  void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | load);
  if (x11 == nullptr) return;
  using SetHandler = Handler (*)(Handler);
  if (const auto set_handler = reinterpret_cast<SetHandler>(::dlsym(x11, setter)))
    set_handler(handler);
}

// SDL keeps the error handler it finds at its start and puts it back as it ends, before it
// closes its connections: an error still on its way then (its own wake-up SendEvent to the
// window it has just destroyed, seen under load at every way out) would meet the X library's
// default handler. Set before SDL starts, the quiet handler is the one SDL puts back.
void quiet_x_errors_before_sdl() {
  if (set("DISPLAY"))
    set_x_handler<int (*)(_XDisplay*, XErrorEvent*)>("XSetErrorHandler", ignore_x_error, 0);
}

void watch_the_display() {
  if (std::string_view(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") != "x11")
    return;
  set_x_handler<int (*)(_XDisplay*)>("XSetIOErrorHandler", on_lost_display);
  set_x_handler<int (*)(_XDisplay*, XErrorEvent*)>("XSetErrorHandler", ignore_x_error);
}

}  // namespace

void WindowFrontend::set_on_display_lost(void (*hook)()) { display_lost_hook = hook; }

std::unique_ptr<WindowFrontend> WindowFrontend::open(std::string& error) {
  // SDL's log lines are English and for developers: not for the pupil's terminal.
  SDL_LogSetOutputFunction(no_log, nullptr);
  const char* drivers = video_drivers();
  if (drivers != nullptr && *drivers == '\0') {
    error = cp865::to_utf8("BREKO kan ikke åbne et vindue: der er ingen grafisk skærm"_cp);
    return nullptr;
  }
  if (drivers != nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // SDL would turn SIGINT and SIGTERM into a quit event, which here means ESC: a program that
  // is told to end by a signal must end.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  set_window_class();
  quiet_x_errors_before_sdl();
  int init = 0;
  {
    const QuietStderr quiet;
    init = SDL_Init(SDL_INIT_VIDEO);
  }
  if (init != 0) {
    error = cannot_open(kNoDisplay);
    SDL_Quit();
    return nullptr;
  }
  // Without a display SDL falls back to a driver that draws nowhere; a pupil would see nothing
  // and wait for ever. Those drivers are for tests, which ask for them by name.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
    error = cp865::to_utf8("BREKO kan ikke åbne et vindue: der er ingen grafisk skærm"_cp);
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<WindowFrontend> f(new WindowFrontend());
  f->open_ = true;  // from here on the destructor undoes SDL_Init
  // No vsync: Run must not wait for the screen; frames are paced here.
  const QuietStderr quiet;  // GL drivers report what they could not load
  const bool accelerated =
      gpu_device_present() && f->create_window(SDL_RENDERER_ACCELERATED, error);
  if (!accelerated || drawn_by_cpu_gl()) {
    // Then SDL's own renderer, straight onto the window system's framebuffer: without a GPU
    // it costs a tenth of what a CPU-drawn GL frame does.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!f->create_window(SDL_RENDERER_SOFTWARE, error)) return nullptr;
  }
  SDL_RenderSetLogicalSize(f->renderer_sdl_.get(), pc::kPixelWidth, pc::kPixelHeight);
  SDL_RenderSetIntegerScale(f->renderer_sdl_.get(), SDL_TRUE);
  if (!f->create_texture(error)) return nullptr;
  watch_the_display();
  SDL_ShowWindow(f->window_.get());
  SDL_StartTextInput();
  f->epoch_ = Clock::now();
  return f;
}

bool WindowFrontend::create_window(Uint32 renderer_flags, std::string& error) {
  texture_.reset();
  renderer_sdl_.reset();
  window_.reset();
  const int scale = first_scale();
  // Hidden until its renderer is settled: a window may be made twice.
  window_.reset(SDL_CreateWindow("BREKO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pc::kPixelWidth * scale,
                                 pc::kPixelHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
  if (window_) {
    SDL_SetWindowMinimumSize(window_.get(), pc::kPixelWidth, pc::kPixelHeight);
    set_window_icon(window_.get());
    renderer_sdl_.reset(SDL_CreateRenderer(window_.get(), -1, renderer_flags));
  }
  if (!renderer_sdl_) error = cannot_open(kNoWindow);
  return renderer_sdl_ != nullptr;
}

bool WindowFrontend::create_texture(std::string& error) {
  texture_.reset(SDL_CreateTexture(renderer_sdl_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   pc::kPixelWidth, pc::kPixelHeight));
  if (!texture_) {
    error = cannot_open(kNoWindow);
    return false;
  }
  SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
  renderer_.invalidate();
  needs_present_ = true;
  return true;
}

WindowFrontend::~WindowFrontend() { close(); }

void WindowFrontend::install_font(Console& console) { install_vga_font(console); }

void WindowFrontend::close() {
  if (!open_) return;
  open_ = false;
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  audio_ = 0;
  texture_.reset();
  renderer_sdl_.reset();
  window_.reset();
  SDL_Quit();
}

std::uint64_t WindowFrontend::frame_at(Clock::time_point t) const {
  const auto since = std::chrono::duration_cast<std::chrono::microseconds>(t - epoch_).count();
  return static_cast<std::uint64_t>(std::max<long long>(0, since)) * pc::kFramesPerSecond / 1'000'000;
}

int WindowFrontend::wait_timeout_ms(Clock::time_point now) const {
  if (!renderer_.animated()) return -1;  // nothing changes by itself: sleep until an event
  const std::uint64_t next = pc::next_phase_change(frame_at(now));
  const auto at = epoch_ + std::chrono::microseconds(static_cast<long long>(next * 1'000'000 / pc::kFramesPerSecond + 1));
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(at - now).count();
  return static_cast<int>(std::clamp<long long>(left, 1, 1000));
}

void WindowFrontend::handle(Console& console, const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      if (is_full_screen_key(e.key.keysym)) {
        if (e.key.repeat == 0) toggle_full_screen();
        drop_text_ = false;
        break;
      }
      const pc::KeyAction a = map_key_down(e.key.keysym.scancode, e.key.keysym.sym, e.key.keysym.mod);
      drop_text_ = a.drop_text;
      pc::deliver(console, a);
      break;
    }
    case SDL_TEXTINPUT: {
      if (drop_text_) {
        drop_text_ = false;
        break;
      }
      const pc::TypedText typed = pc::typed_text(e.text.text);
      for (const char ch : typed.codes) console.push_key(static_cast<std::uint8_t>(ch));
      if (typed.refused) bell();  // never a key dropped in silence
      break;
    }
    case SDL_QUIT:
      console.push_key(key::kEsc);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        console.push_key(key::kEsc);
        drop_text_ = false;
      } else {
        needs_present_ = true;  // shown, uncovered, resized: the picture is drawn again
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      renderer_.invalidate();
      needs_present_ = true;
      break;
    case SDL_RENDER_DEVICE_RESET: {
      std::string error;
      create_texture(error);  // without a texture, frames are skipped until the next reset
      break;
    }
    default:
      break;
  }
}

bool WindowFrontend::is_full_screen_key(const SDL_Keysym& k) {
  const bool alt = (k.mod & KMOD_ALT) != 0 && (k.mod & (KMOD_CTRL | KMOD_SHIFT)) == 0;
  return (k.scancode == SDL_SCANCODE_F11 && (k.mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_ALT)) == 0) ||
         (alt && (k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER));
}

void WindowFrontend::toggle_full_screen() {
  // The desktop's own size, no mode change: the picture keeps its whole scale, centred on black
  // by the logical size the renderer was given.
  SDL_SetWindowFullscreen(window_.get(), full_screen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  needs_present_ = true;
}

bool WindowFrontend::full_screen() const {
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void WindowFrontend::pump(Console& console) {
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(console, e);
}

void WindowFrontend::draw() {
  SDL_Renderer* r = renderer_sdl_.get();
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderCopy(r, texture_.get(), nullptr, nullptr);
}

void WindowFrontend::present(const Screen& screen, Clock::time_point now) {
  presented(now);
  if (!texture_) return;
  if (const auto rows = renderer_.render(screen, frame_at(now))) {
    const SDL_Rect band{0, rows->first, pc::kPixelWidth, rows->end - rows->first};
    SDL_UpdateTexture(texture_.get(), &band, renderer_.pixels() + rows->first * pc::kPixelWidth,
                      pc::CellRenderer::kPitchBytes);
    needs_present_ = true;
  }
  if (!needs_present_) return;
  needs_present_ = false;
  draw();
  SDL_RenderPresent(renderer_sdl_.get());
}

void WindowFrontend::look(Console& console, const FramePacer::Due& due) {
  pump(console);
  if (due.present) present(console.screen(), due.now);
}

void WindowFrontend::await_input(Console& console, Clock::time_point now,
                                 std::optional<Clock::time_point> until) {
  int timeout = wait_timeout_ms(now);
  if (until) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - now).count();
    const int left_ms = static_cast<int>(std::min<long long>(left, 1000));
    timeout = timeout < 0 ? left_ms : std::min(timeout, left_ms);
  }
  SDL_Event e;
  if (timeout < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeout)) {
    handle(console, e);
    pump(console);
  }
}

void WindowFrontend::bell() {
  if (!audio_tried_) {
    audio_tried_ = true;
    const QuietStderr quiet;  // ALSA reports every card it looked for
    if (sound_available() && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want{};
      want.freq = kBellRate;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 512;
      audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
      if (audio_ != 0) SDL_PauseAudioDevice(audio_, 0);
      bell_samples_ = bell_samples();
    }
  }
  // A bell while one still sounds is not queued behind it: a burst of refused keys gives one tone.
  if (audio_ == 0 || SDL_GetQueuedAudioSize(audio_) > 0) return;
  SDL_QueueAudio(audio_, bell_samples_.data(), static_cast<Uint32>(bell_samples_.size() * sizeof(std::int16_t)));
}

std::vector<std::uint32_t> WindowFrontend::snapshot(int& width, int& height) {
  SDL_GetRendererOutputSize(renderer_sdl_.get(), &width, &height);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  draw();
  // The read covers the whole output, not the logical picture: switch the logical size off.
  SDL_RenderSetLogicalSize(renderer_sdl_.get(), 0, 0);
  SDL_RenderSetScale(renderer_sdl_.get(), 1.0f, 1.0f);
  SDL_RenderSetViewport(renderer_sdl_.get(), nullptr);
  SDL_RenderReadPixels(renderer_sdl_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4);
  SDL_RenderSetLogicalSize(renderer_sdl_.get(), pc::kPixelWidth, pc::kPixelHeight);
  SDL_RenderSetIntegerScale(renderer_sdl_.get(), SDL_TRUE);
  needs_present_ = true;
  return out;
}

int WindowFrontend::scale() const {
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_sdl_.get(), &sx, &sy);
  return static_cast<int>(std::lround(sx));
}

}  // namespace breko::window
