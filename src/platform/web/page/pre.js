// Runs inside the module before main: the pupil's folder is kept in IndexedDB and read back
// before the program starts (web_file_system.h).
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
