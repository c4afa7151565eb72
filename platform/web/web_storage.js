// The editor's folder in the browser's storage, for the browser binding
// (web_binding.cpp; web_canvas.js is the rest of its JavaScript half),
// linked by Emscripten with --js-library.
//
// The folder is FOLDER, an IDBFS mount, made the current directory before
// the program starts, so that the editor's names (STAND.PAL, WORK.TIL) are
// looked up there. Every change to it is flushed to IndexedDB. The page
// (web/page.js) learns of the folder through hooks it may set on Module:
//   Module.tilesmithFiles(list)      the folder changed: [{name, size}]
//   Module.tilesmithStorage(state)   'ok', 'unavailable', 'full' or 'failed'
// and reaches it through Module.tilesmith (add, read, files).

var TilesmithStorageLibrary = {
  $TilesmithStorage__deps: ['$FS', '$IDBFS', '$PATH_FS'],
  $TilesmithStorage: {
    FOLDER: '/files',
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

    // Mounts the folder and fills it from the database, before the program
    // starts.
    start: function() {
      var T = TilesmithStorage;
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
      // The page may have begun to open the same database as it started, and
      // to read its files (web/index.html): IDBFS takes that database when it
      // is what IDBFS itself would have opened, and the folder is made from
      // those files; otherwise IDBFS opens its own and syncs from it.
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
    // it started, parents before their files, as IDBFS's own sync stores
    // them.
    populate: function(keys, values, callback) {
      for (var i = 0; i < keys.length; ++i) {
        var failed = null;
        IDBFS.storeLocalEntry(keys[i], values[i], function(err) { failed = err; });
        if (failed) return callback(failed);
      }
      callback(null);
    },

    // A flush on its way, which a page closed now could lose.
    flushPending: function() {
      var T = TilesmithStorage;
      return T.storage !== 'unavailable' && (T.flushing || T.flushQueued);
    },

    folderReady: function() {
      var T = TilesmithStorage;
      FS.chdir(T.FOLDER);
      T.watchFolder();
      T.filesChanged();
    },

    watchWrites: function(db) {
      var T = TilesmithStorage;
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
      var T = TilesmithStorage;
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
      var T = TilesmithStorage;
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
      var T = TilesmithStorage;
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
      var T = TilesmithStorage;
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
      var T = TilesmithStorage;
      if (T.flushQueued) return;
      T.flushQueued = true;
      setTimeout(function() {
        T.flushQueued = false;
        T.flush();
      }, 0);
    },

    flush: function() {
      var T = TilesmithStorage;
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
      var T = TilesmithStorage;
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
      var T = TilesmithStorage;
      T.storage = state;
      if (Module['tilesmithStorage']) Module['tilesmithStorage'](state);
    },

    // The folder's files; those whose name begins with '.' (the editor's
    // lists of its recovery copies) only when `all` is asked for.
    files: function(all) {
      var T = TilesmithStorage;
      var list = [];
      FS.readdir(T.FOLDER).forEach(function(name) {
        if (name === '.' || name === '..' || (name.charAt(0) === '.' && !all)) return;
        var st = FS.stat(T.FOLDER + '/' + name);
        if (FS.isFile(st.mode)) list.push({ name: name, size: st.size });
      });
      list.sort(function(a, b) { return a.name < b.name ? -1 : a.name > b.name ? 1 : 0; });
      return list;
    },

    filesChanged: function() {
      if (Module['tilesmithFiles']) Module['tilesmithFiles'](TilesmithStorage.files());
    },

    // A file from the user's disk. The editor upper-cases every name typed
    // at its prompt, and the folder is case-sensitive, so the file is kept
    // under its name in capitals. Returns that name.
    addFile: function(name, bytes) {
      var T = TilesmithStorage;
      var stored = String(name).replace(/^.*[\\/]/, '').toUpperCase();
      if (!stored || stored === '.' || stored === '..') throw new Error('no file name');
      FS.writeFile(T.FOLDER + '/' + stored, bytes);
      return stored;
    },

    readFile: function(name) {
      return FS.readFile(TilesmithStorage.FOLDER + '/' + name);
    },
  },

  // fsync. Emscripten's own, under ASYNCIFY, suspends the program until the
  // whole folder is flushed to IndexedDB, with the new file still under its
  // temporary name, and for ever when that flush fails (a full storage).
  // Here the folder in memory is the editor's disk: the file is on it once
  // written, and the folder is flushed after the save has put it in place.
  fd_sync: function(fd) {
    return FS.getStream(fd) ? 0 : {{{ cDefine('EBADF') }}};
  },

  tilesmith_web_flush: function(path) {
    TilesmithStorage.flushSoon();
  },
};

autoAddDeps(TilesmithStorageLibrary, '$TilesmithStorage');
mergeInto(LibraryManager.library, TilesmithStorageLibrary);
