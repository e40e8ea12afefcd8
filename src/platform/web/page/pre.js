// Runs inside the module before main: the pupil's folder is kept in IndexedDB and read back
// before the program starts (web_file_system.h).
//
// Every tab of the page shares that store, so no tab may make it a copy of its own view: a save
// writes the files this tab changed (never deleting what it does not know), and a listing or a
// load first reads what other tabs saved since; the newer copy of a file wins. Names beginning with "." (a save's temporary
// file) stay in the tab.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/BREKO');
  FS.mount(IDBFS, {}, '/BREKO');
  addRunDependency('breko-files');
  FS.syncfs(true, function (err) {
    if (err) console.error('BREKO: the files kept in the browser could not be read', err);
    removeRunDependency('breko-files');
  });
});

Module['brekoFiles'] = (function () {
  function mount() { return FS.lookupPath('/BREKO').node.mount; }
  function hidden(path) { return path.split('/').some(function (p) { return p.charAt(0) === '.'; }); }
  // Entries of `from` newer than those of `to`, or missing there; folders before their files.
  function newer(from, to) {
    return Object.keys(from.entries).filter(function (p) {
      var there = to.entries[p];
      return !hidden(p) && (!there || from.entries[p].timestamp.getTime() > there.timestamp.getTime());
    }).sort();
  }
  // Copies what one side has newer to the other; never deletes (no tab deletes a file), so a
  // file saved here and not yet stored cannot be taken for one another tab deleted. Resolves
  // 0, or 1 when the browser refused (its storage full).
  function copy(toStore) {
    return new Promise(function (resolve) {
      IDBFS.getLocalSet(mount(), function (err, local) {
        if (err) return resolve(1);
        IDBFS.getRemoteSet(mount(), function (err, remote) {
          if (err) return resolve(1);
          var paths = toStore ? newer(local, remote) : newer(remote, local);
          if (!paths.length) return resolve(0);
          var failed = false;
          var tx;
          try {
            tx = remote.db.transaction([IDBFS.DB_STORE_NAME], toStore ? 'readwrite' : 'readonly');
          } catch (e) {
            return resolve(1);
          }
          var store = tx.objectStore(IDBFS.DB_STORE_NAME);
          tx.oncomplete = function () { resolve(failed ? 1 : 0); };
          tx.onerror = function (e) { failed = true; e.preventDefault(); };
          tx.onabort = function () { resolve(1); };
          var done = function (err) { if (err) failed = true; };
          paths.forEach(function (p) {
            if (toStore) {
              IDBFS.loadLocalEntry(p, function (err, entry) {
                if (err) return done(err);
                IDBFS.storeRemoteEntry(store, p, entry, done);
              });
            } else {
              IDBFS.loadRemoteEntry(store, p, function (err, entry) {
                if (err) return done(err);
                IDBFS.storeLocalEntry(p, entry, done);
              });
            }
          });
        });
      });
    });
  }
  // One at a time, in the order asked.
  var queue = Promise.resolve();
  function queued(toStore) {
    var next = queue.then(function () { return copy(toStore); });
    queue = next.catch(function () {});
    return next.catch(function () { return 1; });
  }
  return {
    // Resolves 0 once the files of this tab that are newer than the store's are in it, 1 when
    // the browser refused them.
    store: function () { return queued(true); },
    // Resolves once this tab holds what other tabs saved since.
    refresh: function () { return queued(false); },
  };
})();
