// The JavaScript half of the browser binding (web_binding.cpp), linked by
// Emscripten with --js-library: the canvas, the input events, the waits that
// yield to the browser, and the editor's folder in the browser's storage.
//
// The page (web/page.js) owns the layout and the controls around the canvas.
// It hands the canvas over as Module.canvas and learns what happens through
// hooks it may set on Module:
//   Module.tilesmithFiles(list)      the folder changed: [{name, size}]
//   Module.tilesmithStorage(state)   'ok', 'unavailable', 'full' or 'failed'
//   Module.tilesmithText(text)       the program wrote to its console
//   Module.tilesmithEnded(status)    the program has ended
// and reaches the folder through Module.tilesmith (add, read, files).
//
// The folder is FOLDER, an IDBFS mount, made the current directory before
// the program starts, so that the editor's names (STAND.PAL, WORK.TIL) are
// looked up there. Every change to it is flushed to IndexedDB.

var TilesmithWebLibrary = {
  $TilesmithWeb__deps: ['$FS', '$IDBFS', '$PATH_FS', '$callUserCallback'],
  $TilesmithWeb__postset: 'addOnPreRun(function() { TilesmithWeb.start(); });',
  $TilesmithWeb: {
    FOLDER: '/files',
    SCREEN_WIDTH: 640,
    SCREEN_HEIGHT: 480,
    // Events waiting for the program's next pump, four numbers each (see
    // web_binding.cpp); the queue is bounded for a program that no longer
    // takes them.
    EVENT_POINTER: 1,
    EVENT_KEY: 2,
    EVENT_SHORTCUT: 3,
    EXTENDED: 0x100,
    SHORTCUT_UNDO: 26,
    SHORTCUT_REDO: 25,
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
    titleWaiting: null,
    storage: 'ok',  // as told to Module.tilesmithStorage
    db: null,
    flushing: false,
    flushQueued: false,
    flushAgain: false,
    syncEnd: null,
    writeError: null,
    changed: {},  // paths written since the last flush began
    removed: {},  // paths removed since then
    pushing: null,

    start: function() {
      var T = TilesmithWeb;
      T.attach(Module['canvas']);
      Module['tilesmith'] = {
        add: T.addFile,
        read: T.readFile,
        files: T.files,
        // How often the program woke (animation frames and pauses), the
        // animation frames among them, and those in which it drew.
        counters: function() { return { wakeups: T.wakeups, frames: T.frames, drawn: T.drawn }; },
      };
      FS.mkdir(T.FOLDER);
      var idb = null;
      try {
        idb = typeof indexedDB != 'undefined' ? indexedDB : null;
      } catch (e) {
        // A sandboxed frame, or storage blocked for the site.
      }
      if (!idb) {
        T.storageLost('unavailable');
        T.folderReady();
        return;
      }
      FS.mount(IDBFS, {}, T.FOLDER);
      T.pushOnlyChanges();
      addRunDependency('tilesmith-storage');
      var ready = function() {
        T.folderReady();
        removeRunDependency('tilesmith-storage');
      };
      // IDBFS's own open reports a refused database as no error at all, and
      // reports neither an aborted transaction nor the error of a failed
      // write: its flush would never finish on a full storage. So the
      // database is opened here, once, and its write transactions watched.
      var open = function() {
        IDBFS.getDB(T.FOLDER, function(err, db) {
          if (err || !db) {
            T.storageLost('unavailable');
            ready();
            return;
          }
          T.watchWrites(db);
          var populated = function(error) {
            if (error) T.storageLost('unavailable');
            ready();
          };
          var entries = IDBFS.dbs[T.FOLDER] === db && early ? tilesmithEarly.entries : null;
          if (!entries) {
            T.sync(true, populated);
            return;
          }
          entries.then(function(read) {
            if (read) T.populate(read.keys, read.values, populated);
            else T.sync(true, populated);
          });
        });
      };
      // The page may have begun to open the same database as it started
      // (web/index.html): IDBFS takes that one when it is what IDBFS itself
      // would have opened, and opens its own otherwise.
      var early = typeof tilesmithEarly != 'undefined' && tilesmithEarly ? tilesmithEarly.db : null;
      if (!early) {
        open();
        return;
      }
      early.then(function(db) {
        if (db && db.version === IDBFS.DB_VERSION && db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)) {
          IDBFS.dbs[T.FOLDER] = db;
        } else if (db) {
          db.close();
        }
        open();
      });
    },

    // The folder made from the entries the page read from its database as
    // it started (web/index.html), parents before their files, as IDBFS's
    // own sync stores them.
    populate: function(keys, values, callback) {
      for (var i = 0; i < keys.length; ++i) {
        var failed = null;
        IDBFS.storeLocalEntry(keys[i], values[i], function(err) { failed = err; });
        if (failed) return callback(failed);
      }
      callback(null);
    },

    folderReady: function() {
      var T = TilesmithWeb;
      FS.chdir(T.FOLDER);
      T.watchFolder();
      T.filesChanged();
    },

    watchWrites: function(db) {
      var T = TilesmithWeb;
      T.db = db;
      var transaction = db.transaction;
      db.transaction = function(stores, mode) {
        var t = transaction.call(db, stores, mode);
        if (mode === 'readwrite') {
          t.addEventListener('error', function(e) {
            T.writeError = T.writeError || (e.target && e.target.error) || new Error('write failed');
          });
          t.addEventListener('abort', function() {
            if (!T.syncEnd) return;
            // IDBFS will not call back: its count of syncs in flight is
            // put right here, or every later one warns.
            FS.syncFSRequests = Math.max(0, FS.syncFSRequests - 1);
            T.syncEnd(t.error || T.writeError || new Error('aborted'));
          });
        }
        return t;
      };
    },

    // One sync of the folder with its database at a time (the page starts
    // no other): callback(error) once, from IDBFS or from the watch of its
    // transaction, whichever comes first. A failed write counts as a failed
    // sync even when IDBFS reports success.
    sync: function(populate, callback) {
      var T = TilesmithWeb;
      T.writeError = null;
      var end = function(err) {
        if (T.syncEnd !== end) return;
        T.syncEnd = null;
        callback(err);
      };
      T.syncEnd = end;
      FS.syncfs(populate, function(err) { end(err || T.writeError); });
    },

    // Every write, rename or removal in the folder, by the editor or by the
    // page, is noted and flushed once the program yields: a save writes a
    // new file and renames it over the old one in one go, between two
    // yields.
    watchFolder: function() {
      var T = TilesmithWeb;
      var close = FS.close;
      FS.close = function(stream) {
        var written = stream.isWrite;
        var result = close.apply(FS, arguments);
        if (written) T.note(stream.path, false);
        return result;
      };
      var rename = FS.rename;
      FS.rename = function(from, to) {
        var result = rename.apply(FS, arguments);
        T.note(from, true);
        T.note(to, false);
        return result;
      };
      var unlink = FS.unlink;
      FS.unlink = function(path) {
        var result = unlink.apply(FS, arguments);
        T.note(path, true);
        return result;
      };
    },

    note: function(path, removed) {
      var T = TilesmithWeb;
      if (typeof path != 'string') return;
      path = PATH_FS.resolve(path);
      if (path.indexOf(T.FOLDER + '/') !== 0) return;
      delete (removed ? T.changed : T.removed)[path];
      (removed ? T.removed : T.changed)[path] = true;
      T.flushSoon();
    },

    // A flush stores what this page changed and removes what it removed,
    // nothing else. IDBFS by itself makes the database a copy of the folder
    // in memory: a second tab of the site, opened before a save in the
    // first, would remove that file from storage at its own next save, or
    // put back an older copy of it.
    pushOnlyChanges: function() {
      var T = TilesmithWeb;
      var reconcile = IDBFS.reconcile;
      IDBFS.reconcile = function(src, dst, callback) {
        if (src.type === 'local') {
          var keep = function(entries, wanted) {
            var kept = {};
            Object.keys(entries).forEach(function(k) { if (wanted(k)) kept[k] = entries[k]; });
            return kept;
          };
          var pushing = T.pushing;
          src.entries = keep(src.entries, function(k) { return pushing.changed[k]; });
          dst.entries = keep(dst.entries, function(k) { return pushing.changed[k] || pushing.removed[k]; });
        }
        return reconcile(src, dst, callback);
      };
    },

    flushSoon: function() {
      var T = TilesmithWeb;
      if (T.flushQueued) return;
      T.flushQueued = true;
      setTimeout(function() {
        T.flushQueued = false;
        T.flush();
      }, 0);
    },

    flush: function() {
      var T = TilesmithWeb;
      if (T.storage === 'unavailable' || !T.db) {
        T.filesChanged();
        return;
      }
      if (T.flushing) {
        T.flushAgain = true;
        return;
      }
      T.flushing = true;
      T.pushing = { changed: T.changed, removed: T.removed };
      T.changed = {};
      T.removed = {};
      T.sync(false, T.flushDone);
    },

    flushDone: function(err) {
      var T = TilesmithWeb;
      T.flushing = false;
      if (err) {
        // Kept for the next flush, unless changed again meanwhile.
        Object.keys(T.pushing.changed).forEach(function(k) {
          if (!T.removed[k]) T.changed[k] = true;
        });
        Object.keys(T.pushing.removed).forEach(function(k) {
          if (!T.changed[k]) T.removed[k] = true;
        });
        console.warn('tilesmith: the folder could not be stored:', err);
        T.storageLost(err && err.name === 'QuotaExceededError' ? 'full' : 'failed');
      } else if (T.storage !== 'ok') {
        T.storage = 'ok';
        if (Module['tilesmithStorage']) Module['tilesmithStorage']('ok');
      }
      T.filesChanged();
      if (T.flushAgain) {
        T.flushAgain = false;
        T.flush();
      }
    },

    storageLost: function(state) {
      var T = TilesmithWeb;
      T.storage = state;
      if (Module['tilesmithStorage']) Module['tilesmithStorage'](state);
    },

    files: function() {
      var T = TilesmithWeb;
      var list = [];
      FS.readdir(T.FOLDER).forEach(function(name) {
        if (name === '.' || name === '..') return;
        var st = FS.stat(T.FOLDER + '/' + name);
        if (FS.isFile(st.mode)) list.push({ name: name, size: st.size });
      });
      list.sort(function(a, b) { return a.name < b.name ? -1 : a.name > b.name ? 1 : 0; });
      return list;
    },

    filesChanged: function() {
      if (Module['tilesmithFiles']) Module['tilesmithFiles'](TilesmithWeb.files());
    },

    // A file from the user's disk. The editor upper-cases every name typed
    // at its prompt, and the folder is case-sensitive, so the file is kept
    // under its name in capitals. Returns that name.
    addFile: function(name, bytes) {
      var T = TilesmithWeb;
      var stored = String(name).replace(/^.*[\\/]/, '').toUpperCase();
      if (!stored || stored === '.' || stored === '..') throw new Error('no file name');
      FS.writeFile(T.FOLDER + '/' + stored, bytes);
      return stored;
    },

    readFile: function(name) {
      return FS.readFile(TilesmithWeb.FOLDER + '/' + name);
    },

    // --- canvas and input ---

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
        if (T.storage !== 'unavailable' && (T.flushing || T.flushQueued)) {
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
    // editor's shortcuts (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y) are its own while
    // the canvas has the focus, and the browser's everywhere else.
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
      if (code < 0) return;
      // Function keys keep their meaning for the browser (reload, full screen).
      if (!/^F\d+$/.test(e.key)) e.preventDefault();
      T.queue(T.EVENT_KEY, code, 0, 0);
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
      return 0;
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

  // fsync. Emscripten's own, under ASYNCIFY, suspends the program until the
  // whole folder is flushed to IndexedDB, with the new file still under its
  // temporary name, and for ever when that flush fails (a full storage).
  // Here the folder in memory is the editor's disk: the file is on it once
  // written, and the folder is flushed after the save has put it in place.
  fd_sync: function(fd) {
    return FS.getStream(fd) ? 0 : {{{ cDefine('EBADF') }}};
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

  tilesmith_web_flush: function(path) {
    TilesmithWeb.flushSoon();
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
