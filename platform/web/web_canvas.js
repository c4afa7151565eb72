// The canvas, the input events and the waits that yield to the browser:
// the JavaScript half of the browser binding (web_binding.cpp), with the
// editor's folder in web_storage.js, linked by Emscripten with --js-library.
//
// The page (web/index.html, web/page.js) owns the layout and the controls
// around the canvas. It hands the canvas over as Module.canvas and learns
// what happens through hooks it may set on Module (and those of
// web_storage.js):
//   Module.tilesmithFirstFrame()     the first frame is in the canvas
//   Module.tilesmithText(text)       the program wrote to its console
//   Module.tilesmithEnded(status)    the program has ended

var TilesmithWebLibrary = {
  $TilesmithWeb__deps: ['$TilesmithStorage', '$callUserCallback', 'tilesmith_web_screen_width',
                        'tilesmith_web_screen_height'],
  $TilesmithWeb__postset: 'addOnPreRun(function() { TilesmithWeb.start(); });',
  $TilesmithWeb: {
    // The screen's size, from the program (platform/devices/devices.h).
    SCREEN_WIDTH: 0,
    SCREEN_HEIGHT: 0,
    // Events waiting for the program's next pump, four numbers each (see
    // web_binding.cpp); the queue is bounded for a program that no longer
    // takes them.
    EVENT_POINTER: 1,
    EVENT_KEY: 2,
    EVENT_SHORTCUT: 3,
    EXTENDED: 0x100,
    SHORTCUT_UNDO: 26,
    SHORTCUT_REDO: 25,
    // The editor screen's other keys, as platform/devices/devices.h codes
    // them: Ctrl and a letter as its control code, a letter as itself (the
    // capital with Shift), Esc as 27, the cursor keys and F1 as EXTENDED and
    // their scan code.
    CTRL_SHORTCUTS: { 's': 19, 'o': 15, 'n': 14, 'c': 3, 'v': 22 },
    LETTER_SHORTCUTS: { 'b': '', 'f': 'F', 'h': '', 'r': 'R', 't': '', 'v': '', 'x': '', 'm': '', 'p': '',
                        's': '', 'a': 'A', 'g': '', 'k': '' },
    // The arrows with Shift: their code with SHIFTED added.
    SHIFTED: 0x200,
    SHIFTED_SHORTCUTS: ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'],
    EXTENDED_SHORTCUTS: ['F1', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown',
                         'Insert', 'Delete'],
    QUEUE_LIMIT: 1024,
    events: [],
    canvas: null,
    context: null,
    image: null,
    frames: 0,
    wakeups: 0,
    drawn: 0,
    drawnAt: -1,
    firstFrameDrawn: false,
    titleWaiting: null,  // the title set before the first frame

    start: function() {
      var T = TilesmithWeb;
      var S = TilesmithStorage;
      T.SCREEN_WIDTH = _tilesmith_web_screen_width();
      T.SCREEN_HEIGHT = _tilesmith_web_screen_height();
      T.attach(Module['canvas']);
      Module['tilesmith'] = {
        add: S.addFile,
        read: S.readFile,
        files: S.files,
        // How often the program woke (animation frames and pauses), the
        // animation frames among them, and those in which it drew.
        counters: function() { return { wakeups: T.wakeups, frames: T.frames, drawn: T.drawn }; },
      };
      S.start();
    },

    attach: function(canvas) {
      var T = TilesmithWeb;
      T.canvas = canvas;
      T.context = canvas.getContext('2d', { alpha: false });
      var pointer = function(e) {
        // Chorded buttons change without a pointerdown or pointerup: the
        // buttons come from every event.
        T.pushPointer(e, e.buttons & 7);
      };
      canvas.addEventListener('pointerdown', function(e) {
        e.preventDefault();
        canvas.focus();
        // A drag released outside the canvas must still end.
        try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
        pointer(e);
      });
      canvas.addEventListener('pointermove', pointer);
      canvas.addEventListener('pointerup', pointer);
      canvas.addEventListener('pointercancel', function(e) { T.pushPointer(e, 0); });
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      window.addEventListener('keydown', T.keyDown);
      // A page closed while a flush is on its way could lose the save that
      // started it: the browser asks first.
      window.addEventListener('beforeunload', function(e) {
        if (TilesmithStorage.flushPending()) {
          e.preventDefault();
          e.returnValue = '';
        }
      });
    },

    // The screen pixel under the event, from the size at which the canvas is
    // shown: a whole number of device pixels per screen pixel, rounded down
    // also left of and above the image.
    pushPointer: function(e, buttons) {
      var T = TilesmithWeb;
      var r = T.canvas.getBoundingClientRect();
      if (r.width <= 0 || r.height <= 0) return;
      var x = Math.floor((e.clientX - r.left) * T.SCREEN_WIDTH / r.width);
      var y = Math.floor((e.clientY - r.top) * T.SCREEN_HEIGHT / r.height);
      var last = T.events.length - 4;
      // Moves with the same buttons replace each other until the next pump.
      if (last >= 0 && T.events[last] === T.EVENT_POINTER && T.events[last + 3] === buttons) {
        T.events[last + 1] = x;
        T.events[last + 2] = y;
        return;
      }
      T.queue(T.EVENT_POINTER, x, y, buttons);
    },

    queue: function(kind, a, b, c) {
      var T = TilesmithWeb;
      if (T.events.length >= T.QUEUE_LIMIT * 4) return;
      T.events.push(kind, a, b, c);
    },

    // PC scan codes of the keys that arrive as 0 and then that code.
    SCAN_CODES: {
      'ArrowUp': 0x48, 'ArrowDown': 0x50, 'ArrowLeft': 0x4B, 'ArrowRight': 0x4D,
      'Home': 0x47, 'End': 0x4F, 'PageUp': 0x49, 'PageDown': 0x51,
      'Insert': 0x52, 'Delete': 0x53,
      'F1': 0x3B, 'F2': 0x3C, 'F3': 0x3D, 'F4': 0x3E, 'F5': 0x3F, 'F6': 0x40,
      'F7': 0x41, 'F8': 0x42, 'F9': 0x43, 'F10': 0x44, 'F11': 0x85, 'F12': 0x86,
    },
    CONTROL_KEYS: { 'Backspace': 8, 'Enter': 13, 'Escape': 27 },

    // Keys typed while the page's own controls have no focus. Letters,
    // digits and punctuation arrive as their ASCII codes, whatever the
    // keyboard layout; keys with Ctrl, Alt or Meta stay the browser's, and
    // so does Tab, which takes the keyboard to the page's buttons (the
    // editor has no use for it but as a character of a file name). The
    // editor's shortcuts (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y, Ctrl+S, Ctrl+O,
    // Ctrl+N, Ctrl+C, Ctrl+V) are its own while the canvas has the focus, and
    // the browser's everywhere else; so are its plain keys (H, arrows, F1).
    keyDown: function(e) {
      var T = TilesmithWeb;
      var target = e.target;
      if (target && target !== T.canvas && target.closest &&
          target.closest('button, input, select, textarea, dialog, a')) {
        return;
      }
      if (e.ctrlKey && !e.altKey && !e.metaKey && !e.isComposing) {
        var shortcut = T.shortcutOf(e);
        if (shortcut && document.activeElement === T.canvas) {
          e.preventDefault();
          T.queue(T.EVENT_SHORTCUT, shortcut, 0, 0);
        }
        return;
      }
      if (e.ctrlKey || e.altKey || e.metaKey || e.isComposing) return;
      var code = -1;
      if (e.key in T.CONTROL_KEYS) {
        code = T.CONTROL_KEYS[e.key];
      } else if (e.key in T.SCAN_CODES) {
        code = T.EXTENDED | T.SCAN_CODES[e.key];
      } else if (e.key.length === 1 && e.key.charCodeAt(0) >= 0x20 && e.key.charCodeAt(0) < 0x80) {
        code = e.key.charCodeAt(0);
      }
      // A key of the editor screen types as well: a field reads that.
      var editorKey = T.editorKeyOf(e);
      if (editorKey && document.activeElement === T.canvas) T.queue(T.EVENT_SHORTCUT, editorKey, 0, 0);
      if (code < 0) return;
      // Function keys keep their meaning for the browser (reload, full
      // screen), but for F1 on the canvas, the editor's help.
      if (!/^F\d+$/.test(e.key) || (editorKey && document.activeElement === T.canvas)) e.preventDefault();
      T.queue(T.EVENT_KEY, code, 0, 0);
    },

    // A key without Ctrl as the editor screen's key, or 0. The letter is the
    // one the layout gives; Shift picks Shift+R and Shift+F, whatever Caps
    // Lock says; the cursor keys and F1 count without Shift, the arrows with
    // Shift as their own keys.
    editorKeyOf: function(e) {
      var T = TilesmithWeb;
      if (e.key === 'Escape') return 27;
      if (/^[a-z]$/i.test(e.key)) {
        var letter = e.key.toLowerCase();
        if (!(letter in T.LETTER_SHORTCUTS)) return 0;
        if (!e.shiftKey) return letter.charCodeAt(0);
        var shifted = T.LETTER_SHORTCUTS[letter];
        return shifted ? shifted.charCodeAt(0) : 0;
      }
      if (!e.shiftKey && T.EXTENDED_SHORTCUTS.indexOf(e.key) >= 0) return T.EXTENDED | T.SCAN_CODES[e.key];
      if (e.shiftKey && T.SHIFTED_SHORTCUTS.indexOf(e.key) >= 0) return T.SHIFTED | T.EXTENDED | T.SCAN_CODES[e.key];
      return 0;
    },

    // The letter as the keyboard layout gives it, or, on a layout whose
    // letters are not Latin, the key where Z or Y lies. A key held down
    // repeats its keydown at the system's rate.
    shortcutOf: function(e) {
      var T = TilesmithWeb;
      var letter = /^[a-z]$/i.test(e.key) ? e.key.toLowerCase()
                 : e.code === 'KeyZ' ? 'z' : e.code === 'KeyY' ? 'y' : '';
      if (letter === 'z') return e.shiftKey ? T.SHORTCUT_REDO : T.SHORTCUT_UNDO;
      if (letter === 'y') return T.SHORTCUT_REDO;
      return T.CTRL_SHORTCUTS[letter] || 0;
    },
  },

  // The program's only two ways of giving the browser its turn: until the
  // next animation frame, and for a pause.
  tilesmith_web_next_frame: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      requestAnimationFrame(function() {
        TilesmithWeb.frames++;
        TilesmithWeb.wakeups++;
        callUserCallback(wakeUp);
      });
    });
  },

  tilesmith_web_sleep: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      setTimeout(function() {
        TilesmithWeb.wakeups++;
        callUserCallback(wakeUp);
      }, ms);
    });
  },

  tilesmith_web_take_events: function(out, capacity) {
    var T = TilesmithWeb;
    var n = Math.min(capacity, T.events.length / 4);
    for (var i = 0; i < n * 4; ++i) HEAP32[(out >> 2) + i] = T.events[i];
    T.events.splice(0, n * 4);
    return n;
  },

  tilesmith_web_draw: function(rgba, x, y, width, height) {
    var T = TilesmithWeb;
    // The image lies in the program's memory; it is made again when the
    // memory has grown (for the undo history) and its buffer changed.
    if (!T.image || T.image.data.buffer !== HEAPU8.buffer || T.image.data.byteOffset !== rgba) {
      T.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, T.SCREEN_WIDTH * T.SCREEN_HEIGHT * 4),
                              T.SCREEN_WIDTH, T.SCREEN_HEIGHT);
    }
    T.context.putImageData(T.image, 0, 0, x, y, width, height);
    if (T.drawnAt !== T.wakeups) {
      T.drawnAt = T.wakeups;
      T.drawn++;
    }
    if (!T.firstFrameDrawn) {
      T.firstFrameDrawn = true;
      if (typeof performance != 'undefined' && performance.mark) performance.mark('tilesmith-first-frame');
      // The page brings the rest of itself now (web/index.html).
      if (Module['tilesmithFirstFrame']) Module['tilesmithFirstFrame']();
    }
  },

  // Graphics mode on or off: text mode shows a black screen.
  tilesmith_web_show: function(graphics) {
    var T = TilesmithWeb;
    if (!graphics) {
      T.context.fillStyle = '#000';
      T.context.fillRect(0, 0, T.SCREEN_WIDTH, T.SCREEN_HEIGHT);
    }
  },

  tilesmith_web_write_text: function(text) {
    var s = UTF8ToString(text);
    if (Module['tilesmithText']) Module['tilesmithText'](s);
    else console.log(s);
  },

  tilesmith_web_ended: function(status) {
    if (Module['tilesmithEnded']) Module['tilesmithEnded'](status);
  },

  // The title the program starts with waits until its first frame is
  // drawn: setting it costs the page a few milliseconds.
  tilesmith_web_title: function(title) {
    var T = TilesmithWeb;
    if (typeof document == 'undefined') return;
    var text = UTF8ToString(title);
    if (T.firstFrameDrawn) {
      T.titleWaiting = null;
      document.title = text;
      return;
    }
    if (T.titleWaiting === null) {
      setTimeout(function() {
        if (T.titleWaiting !== null) document.title = T.titleWaiting;
        T.titleWaiting = null;
      }, 0);
    }
    T.titleWaiting = text;
  },
};

autoAddDeps(TilesmithWebLibrary, '$TilesmithWeb');
mergeInto(LibraryManager.library, TilesmithWebLibrary);
