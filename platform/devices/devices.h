// The devices the editor talks to: the seam between the system's own logic
// and the machine. A binding implements every device: the SDL2 window
// (platform/sdl), the web page (platform/web), and the scripted binding of
// the tests (platform/scripted), which replays input and records output.
//
// Each device is modelled on the hardware the editor was written for, so that
// the bank arithmetic, the DAC protocol, the driver's 8-times-finer mouse
// coordinates and the key loop of the entry fields stay in the system's code.
//
// Besides the calls, the seam has rules that every binding keeps, written
// where they apply: the mouse's wait loops (MouseDevice), and the system's
// last step, run by every end_program (set_last_step). The one other seam
// between the system and a binding is the hook told of every file written
// (platform/files/storage.h), chosen when the program is linked.
#pragma once

#include <cstdint>

namespace platform {

// The protocol both sides of the seam speak. The system's code and every
// binding use these names; none of the values is typed anywhere else in
// C++ (the web binding's JavaScript half, web_canvas.js, writes the key
// codes it sends in tables of its own).

// VBE: the one mode the editor uses (640 x 480, 256 colours), and the status
// word in AX after a call: 004Fh success, AH = 01h failure.
inline constexpr uint16_t VBE_MODE_640x480x256 = 0x0101;
inline constexpr uint16_t VBE_STATUS_OK = 0x004F;
inline constexpr uint16_t VBE_STATUS_FAILED = 0x014F;
// The screen of that mode: a byte per pixel, row r at r * SCREEN_WIDTH in
// video memory. The system's images and every binding use these two.
inline constexpr int SCREEN_WIDTH = 640;
inline constexpr int SCREEN_HEIGHT = 480;

// Mouse driver: positions in units 8 times finer than a screen pixel, and the
// AX of a reset when a driver answers.
inline constexpr int MOUSE_UNITS_PER_PIXEL = 8;
inline constexpr uint16_t MOUSE_DRIVER_PRESENT = 0xFFFF;

// Console key codes: single bytes, an extended key as KEY_EXTENDED and then
// its PC scan code at the next read.
inline constexpr int KEY_EXTENDED = 0;
inline constexpr int KEY_BACKSPACE = 8;
inline constexpr int KEY_ENTER = 13;
inline constexpr int KEY_ESC = 27;

// The editor screen's shortcut keys, read apart from the typed keys, as the
// codes they give at a DOS console: Ctrl+Z and Ctrl+Y undo and redo.
inline constexpr int SHORTCUT_NONE = 0;
inline constexpr int SHORTCUT_UNDO = 26;  // Ctrl+Z
inline constexpr int SHORTCUT_REDO = 25;  // Ctrl+Y, and Ctrl+Shift+Z
// The other keys of the editor screen, coded the same way: a control key as
// its control code, a letter as its character (Shift gives the capital,
// whatever Caps Lock says), a key of the cursor block or F1 as
// SHORTCUT_EXTENDED and its PC scan code. Those that also type (letters,
// arrows, Esc) go into the typed keys as well, as they always did: a field
// reads them there, and the editor drops the shortcuts pressed while it runs.
inline constexpr int SHORTCUT_CTRL_C = 3;
inline constexpr int SHORTCUT_CTRL_I = 9;
inline constexpr int SHORTCUT_CTRL_N = 14;
inline constexpr int SHORTCUT_CTRL_O = 15;
inline constexpr int SHORTCUT_CTRL_S = 19;
inline constexpr int SHORTCUT_CTRL_V = 22;
inline constexpr int SHORTCUT_ESC = 27;
inline constexpr int SHORTCUT_A = 'a';
inline constexpr int SHORTCUT_SHIFT_A = 'A';
inline constexpr int SHORTCUT_B = 'b';
inline constexpr int SHORTCUT_F = 'f';
inline constexpr int SHORTCUT_SHIFT_F = 'F';
inline constexpr int SHORTCUT_G = 'g';
inline constexpr int SHORTCUT_H = 'h';
inline constexpr int SHORTCUT_K = 'k';
inline constexpr int SHORTCUT_M = 'm';
inline constexpr int SHORTCUT_P = 'p';
inline constexpr int SHORTCUT_R = 'r';
inline constexpr int SHORTCUT_SHIFT_R = 'R';
inline constexpr int SHORTCUT_S = 's';
inline constexpr int SHORTCUT_T = 't';
inline constexpr int SHORTCUT_V = 'v';
inline constexpr int SHORTCUT_X = 'x';
inline constexpr int SHORTCUT_EXTENDED = 0x100;
inline constexpr int SHORTCUT_F1 = SHORTCUT_EXTENDED | 0x3B;
inline constexpr int SHORTCUT_UP = SHORTCUT_EXTENDED | 0x48;
inline constexpr int SHORTCUT_PAGE_UP = SHORTCUT_EXTENDED | 0x49;
inline constexpr int SHORTCUT_LEFT = SHORTCUT_EXTENDED | 0x4B;
inline constexpr int SHORTCUT_RIGHT = SHORTCUT_EXTENDED | 0x4D;
inline constexpr int SHORTCUT_DOWN = SHORTCUT_EXTENDED | 0x50;
inline constexpr int SHORTCUT_PAGE_DOWN = SHORTCUT_EXTENDED | 0x51;
inline constexpr int SHORTCUT_INSERT = SHORTCUT_EXTENDED | 0x52;
inline constexpr int SHORTCUT_DELETE = SHORTCUT_EXTENDED | 0x53;
// The arrows with Shift (the map screen's and the picture pick's scroll by
// a whole view): the arrow's code with SHORTCUT_SHIFTED added, as a DOS
// console has no code of its own for them.
inline constexpr int SHORTCUT_SHIFTED = 0x200;
inline constexpr int SHORTCUT_SHIFT_UP = SHORTCUT_SHIFTED | SHORTCUT_UP;
inline constexpr int SHORTCUT_SHIFT_LEFT = SHORTCUT_SHIFTED | SHORTCUT_LEFT;
inline constexpr int SHORTCUT_SHIFT_RIGHT = SHORTCUT_SHIFTED | SHORTCUT_RIGHT;
inline constexpr int SHORTCUT_SHIFT_DOWN = SHORTCUT_SHIFTED | SHORTCUT_DOWN;
// Ctrl+Shift+S (save under a new name), which DOS could not tell from Ctrl+S.
inline constexpr int SHORTCUT_CTRL_SHIFT_S = SHORTCUT_SHIFTED | SHORTCUT_CTRL_S;

// Size of the video window aperture: frames are copied through it bank by bank.
inline constexpr int WINDOW_APERTURE_SIZE = 65536;
// Layout of the two VBE information blocks the display asks for.
inline constexpr int CONTROLLER_INFO_SIZE = 512;
inline constexpr int MODE_INFO_SIZE = 256;

// VESA SVGA adapter.
struct VideoDevice {
    virtual ~VideoDevice() = default;
    // Function 4F00h: fills the controller information ("VESA" in bytes 0-3
    // when the adapter answers). Returns false when the call itself fails.
    virtual bool controller_info(uint8_t* info) = 0;
    // Function 4F01h: fills the mode information of the mode (window attributes
    // at bytes 2 and 3, granularity in KB at byte 4). Returns false on failure.
    virtual bool mode_info(uint16_t mode, uint8_t* info) = 0;
    // Function 4F02h: returns AX; AH = 01h means the mode could not be set.
    virtual uint16_t set_mode(uint16_t mode) = 0;
    // Function 4F05h, BH = 0: moves window w (0 = A, 1 = B) to position p, in
    // units of the granularity.
    virtual void set_window(uint8_t window, uint16_t position) = 0;
    // The 64 KB aperture through which window w shows video memory.
    virtual uint8_t* window_aperture(uint8_t window) = 0;
    // The rows of the screen (row r: the 640 bytes of video memory from
    // r * 640) that the system changed since the last frame_complete, one
    // call per run of rows, before frame_complete. Rows not named hold what
    // they held at the last frame_complete, so a binding looks only at these
    // for what to show anew, and one that records the frames it shows takes
    // only these anew from video memory.
    virtual void rows_written(uint16_t first_row, uint16_t row_count) = 0;
    // The frame in video memory is complete: show it. The SDL binding pushes
    // it to the OS window here, at most once per display refresh.
    virtual void frame_complete() = 0;
    // Interrupt 10h, mode 03h.
    virtual void text_mode() = 0;
};

// VGA DAC, ports 3C8h (write index) and 3C9h (data, 6-bit red, green, blue).
struct DacDevice {
    virtual ~DacDevice() = default;
    virtual void write_index(uint8_t index) = 0;
    virtual void write_data(uint8_t value) = 0;
};

// VGA input status register 1, port 3DAh.
inline constexpr uint8_t STATUS_VERTICAL_RETRACE = 0x08;
struct InputStatusDevice {
    virtual ~InputStatusDevice() = default;
    // One read of the register. Bindings may pause briefly inside the read so
    // that a polling loop does not spin a core.
    virtual uint8_t read() = 0;
};

// Mouse driver on interrupt 33h. All positions are driver units, 8 per pixel.
//
// A run of queries with no frame shown between them is a wait loop: the
// system waits for a button and shows nothing. So every binding lets time
// pass before it answers a query that follows MOUSE_WAIT_LOOP_QUERIES in a
// row, and starts counting again after it (WaitLoop below keeps the count):
// the window sleeps until an event comes or the next frame time, the page
// yields to its next animation frame, the scripted binding moves on to its
// next step. A wait loop then costs no core, and a test's steps move on
// through it. The system's loops that show a frame per turn query the mouse
// at most MOUSE_WAIT_LOOP_QUERIES times per frame, so they never wait in a
// query.
inline constexpr int MOUSE_WAIT_LOOP_QUERIES = 8;

// A binding's count of the queries of the current run.
struct WaitLoop {
    int queries = 0;  // since the run began
    // A frame shown ends the run (and so may a wait of the binding's own).
    void end_run() { queries = 0; }
    // Counts a query: true when it follows MOUSE_WAIT_LOOP_QUERIES in a row
    // and must wait first; the next run then begins after it.
    bool query_waits() {
        if (++queries <= MOUSE_WAIT_LOOP_QUERIES) return false;
        queries = 0;
        return true;
    }
};

struct MouseDevice {
    virtual ~MouseDevice() = default;
    virtual uint16_t reset() = 0;  // function 0: AX, 0xFFFF when present
    // Function 3: BX buttons, CX horizontal, DX vertical position. May wait
    // first, in a wait loop (above).
    virtual void query(uint16_t& buttons, uint16_t& cx, uint16_t& dx) = 0;
    virtual void set_position(uint16_t cx, uint16_t dx) = 0;               // 4
    virtual void set_horizontal_range(uint16_t min, uint16_t max) = 0;     // 7
    virtual void set_vertical_range(uint16_t min, uint16_t max) = 0;       // 8
    virtual void set_ratio(uint16_t horizontal, uint16_t vertical) = 0;    // 15
};

// Console: keys as single-byte codes and text output.
inline constexpr int KEY_END_OF_INPUT = -1;
struct ConsoleDevice {
    virtual ~ConsoleDevice() = default;
    // Waits for one key: Backspace 8, Enter 13, Esc 27, extended keys as 0
    // and then, at the next read, the PC scan code. KEY_END_OF_INPUT when the
    // input has ended (only possible in text mode).
    virtual int read_key() = 0;
    // DOS function 0Ch, "flush buffer, then read": the keys typed and not yet
    // read are dropped, so that the next read_key takes a key typed from now
    // on. Called when an entry box opens.
    virtual void flush_keys() = 0;
    // The next shortcut key pressed (again at every repeat of a key held
    // down), or SHORTCUT_NONE when none waits; never waits. Shortcut keys are
    // kept apart: flush_keys leaves them, and read_key returns only the keys
    // that type as well (a letter, an arrow), from the typed keys.
    virtual int read_shortcut() = 0;
    virtual void write_text(const char* text) = 0;
};

struct ClockDevice {
    virtual ~ClockDevice() = default;
    virtual void pause_ms(uint32_t milliseconds) = 0;
    virtual uint32_t random_seed() = 0;
    // Milliseconds on a monotonic clock from an arbitrary start, like the
    // BIOS tick count but finer. It wraps at 2^32 (about 49 days), so only
    // differences of two readings (unsigned subtraction) mean anything.
    virtual uint32_t ticks_ms() = 0;
};

// The program's place on the desktop.
struct SystemDevice {
    virtual ~SystemDevice() = default;
    // Ends the program: from init_svga's failure, and when the user closes
    // the window from any screen (or the binding is told to end from
    // outside). Runs the system's last step first (run_last_step below).
    // Does not return.
    [[noreturn]] virtual void end_program(int status) = 0;
    // The title of the program's window, UTF-8. It may be set before the
    // window opens; a binding without a window may ignore it.
    virtual void set_title(const char* title) = 0;
};

// The last step: what the system must still do when the program is ended
// from outside the main loop (the window closed from a nested screen, a
// signal), such as keeping a copy of unsaved work. The system sets it once
// the work exists (app/program/lifecycle.cpp); every binding's end_program calls
// run_last_step on the main thread, before anything of the program is torn
// down, so the system's code under it still runs on the binding's devices.
// It runs at most once: run_last_step clears it first. nullptr: nothing to
// do. A binding never calls into app/ otherwise: this pointer is the way
// back up.
void set_last_step(void (*step)());
void run_last_step();

// What the system does between the passes of whichever loop runs (the
// recovery copy's schedule): every binding runs it on the main thread at
// each pump of its events, that is once per frame shown, at every poll of a
// wait for a button, and at least every 100 ms while it waits for a key or
// sleeps in a pause. So it runs in every loop of the system, the nested ones
// too, without any screen calling it. It must return quickly, and it may
// read the clock but must not draw, read input or wait. nullptr: nothing to
// do.
void set_pass_step(void (*step)());
inline void (*pass_step)() = nullptr;
inline void run_pass_step() {
    if (pass_step) pass_step();
}

struct DesktopDevice;  // platform/devices/desktop.h

struct Devices {
    VideoDevice* video = nullptr;
    DacDevice* dac = nullptr;
    InputStatusDevice* input_status = nullptr;
    MouseDevice* mouse = nullptr;
    ConsoleDevice* console = nullptr;
    ClockDevice* clock = nullptr;
    SystemDevice* system = nullptr;
    DesktopDevice* desktop = nullptr;  // none: no file chooser, no drops, no recent files
};

// The installed binding; one for the whole run.
void install(const Devices& devices);
const Devices& devices();

inline VideoDevice& video() { return *devices().video; }
inline DacDevice& dac() { return *devices().dac; }
inline InputStatusDevice& input_status() { return *devices().input_status; }
inline MouseDevice& mouse() { return *devices().mouse; }
inline ConsoleDevice& console() { return *devices().console; }
inline ClockDevice& clock() { return *devices().clock; }
[[noreturn]] inline void end_program(int status) {
    devices().system->end_program(status);
    __builtin_unreachable();
}
inline void set_window_title(const char* title) { devices().system->set_title(title); }

}  // namespace platform
