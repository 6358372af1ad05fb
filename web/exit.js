// Linked into each program's module (--post-js): when main returns after the
// program has waited (yielded to the page), its return is the program's exit,
// as when main returns at once: atexit handlers, the streams flushed, onExit.
addOnPostRun(function () {
  if (!Asyncify.currData)
    return;
  Asyncify.whenDone().then(function (status) {
    try {
      exit(status);
    } catch (e) {
      if (!(e instanceof ExitStatus))
        throw e;
    }
  });
});
