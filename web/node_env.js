// Runs under node before the program: the process's environment becomes the program's, so
// ZANDOR_DATA_DIR and friends work as they do natively.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  for (var name in process.env) ENV[name] = process.env[name];
});
